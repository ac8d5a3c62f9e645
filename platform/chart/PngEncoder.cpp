/*
 * Encodes a cairo image surface as a complete PNG file in a string. EncodePng rewrites the pixels
 * as filtered RGB rows, compresses them in one zlib call, and has chunk wrap the header, the data
 * and the end mark. Its two scratch buffers belong to the thread and are overwritten by each call.
 */
#include "platform/chart/PngEncoder.h"

#include "engine/DtcError.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace pv::chart {

namespace {

// PNG numbers have their highest byte first: 800 becomes 00 00 03 20.
void putBigEndian(std::string& out, uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// The length counts the data alone, while the checksum covers type and data; so start is taken
// after the length is written.
void chunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

} // namespace

// The surface must be an image surface with 32-bit pixels, red, green and blue in the low 24 bits.
// It stays the caller's.
std::string EncodePng(cairo_surface_t* surface) {
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);

    // Rows of filter byte 1 ("Sub": each byte minus the one three to its left) and RGB triples.
    // Scratch buffers are kept between images: fresh large blocks cost more in page faults than
    // the encoding itself.
    thread_local std::vector<unsigned char> raw, compressed;
    size_t rowBytes = static_cast<size_t>(width) * 3 + 1;
    raw.resize(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart. Pixels are read as whole words, so the shifts below pick
        // the same channels in either byte order.
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * stride);
        unsigned char* out = raw.data() + rowBytes * y;
        *out++ = 1;
        // The filter takes the pixel before the row's first as zero.
        unsigned char r0 = 0, g0 = 0, b0 = 0;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            auto r = static_cast<unsigned char>(p >> 16), g = static_cast<unsigned char>(p >> 8),
                 b = static_cast<unsigned char>(p);
            *out++ = static_cast<unsigned char>(r - r0);
            *out++ = static_cast<unsigned char>(g - g0);
            *out++ = static_cast<unsigned char>(b - b0);
            // Keeps the plain colours, not the differences. Differences wrap at 256: 10 after 250
            // is stored as 16, and the decoder gets 250 + 16 = 266, which is 10 again.
            r0 = r, g0 = g, b0 = b;
        }
    }

    z_stream zs{};
    if (deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw DtcError(ErrInvalidArgument, "Cannot encode the image as PNG", "ImImageWriter");
    // With room for the worst case, a single deflate call can finish the stream; any status but
    // Z_STREAM_END is a failure.
    compressed.resize(deflateBound(&zs, static_cast<uLong>(raw.size())));
    zs.next_in = raw.data();
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = compressed.data();
    zs.avail_out = static_cast<uInt>(compressed.size());
    int status = deflate(&zs, Z_FINISH);
    size_t compressedSize = zs.total_out;
    // Frees zlib's state before the status can throw.
    deflateEnd(&zs);
    if (status != Z_STREAM_END) throw DtcError(ErrInvalidArgument, "Cannot encode the image as PNG", "ImImageWriter");

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // The length must be given, as the text holds zero bytes and would otherwise end after two.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, adaptive filters, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(compressed.data()), compressedSize));
    chunk(png, "IEND", "");
    return png;
}

} // namespace pv::chart
