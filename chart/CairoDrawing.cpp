// The drawing component with cairo: charts are recorded once and played back into the format the
// image writer asks for.

#include "base/DtcError.h"
#include "chart/ChartDrawing.h"
#include "chart/ChartRenderer.h"
#include "chart/PngEncoder.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cstddef>
#include <mutex>
#include <vector>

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

// Pixel surfaces kept for the next image of their size: drawing a batch of charts then costs no
// fresh memory per chart, on however many threads. The chart paints its whole background, so
// nothing of the previous image shows. A pool rather than a surface per thread: thread-local data
// in this library, which is loaded when needed, trips the leak checker of the sanitizer build.
class SurfacePool {
public:
    ~SurfacePool() {
        for (cairo_surface_t* surface : free_) cairo_surface_destroy(surface);
    }
    cairo_surface_t* take(int width, int height) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (size_t i = 0; i < free_.size(); ++i) {
                cairo_surface_t* surface = free_[i];
                if (cairo_image_surface_get_width(surface) != width || cairo_image_surface_get_height(surface) != height)
                    continue;
                free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(i));
                return surface;
            }
        }
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_status_t status = cairo_surface_status(surface);
        if (status != CAIRO_STATUS_SUCCESS) cairo_surface_destroy(surface);
        check(status, "PNG");
        return surface;
    }
    // Kept for reuse, the oldest going when more are kept than threads usually draw at once.
    void give(cairo_surface_t* surface) {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(surface);
        if (free_.size() > MaxKept) {
            cairo_surface_destroy(free_.front());
            free_.erase(free_.begin());
        }
    }

private:
    static constexpr size_t MaxKept = 16;
    std::mutex mutex_;
    std::vector<cairo_surface_t*> free_;
};

SurfacePool& surfaces() {
    static SurfacePool pool;
    return pool;
}

// A pool's surface for the time one image is written.
class PixelSurface {
public:
    PixelSurface(int width, int height) : surface_(surfaces().take(width, height)) {}
    ~PixelSurface() { surfaces().give(surface_); }
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;
    cairo_surface_t* get() const { return surface_; }

private:
    cairo_surface_t* surface_;
};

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
            PixelSurface pixels(image.width(), image.height());
            replay(pixels.get(), *recorded);
            bytes = EncodePng(pixels.get());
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
