#pragma once
// The button control's page "General": the chart it acts on, the action and the label.

#include "pages/PropertyPage.h"

class QComboBox;
class QLineEdit;

namespace pv {
class ButtonDTC;
}

namespace pv::pages {

class ButtonProperties : public PropertyPage {
    Q_OBJECT
public:
    explicit ButtonProperties(QWidget* parent = nullptr);

protected:
    bool editsControl(DesignTimeControl& control) const override;
    void load() override;
    void apply() override;

private:
    void actionChosen();

    QLineEdit* txtChartID;
    QComboBox* lstAction;
    QLineEdit* txtLabel;
};

} // namespace pv::pages
