/*
 * Turns the PNG bytes from the chart into an image and paints it unscaled on white; bytes that do
 * not decode give a null image, which leaves the widget white.
 */
#include "pages/ChartPicture.h"

#include "controls/ChartDTC.h"

#include <QPainter>

namespace pv::pages {

QImage DrawChart(ChartDTC& chart) {
    std::string png = chart.Picture();
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    return image;
}

ChartPicture::ChartPicture(ChartDTC& chart, QWidget* parent) : QWidget(parent), chart_(chart) {
    setObjectName("preview");
}

void ChartPicture::refresh() {
    drawing_ = DrawChart(chart_);
    update();
}

void ChartPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, drawing_);
}

} // namespace pv::pages
