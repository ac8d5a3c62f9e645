#pragma once
// One control as the designer shows it on the page: a chart drawn by its engine at its size, a
// button with its caption, a snippet with its name and the text it makes. A selected control is
// outlined and carries a grip at its lower right corner that resizes it.

#include <QPixmap>
#include <QWidget>

namespace pv::page {
struct LoadedControl;
}

namespace pv::designer {

class ControlView : public QWidget {
    Q_OBJECT
public:
    ControlView(page::LoadedControl& control, QWidget* parent = nullptr);

    // Takes the control's current size, caption and drawing.
    void refresh();
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    QSize sizeHint() const override { return size(); }

signals:
    void clicked(bool adding);
    void doubleClicked();
    void resizeRequested(int width, int height);
    void menuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRect grip() const;
    void paintButton(QPainter& painter);
    void paintSnippet(QPainter& painter);

    page::LoadedControl& control_;
    QPixmap drawing_;
    QString caption_, text_;
    bool selected_ = false;
    bool resizing_ = false;
};

} // namespace pv::designer
