/*
 * Turns a recorded chart into PNG or SVG bytes in memory, then returns them or writes them to a
 * file. Both ways go through encode, which replays the recording onto a target surface: an SVG
 * stream that appends to a string, or a pixel surface that EncodePng reads. Cairo reports trouble
 * through a surface's status, which check turns into a DtcError.
 */
#include "platform/chart/ImageWriter.h"

#include "engine/DtcError.h"
#include "engine/TextUtil.h"
#include "platform/FileIo.h"
#include "platform/chart/PngEncoder.h"

#include <cairo-svg.h>

namespace pv::chart {

namespace {

// Cairo calls this with pieces of the SVG; closure must be the std::string that collects them, and
// it must outlive the surface.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void replay(cairo_surface_t* target, const ChartImage& image) {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, image.recording(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// One pixel surface per thread, kept while images keep their size: drawing a batch of charts
// then costs no fresh memory per chart. The chart paints its whole background, so nothing of
// the previous image shows.
struct SurfaceCache {
    cairo_surface_t* surface = nullptr;
    ~SurfaceCache() {
        if (surface) cairo_surface_destroy(surface);
    }
};

void check(cairo_status_t status, const char* what);

// The cache owns the result: callers must not destroy it, and it lasts until this thread asks for
// another size.
cairo_surface_t* pixelSurface(int width, int height) {
    thread_local SurfaceCache cache;
    if (cache.surface && cairo_image_surface_get_width(cache.surface) == width &&
        cairo_image_surface_get_height(cache.surface) == height)
        return cache.surface;
    if (cache.surface) cairo_surface_destroy(cache.surface);
    cache.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_status_t status = cairo_surface_status(cache.surface);
    // Cairo returns an error surface rather than null, so it is dropped here before check throws;
    // the cache then holds no failed surface.
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(cache.surface);
        cache.surface = nullptr;
    }
    check(status, "PNG");
    return cache.surface;
}

void check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw DtcError(ErrInvalidArgument, std::string("Cannot encode the image as ") + what + ": " +
                                               cairo_status_to_string(status),
                       "ImImageWriter");
}

} // namespace

void ImImageWriter::setImageFormat(const std::string& format) {
    std::string upper = AsciiUpper(format);
    if (upper != "PNG" && upper != "SVG")
        throw DtcError(ErrInvalidArgument, "Unknown image format \"" + format + "\" (PNG or SVG)", "ImImageWriter");
    // Stored only after the test, so a bad name leaves the former format in place, and in upper
    // case, as encode compares it.
    format_ = upper;
}

std::string ImImageWriter::encode(const ChartImage& image) const {
    std::string bytes;
    if (format_ == "SVG") {
        cairo_surface_t* svg = cairo_svg_surface_create_for_stream(appendTo, &bytes, image.width(), image.height());
        replay(svg, image);
        // The document's end is written on finish, so bytes is complete only after this call. The
        // status is read next, and the surface destroyed before check can throw, so nothing leaks.
        cairo_surface_finish(svg);
        cairo_status_t status = cairo_surface_status(svg);
        cairo_surface_destroy(svg);
        check(status, "SVG");
    } else {
        cairo_surface_t* pixels = pixelSurface(image.width(), image.height());
        replay(pixels, image);
        bytes = EncodePng(pixels);
    }
    return bytes;
}

// Bytes above 127 come out negative: the first PNG byte, 0x89, becomes -119.
std::vector<int8_t> ImImageWriter::GetBytes(const ChartImage& image) const {
    std::string bytes = encode(image);
    return std::vector<int8_t>(bytes.begin(), bytes.end());
}

// The image is encoded before the write begins, so a failed encoding leaves the file untouched.
void ImImageWriter::SaveToFile(const ChartImage& image, const std::string& fileName) const {
    WriteFileAtomically(fileName, encode(image), "ImImageWriter.SaveToFile", Durability::Unflushed);
}

} // namespace pv::chart
