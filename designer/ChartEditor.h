#pragma once
// "Edit Chart": the tabbed editor on a copy of a chart. The copy is made from the chart's
// hexadecimal persisted form; on OK the form comes back out of the editor's markup into the chart.
// The editor's width and height start as the chart's size on the page; sizes in pixels that come
// back are the chart's new size on the page, not fixed run-time sizes.

#include <QDialog>

namespace pv {
class ChartDTC;
}
namespace pv::pages {
class Properties;
}

namespace pv::designer {

class ChartEditor : public QDialog {
    Q_OBJECT
public:
    ChartEditor(ChartDTC& chart, QSize pageSize, QWidget* parent = nullptr);
    pages::Properties& editor() { return *editor_; }

    // Takes the edited chart back into the chart; false (and the error shown) when it could not.
    bool takeBack();
    // The size the author gave in pixels (the page's size when none).
    QSize pageSize() const { return pageSize_; }

private:
    ChartDTC& chart_;
    QSize pageSize_;
    pages::Properties* editor_;
};

} // namespace pv::designer
