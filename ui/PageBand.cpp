/*
 * Draws the frame of a page: a white band with a small bar chart on the left, and a black outline
 * around band and content. DecoratePage fills the page with a BorderedPage and returns the layout
 * of its content widget, with the title already in it. Qt's parent widgets own what is created
 * here.
 */
#include "ui/PageBand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPainter>

namespace pv::ui {

PageBand::PageBand(QWidget* parent) : QWidget(parent) {
    setObjectName("picBand");
    setFixedWidth(64);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

QSize PageBand::sizeHint() const { return {64, 200}; }

void PageBand::paintEvent(QPaintEvent*) {
    // The product's picture: three bars over an axis.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = {QColor(0x2f, 0x6d, 0xb5), QColor(0xe0, 0x8a, 0x1e), QColor(0x3c, 0x9a, 0x4a)};
    const int heights[] = {18, 30, 24};
    int base = 52, left = 14;
    // Bars are 9 wide and 12 apart, which leaves gaps of 3. The second starts at x 26 and reaches
    // from y 52 - 30 = 22 down to the axis at 52.
    for (int i = 0; i < 3; ++i) painter.fillRect(left + i * 12, base - heights[i], 9, heights[i], colors[i]);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    painter.drawLine(left - 4, base, left + 38, base);
    painter.drawLine(left - 4, base, left - 4, base - 36);
}

BorderedPage::BorderedPage(QWidget* parent) : QWidget(parent), content_(new QWidget(this)) {
    auto* layout = new QHBoxLayout(this);
    // Children paint over their parent, so one pixel stays free for the border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(new PageBand(this));
    layout->addWidget(content_, 1);
}

void BorderedPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    // A one-pixel outline covers one pixel more than the rectangle's width and height; without the
    // -1 the right and bottom lines would fall outside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QVBoxLayout* DecoratePage(QWidget* page, const QString& title) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bordered = new BorderedPage(page);
    outer->addWidget(bordered);

    auto* layout = new QVBoxLayout(bordered->content());
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);

    auto* heading = new QLabel(title, page);
    heading->setObjectName("Label3");
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(12);
    heading->setFont(bold);
    layout->addWidget(heading);
    return layout;
}

} // namespace pv::ui
