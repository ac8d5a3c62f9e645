#pragma once
// "Edit Chart": the tabbed editor on a copy of a chart. The copy is made from the chart's
// hexadecimal persisted form; on OK the form comes back out of the editor's markup into the chart.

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
    ChartEditor(ChartDTC& chart, QWidget* parent = nullptr);
    pages::Properties& editor() { return *editor_; }

    // Takes the edited chart back into the chart; false (and the error shown) when it could not.
    bool takeBack();

private:
    ChartDTC& chart_;
    pages::Properties* editor_;
};

} // namespace pv::designer
