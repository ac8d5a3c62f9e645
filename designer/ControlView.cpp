/*
 * Paints one control of the page from copies taken by refresh(), and turns mouse input into
 * signals. refresh() takes the size, tool tip, picture and texts; painting reads these and the
 * control's type, so a change to the control shows only after another refresh(). Clicks and menu
 * requests are passed on for the receiver to act on. A drag on the grip resizes just the widget,
 * and the size reached is sent out once, on release. The control is held by reference and must
 * outlive the view.
 */
#include "designer/ControlView.h"

#include "controls/ButtonDTC.h"
#include "controls/ChartDTC.h"
#include "controls/SnippetDTC.h"
#include "controls/page/PageControls.h"
#include "pages/ChartPicture.h"
#include "ui/Text.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>

namespace pv::designer {

namespace {
constexpr int GripSize = 9;
} // namespace

ControlView::ControlView(page::LoadedControl& control, QWidget* parent) : QWidget(parent), control_(control) {
    setObjectName(QString::fromStdString("view_" + control.site->name()));
    // Moves must arrive with no button down too, so that the cursor can change over the grip.
    setMouseTracking(true);
    // Taking the focus on a click ends an edit of the name or size fields before the selection moves.
    setFocusPolicy(Qt::ClickFocus);
    refresh();
}

void ControlView::refresh() {
    setObjectName(QString::fromStdString("view_" + control_.site->name()));
    setFixedSize(control_.site->width(), control_.site->height());
    setToolTip(QString::fromStdString(control_.className + " " + control_.site->name()));
    // paintEvent() prefers a picture whenever there is one, so the old one goes first. A chart
    // that fails to draw then falls through to paintSnippet(), which shows the error text set
    // below.
    drawing_ = QPixmap();
    text_.clear();
    try {
        if (auto* chart = dynamic_cast<ChartDTC*>(control_.control.get())) {
            drawing_ = QPixmap::fromImage(pages::DrawChart(*chart));
        } else if (auto* button = dynamic_cast<ButtonDTC*>(control_.control.get())) {
            caption_ = ui::FromCp1252(button->caption());
        } else if (auto* snippet = dynamic_cast<SnippetDTC*>(control_.control.get())) {
            caption_ = ui::FromCp1252(snippet->caption());
            text_ = ui::FromCp1252(snippet->GetRuntimeText());
        }
    } catch (const std::exception& e) {
        // The design-time look only; the error itself is reported when the page is saved.
        text_ = QString::fromUtf8(e.what());
    }
    update();
}

void ControlView::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

// In a view of 200 x 100 the grip starts at (191, 91).
QRect ControlView::grip() const { return {width() - GripSize, height() - GripSize, GripSize, GripSize}; }

void ControlView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!drawing_.isNull())
        painter.drawPixmap(0, 0, drawing_);
    else if (dynamic_cast<ButtonDTC*>(control_.control.get()))
        paintButton(painter);
    else
        paintSnippet(painter);

    if (selected_) {
        QPen pen(QColor(0x1a, 0x5f, 0xd0), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A one pixel pen draws the right and bottom lines just outside the rectangle given, so it
        // is shrunk by one to keep them inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.fillRect(grip(), QColor(0x1a, 0x5f, 0xd0));
    }
}

void ControlView::paintButton(QPainter& painter) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    option.text = caption_;
    option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void ControlView::paintSnippet(QPainter& painter) {
    painter.fillRect(rect(), QColor(0xfb, 0xfb, 0xf4));
    painter.setPen(QColor(0x90, 0x90, 0x90));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    QRect inner = rect().adjusted(6, 4, -6, -4);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, caption_);
    int captionHeight = QFontMetrics(bold).height();
    QFont small = font();
    // One point below the widget's font, but at least 6; a font sized in pixels reports -1 here
    // and so gets 6.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    painter.setFont(small);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    QRect textArea = inner.adjusted(0, captionHeight + 2, 0, 0);
    // The snippet's text as a browser would show it; a snippet that shows nothing by itself (a
    // script) shows its source instead.
    QTextDocument shown;
    shown.setDefaultFont(small);
    shown.setHtml(text_);
    if (shown.toPlainText().trimmed().isEmpty()) shown.setPlainText(text_.simplified());
    shown.setTextWidth(textArea.width());
    painter.save();
    // The document draws from its own origin, so the painter is moved to the text area; the
    // rectangle passed to drawContents() then cuts off text that is too long.
    painter.translate(textArea.topLeft());
    shown.drawContents(&painter, QRect(QPoint(0, 0), textArea.size()));
    painter.restore();
}

void ControlView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The grip counts only on a selected control. Returning without clicked() leaves a selection
    // of several controls as it is.
    if (selected_ && grip().contains(event->position().toPoint())) {
        resizing_ = true;
        return;
    }
    emit clicked(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
}

void ControlView::mouseMoveEvent(QMouseEvent* event) {
    QPoint at = event->position().toPoint();
    setCursor(resizing_ || (selected_ && grip().contains(at)) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
    // The top left corner stays put, so the pointer's place in the view is the new size: (300,
    // 150) gives 300 x 150. Past the left or top edge the coordinates turn negative and are held
    // at 8.
    if (resizing_) setFixedSize(std::clamp(at.x(), 8, 32767), std::clamp(at.y(), 8, 32767));
}

void ControlView::mouseReleaseEvent(QMouseEvent*) {
    // The release of a plain click also arrives here and must not ask for a resize.
    if (!resizing_) return;
    resizing_ = false;
    emit resizeRequested(width(), height());
}

void ControlView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void ControlView::contextMenuEvent(QContextMenuEvent* event) { emit menuRequested(event->globalPos()); }

} // namespace pv::designer
