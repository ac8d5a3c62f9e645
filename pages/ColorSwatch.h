#pragma once
// A colour to click on: a bordered label with a centred caption on the colour it stands for,
// written in black or white, whichever reads on it. A click, or Space or Enter while it has the
// focus, asks for another colour.

#include <QLabel>

#include <cstdint>

namespace pv::pages {

class ColorSwatch : public QLabel {
    Q_OBJECT
public:
    ColorSwatch(QWidget* parent, const char* name, const QString& caption);

    // A colour number, red in the lowest byte.
    int32_t color() const { return color_; }
    void setColor(int32_t color);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int32_t color_ = 0;
};

} // namespace pv::pages
