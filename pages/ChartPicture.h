#pragma once
// A chart control's drawing, as the chart engine makes it at the control's size.

#include <QImage>
#include <QWidget>

namespace pv {
class ChartDTC;
}

namespace pv::pages {

// The drawing at the chart's size; an empty image when the engine cannot draw.
QImage DrawChart(ChartDTC& chart);

class ChartPicture : public QWidget {
    Q_OBJECT
public:
    explicit ChartPicture(ChartDTC& chart, QWidget* parent = nullptr);
    // Draws the chart again, as it is now.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartDTC& chart_;
    QImage drawing_;
};

} // namespace pv::pages
