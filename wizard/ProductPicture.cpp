/*
 * Paints a small three-bar chart with its two axes on a white square, laid out on a 64 by 64 grid
 * and scaled to the size asked for.
 */
#include "wizard/ProductPicture.h"

#include <QPainter>

namespace pv::wizard {

QPixmap ProductPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    const QColor colors[] = {QColor(0x2f, 0x6d, 0xb5), QColor(0xe0, 0x8a, 0x1e), QColor(0x3c, 0x9a, 0x4a)};
    const int heights[] = {18, 30, 24};
    const int base = 52, left = 14;
    // The bars stand on y 52, 12 apart: their left edges are 14, 26 and 38, their tops 34, 22 and
    // 28.
    for (int i = 0; i < 3; ++i)
        painter.fillRect(left + i * 12, base - heights[i], 9, heights[i], colors[i]);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    painter.drawLine(left - 4, base, left + 38, base);
    painter.drawLine(left - 4, base, left - 4, base - 36);
    return picture;
}

} // namespace pv::wizard
