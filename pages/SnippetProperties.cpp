/*
 * Lets the author pick a snippet, edit its variables and see the text that results. load() fills
 * the combo box and selects an entry; the change of index runs snippetChosen(), which builds the
 * working dictionary and refills the list of variables. Choosing a variable shows its value, and a
 * change in the value box is written back to the dictionary and rebuilds the preview. apply()
 * hands that same dictionary to the control. The steps are linked by widget signals and by the
 * pair `working_` and `picked_`, which have to change together.
 */
#include "pages/SnippetProperties.h"

#include "controls/SnippetDTC.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "ui/Guard.h"
#include "ui/PageBand.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pv::pages {

using namespace pv::ui;

namespace {

// Holds two sections per snippet: "PROPERTY." plus the name for its variables, "SNIPPET." plus the
// name for its text.
const char* const TemplateFile = "SNIPPET.DAT";

// A caption above a box, with the box as its mnemonic's buddy.
QVBoxLayout* Captioned(const QString& caption, QWidget* box, QWidget* parent) {
    // The column starts without a parent, so the caller must add it to a layout of its own, which
    // then takes ownership.
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(box);
    column->addWidget(label);
    column->addWidget(box, 1);
    return column;
}

QPlainTextEdit* TextBox(const char* name, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves on to the next widget instead of entering a tab character, so the tab order set in
    // the constructor also works from inside a box.
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

SnippetProperties::SnippetProperties(QWidget* parent) : PropertyPage("Snippet", PageForm::PropertyPage, parent) {
    setObjectName("SnippetProperties");
    setMinimumSize(460, 380);
    QVBoxLayout* layout = DecoratePage(this, "Snippet DTC");

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    cmbSnippet = new QComboBox(this);
    cmbSnippet->setObjectName("cmbSnippet");
    cmbSnippet->setEditable(false);
    cmbSnippet->setToolTip("The snippet to insert");
    form->addRow("Chart &ID:", cmbSnippet);
    layout->addLayout(form);

    lblDescription = new QLabel(this);
    lblDescription->setObjectName("lblDescription");
    // The description comes from the snippet's data, so characters that look like markup are shown
    // as they are.
    lblDescription->setTextFormat(Qt::PlainText);
    lblDescription->setWordWrap(true);
    layout->addWidget(lblDescription);

    lstVars = new QListWidget(this);
    lstVars->setObjectName("lstVars");
    lstVars->setSelectionMode(QAbstractItemView::SingleSelection);
    txtValue = TextBox("txtValue", this);
    auto* variables = new QHBoxLayout;
    variables->setSpacing(10);
    variables->addLayout(Captioned("&Variables:", lstVars, this), 2);
    variables->addLayout(Captioned("Va&lue:", txtValue, this), 3);
    layout->addLayout(variables, 2);

    txtTemplate = TextBox("txtTemplate", this);
    txtTemplate->setReadOnly(true);
    // Must follow setReadOnly(), which resets the interaction flags; this keeps selection by
    // keyboard available.
    txtTemplate->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtTemplate->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addLayout(Captioned("&Preview:", txtTemplate, this), 3);

    setTabOrder(cmbSnippet, lstVars);
    setTabOrder(lstVars, txtValue);
    setTabOrder(txtValue, txtTemplate);

    // Connected once all the widgets exist, because each handler reads or fills several of them.
    connect(cmbSnippet, &QComboBox::currentIndexChanged, this, Guard("SnippetProperties", [this] { snippetChosen(); }));
    connect(lstVars, &QListWidget::currentRowChanged, this, Guard("SnippetProperties", [this] { variableChosen(); }));
    connect(txtValue, &QPlainTextEdit::textChanged, this, Guard("SnippetProperties", [this] { valueEdited(); }));
}

// Accepts a SnippetDTC or a class derived from it. load() and apply() need a control of that type.
bool SnippetProperties::editsControl(DesignTimeControl& control) const {
    return dynamic_cast<SnippetDTC*>(&control) != nullptr;
}

void SnippetProperties::load() {
    SnippetDTC* control = editedAs<SnippetDTC>();
    // Nothing is loaded for this selection until a snippet is selected below.
    working_.reset();
    picked_.clear();

    std::vector<std::string> snippets = SplitList(SnippetDTC::GetSnippets());
    // Stays 0 if the control's snippet is not in the list, so the first entry is chosen then. The
    // comparison is exact, and of two equal names the later one wins.
    int position = 0;
    for (size_t i = 0; i < snippets.size(); ++i)
        if (snippets[i] == control->Snippet()) position = static_cast<int>(i);
    FillList(cmbSnippet, snippets);
    // Selecting runs the snippet handler, which loads the snippet's variables.
    if (position < cmbSnippet->count())
        cmbSnippet->setCurrentIndex(position);
    else
        showNoSnippet();
}

void SnippetProperties::snippetChosen() {
    // A combo box reports index -1 when its list is emptied; there is no snippet to load then.
    if (cmbSnippet->currentIndex() < 0) return;
    markChanged();
    picked_ = TextOf(cmbSnippet);
    // The snippet's defaults, with the values that the control already holds for the same names.
    if (SnippetDTC* control = editedAs<SnippetDTC>())
        working_ = control->variablesForSnippet(picked_);
    else
        working_ = IniModule::LoadSectionVariables(TemplateFile, "PROPERTY." + picked_);
    lblDescription->setText(FromCp1252(working_->atGet("_DESCRIPTION")));

    std::vector<std::string> names;
    for (int i = 0; i < working_->Count(); ++i) {
        const std::string& name = working_->keyAtIndex(i);
        // Names with a leading underscore, such as _DESCRIPTION, are not offered for editing, but
        // they stay in the dictionary and so still reach the preview and the control.
        if (!name.empty() && name[0] != '_') names.push_back(name);
    }
    FillList(lstVars, names);
    // No variable is selected now, so the value box's handler stores nothing; the author does not
    // see a value of the snippet shown before.
    SetText(txtValue, "");
    // Called directly, so that the preview is right even if emptying the value box caused no
    // change signal.
    updatePreview();
}

void SnippetProperties::variableChosen() {
    // Refilling the list can leave it without a current row, and before a snippet is loaded there
    // is no dictionary to read from.
    if (lstVars->currentRow() < 0 || !working_) return;
    SetText(txtValue, working_->atGet(SelectedText(lstVars)));
}

// Runs on every change of the text, whether typed or set by the page. The whole text of the box
// replaces the value of the selected variable, so the preview keeps up with the typing.
void SnippetProperties::valueEdited() {
    markChanged();
    if (working_ && lstVars->currentRow() >= 0) working_->atPut(SelectedText(lstVars), TextOf(txtValue), false);
    updatePreview();
}

void SnippetProperties::updatePreview() {
    if (!working_) {
        txtTemplate->clear();
        return;
    }
    // A temporary section gets all variables defined first and reads the snippet's text
    // afterwards, so the definitions are in place when the text is processed. For a snippet named
    // Bar it reads "SNIPPET.Bar".
    IniSection section;
    for (int i = 0; i < working_->Count(); ++i) section.Define(working_->keyAtIndex(i), working_->valueAtIndex(i));
    section.Read(TemplateFile, "SNIPPET." + picked_);
    SetText(txtTemplate, section.GetContents());
}

void SnippetProperties::showNoSnippet() {
    lblDescription->clear();
    // load() has already reset `working_` here, so the handlers set off by emptying the widgets
    // find no dictionary to write to.
    FillList(lstVars, {});
    SetText(txtValue, "");
    txtTemplate->clear();
}

void SnippetProperties::apply() {
    SnippetDTC* control = editedAs<SnippetDTC>();
    // Shared, not copied: later edits in the page reach the control at once.
    // With no snippet loaded (the file lists none) the control keeps its snippet and its values.
    if (working_) {
        control->SetVars(working_);
        control->Snippet(TextOf(cmbSnippet));
    }
    // Also reached when no snippet is loaded: the flag is cleared and the change announced in both
    // cases.
    setChanged(false);
    control->FireCustomPropertyChange();
}

} // namespace pv::pages
