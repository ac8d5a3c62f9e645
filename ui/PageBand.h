#pragma once
// The look of the control pages: a white band down the left edge with the product's picture, and
// a thin black border around the whole page. Both follow the page's size, being in its layout.

#include <QWidget>

class QVBoxLayout;

namespace pv::ui {

class PageBand : public QWidget {
    Q_OBJECT
public:
    explicit PageBand(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A frame that draws the black border and holds the band on the left; the page puts its own
// controls into `content()`.
class BorderedPage : public QWidget {
    Q_OBJECT
public:
    explicit BorderedPage(QWidget* parent = nullptr);
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
};

// Fills the page with a bordered frame holding the band and, on its right, the bold title
// (objectName "Label3"); returns the layout the page adds its own controls to.
QVBoxLayout* DecoratePage(QWidget* page, const QString& title);

} // namespace pv::ui
