#pragma once
// A chart engine instance's drawing at the widget's size, drawn anew whenever the widget is told
// the engine changed: the live preview of a page that styles a chart.

#include <QImage>
#include <QWidget>

#include <memory>

namespace pv::chart {
class ChartApplet;
}

namespace pv::pages {

class EnginePicture : public QWidget {
    Q_OBJECT
public:
    EnginePicture(std::shared_ptr<chart::ChartApplet> engine, QWidget* parent = nullptr);

    chart::ChartApplet& engine() { return *engine_; }
    // Draws the engine again, as it is now.
    void refresh();
    // The drawing last shown (for tests).
    const QImage& drawing() const { return drawing_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<chart::ChartApplet> engine_;
    QImage drawing_;
};

} // namespace pv::pages
