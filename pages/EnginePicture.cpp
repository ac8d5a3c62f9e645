/*
 * Sizes the chart engine to the widget, has it draw, and carries the drawing through PNG bytes
 * into a QImage that paintEvent() shows. Painting never draws the engine anew, so a change to the
 * engine appears only after refresh().
 */
#include "pages/EnginePicture.h"

#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"
#include "ui/Guard.h"

#include <QPainter>

namespace pv::pages {

EnginePicture::EnginePicture(std::shared_ptr<chart::ChartApplet> engine, QWidget* parent)
    : QWidget(parent), engine_(std::move(engine)) {}

void EnginePicture::refresh() {
    // A drawing that fails leaves the picture blank; the page goes on.
    ui::Guarded(
        [this] {
            // A widget can be 0 wide: 0 by 20 is drawn as 1 by 20.
            engine_->setSize(std::max(1, width()), std::max(1, height()));
            std::string png = chart::ImImageWriter().encode(*engine_->getChartImage());
            drawing_.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
        },
        "Preview");
    update();
}

void EnginePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, drawing_);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void EnginePicture::resizeEvent(QResizeEvent*) { refresh(); }

} // namespace pv::pages
