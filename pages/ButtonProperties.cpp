/*
 * Edits three values of a button control: the chart's ID, the action and the label. The
 * constructor builds the form and connects the fields to the change mark. load() fills the fields
 * from the control, and apply() stores them under the same keys and then announces the change.
 * Choosing an action puts that action's own label into the label field, so load() has to set the
 * stored label after it has selected the action.
 */
#include "pages/ButtonProperties.h"

#include "controls/ButtonDTC.h"
#include "ui/Guard.h"
#include "ui/PageBand.h"
#include "ui/ValueWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pv::pages {

using namespace pv::ui;

ButtonProperties::ButtonProperties(QWidget* parent) : PropertyPage("General", PageForm::PropertyPage, parent) {
    setObjectName("ButtonProperties");
    QVBoxLayout* layout = DecoratePage(this, "Button DTC");

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    txtChartID = new QLineEdit(this);
    txtChartID->setObjectName("txtChartID");
    lstAction = new QComboBox(this);
    lstAction->setObjectName("lstAction");
    lstAction->setEditable(false);
    txtLabel = new QLineEdit(this);
    txtLabel->setObjectName("txtLabel");
    form->addRow("Chart &ID:", txtChartID);
    form->addRow("&Action:", lstAction);
    form->addRow("&Label:", txtLabel);
    layout->addLayout(form);

    auto* note = new QLabel("For browser compatibility, you should place this element inside a form. In Front Page, "
                            "select Insert>>Form>>Form from the menubar to insert a new <FORM> element into the page.",
                            this);
    note->setObjectName("Label1");
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    setMinimumSize(440, 320);
    setTabOrder(txtChartID, lstAction);
    setTabOrder(lstAction, txtLabel);

    connect(txtChartID, &QLineEdit::textChanged, this, Guard("ButtonProperties", [this] { markChanged(); }));
    connect(txtLabel, &QLineEdit::textChanged, this, Guard("ButtonProperties", [this] { markChanged(); }));
    connect(lstAction, &QComboBox::currentIndexChanged, this, Guard("ButtonProperties", [this] { actionChosen(); }));
}

// The control's real type decides, so a control of another kind is refused here before load() and
// apply() use the result of editedAs unchecked.
bool ButtonProperties::editsControl(DesignTimeControl& control) const {
    return dynamic_cast<ButtonDTC*>(&control) != nullptr;
}

void ButtonProperties::load() {
    ButtonDTC* button = editedAs<ButtonDTC>();
    SetText(txtChartID, button->GetValue("CHARTID"));

    std::vector<std::string> actions = SplitList(button->GetValue("ACTIONS"));
    const std::string& current = button->GetValue("ACTION");
    // Position 0 stands when the stored action is not in the list. With the actions A, B, C and
    // the stored action C, the loop ends with 2; of equal entries the last one wins.
    int position = 0;
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == current) position = static_cast<int>(i);
    FillList(lstAction, actions);
    // Selecting runs the action's handler, which proposes that action's label ...
    if (!actions.empty()) lstAction->setCurrentIndex(position);
    // ... and then the stored label is what the author sees.
    SetText(txtLabel, button->GetValue("LABEL"));
}

void ButtonProperties::actionChosen() {
    // An emptied combo box reports index -1, and then there is no action whose label could be
    // looked up.
    if (lstAction->currentIndex() < 0) return;
    if (ButtonDTC* button = editedAs<ButtonDTC>()) SetText(txtLabel, button->GetValue(TextOf(lstAction) + "_LABEL"));
    markChanged();
}

void ButtonProperties::apply() {
    ButtonDTC* button = editedAs<ButtonDTC>();
    button->SetValue("CHARTID", TextOf(txtChartID));
    button->SetValue("ACTION", TextOf(lstAction));
    button->SetValue("LABEL", TextOf(txtLabel));
    setChanged(false);
    // Comes last, so that whoever reacts to it finds all three values already stored.
    button->FireCustomPropertyChange();
}

} // namespace pv::pages
