/*
 * Shows a colour as the background of a label through its style sheet, and turns a left click,
 * Space or Enter into clicked(). Picking the new colour is left to whoever is connected to that
 * signal.
 */
#include "pages/ColorSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pv::pages {

ColorSwatch::ColorSwatch(QWidget* parent, const char* name, const QString& caption) : QLabel(caption, parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    // A label takes no focus by default, and without it no key would reach keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(fontMetrics().horizontalAdvance(caption) + 24, fontMetrics().height() * 2 + 8);
    setColor(0xFFFFFF);
}

void ColorSwatch::setColor(int32_t color) {
    color_ = color;
    int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    // The weights add up to 1000, so the limit is a brightness of 128. Pure red gives 76245 and
    // white text, pure green 149685 and black text.
    bool dark = red * 299 + green * 587 + blue * 114 < 128000;
    // The focus shows as a thicker border, as the swatch has no other way to show it.
    setStyleSheet(QString("QLabel { background: rgb(%1, %2, %3); color: %4; border: 1px solid #606060; }"
                          "QLabel:focus { border: 2px solid palette(highlight); }")
                      .arg(red)
                      .arg(green)
                      .arg(blue)
                      .arg(dark ? "white" : "black"));
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the label calls the click off, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ColorSwatch::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        // Without the base call the key stays accepted and does not travel on to the parent, where
        // Enter could press a dialog's default button.
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace pv::pages
