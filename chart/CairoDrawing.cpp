// The drawing component with cairo: charts are recorded once and played back into the format the
// image writer asks for.

#include "base/DtcError.h"
#include "chart/ChartDrawing.h"
#include "chart/ChartRenderer.h"
#include "chart/PngEncoder.h"

#include <cairo-svg.h>
#include <cairo.h>

namespace pv::chart {

namespace {

class RecordedImage : public ChartImage {
public:
    RecordedImage(int width, int height) : ChartImage(width, height) {
        cairo_rectangle_t extents{0, 0, static_cast<double>(width), static_cast<double>(height)};
        surface_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    }
    ~RecordedImage() override { cairo_surface_destroy(surface_); }
    cairo_surface_t* recording() const { return surface_; }

private:
    cairo_surface_t* surface_;
};

void check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw DtcError(ErrInvalidArgument,
                       std::string("Cannot encode the image as ") + what + ": " + cairo_status_to_string(status),
                       "ImImageWriter");
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void replay(cairo_surface_t* target, const RecordedImage& image) {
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

cairo_surface_t* pixelSurface(int width, int height) {
    thread_local SurfaceCache cache;
    if (cache.surface && cairo_image_surface_get_width(cache.surface) == width &&
        cairo_image_surface_get_height(cache.surface) == height)
        return cache.surface;
    if (cache.surface) cairo_surface_destroy(cache.surface);
    cache.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_status_t status = cairo_surface_status(cache.surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(cache.surface);
        cache.surface = nullptr;
    }
    check(status, "PNG");
    return cache.surface;
}

class CairoDrawing : public ChartDrawing {
public:
    std::shared_ptr<ChartImage> draw(const ChartModel& model, int width, int height,
                                     std::vector<HitArea>* hits) override {
        auto image = std::make_shared<RecordedImage>(width, height);
        cairo_t* cr = cairo_create(image->recording());
        std::vector<HitArea> drawn = DrawChart(cr, model, width, height, hits != nullptr);
        cairo_destroy(cr);
        if (hits) *hits = std::move(drawn);
        return image;
    }

    std::string encode(const ChartImage& image, const std::string& format) override {
        const auto* recorded = dynamic_cast<const RecordedImage*>(&image);
        if (!recorded) throw DtcError(ErrTypeMismatch, "Type mismatch: not an image of this engine", "ImImageWriter");
        std::string bytes;
        if (format == "SVG") {
            cairo_surface_t* svg = cairo_svg_surface_create_for_stream(appendTo, &bytes, image.width(), image.height());
            // In pixels, as the image map's coordinates are: cairo's default unit is the point,
            // which a browser shows a third larger than the map.
            cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
            replay(svg, *recorded);
            cairo_surface_finish(svg);
            cairo_status_t status = cairo_surface_status(svg);
            cairo_surface_destroy(svg);
            check(status, "SVG");
        } else {
            cairo_surface_t* pixels = pixelSurface(image.width(), image.height());
            replay(pixels, *recorded);
            bytes = EncodePng(pixels);
        }
        return bytes;
    }
};

} // namespace

} // namespace pv::chart

extern "C" pv::chart::ChartDrawing* PlotvaneCreateChartDrawing() {
    static pv::chart::CairoDrawing drawing;
    return &drawing;
}
