#include "chart/PngEncoder.h"

#include "base/DtcError.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace pv::chart {

namespace {

void putBigEndian(std::string& out, uint32_t value) {
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

// Starts a chunk in `out`: its length comes later (finishChunk), its type now.
size_t startChunk(std::string& out, const char* type) {
    size_t start = out.size();
    putBigEndian(out, 0);
    out.append(type, 4);
    return start;
}

void finishChunk(std::string& out, size_t start) {
    auto length = static_cast<uint32_t>(out.size() - start - 8);
    for (int i = 0; i < 4; ++i) out[start + i] = static_cast<char>(length >> (24 - 8 * i));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start + 4), static_cast<uInt>(out.size() - start - 4));
    putBigEndian(out, static_cast<uint32_t>(crc));
}

[[noreturn]] void fail() { throw DtcError(ErrInvalidArgument, "Cannot encode the image as PNG", "ImImageWriter"); }

} // namespace

std::string EncodePng(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    size_t chunk = startChunk(png, "IHDR");
    putBigEndian(png, static_cast<uint32_t>(width));
    putBigEndian(png, static_cast<uint32_t>(height));
    png += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, deflate, adaptive filters, no interlace
    finishChunk(png, chunk);

    // Rows of filter byte 1 ("Sub": each byte minus the one three to its left) and RGB triples,
    // filtered and compressed a band of rows at a time straight into the file: buffers the size of
    // the image cost a one-chart process more in fresh pages than the encoding itself.
    constexpr int BandRows = 16;
    size_t rowBytes = static_cast<size_t>(width) * 3 + 1;
    std::string band(rowBytes * BandRows, '\0');
    unsigned char out[16384];
    z_stream zs{};
    if (deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) fail();
    chunk = startChunk(png, "IDAT");
    int status = Z_OK;
    for (int top = 0; top < height; top += BandRows) {
        int rows = std::min(BandRows, height - top);
        auto* filtered = reinterpret_cast<unsigned char*>(band.data());
        for (int y = top; y < top + rows; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * stride);
            *filtered++ = 1;
            unsigned char r0 = 0, g0 = 0, b0 = 0;
            for (int x = 0; x < width; ++x) {
                uint32_t p = row[x];
                auto r = static_cast<unsigned char>(p >> 16), g = static_cast<unsigned char>(p >> 8),
                     b = static_cast<unsigned char>(p);
                *filtered++ = static_cast<unsigned char>(r - r0);
                *filtered++ = static_cast<unsigned char>(g - g0);
                *filtered++ = static_cast<unsigned char>(b - b0);
                r0 = r, g0 = g, b0 = b;
            }
        }
        zs.next_in = reinterpret_cast<Bytef*>(band.data());
        zs.avail_in = static_cast<uInt>(rowBytes * rows);
        bool last = top + rows >= height;
        do {
            zs.next_out = out;
            zs.avail_out = sizeof out;
            status = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) break;
            png.append(reinterpret_cast<const char*>(out), sizeof out - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    if (status != Z_STREAM_END) fail();
    finishChunk(png, chunk);
    finishChunk(png, startChunk(png, "IEND"));
    return png;
}

} // namespace pv::chart
