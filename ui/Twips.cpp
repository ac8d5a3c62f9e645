/*
 * Converts lengths through one whole number of twips per pixel, read from the widget, else the
 * primary screen, else 96 dpi.
 */
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace pv::ui {

int TwipsPerPixel(const QWidget* widget) {
    double dpi = 96;
    if (widget)
        dpi = widget->logicalDpiX();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchX();
    // 144 dpi gives 10; the floor of 1 keeps TwipsToPixels from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(1440.0 / std::max(1.0, dpi))));
}

int TwipsToPixels(int twips, const QWidget* widget) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel(widget)));
}

int PixelsToTwips(int pixels, const QWidget* widget) { return pixels * TwipsPerPixel(widget); }

} // namespace pv::ui
