// The Events form: the event above, what it does below: a document in a frame, a script function.

#include "pages/Events.h"

#include "pages/PageParts.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pv::pages {

// Sets the widget pointers that the other methods use without a null test, so the constructor runs
// it before connectHandlers().
void AlEvents::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* eventRow = new QFormLayout;
    cmbEvents = ChoiceList(this, "cmbEvents");
    cmbEvents->setMinimumContentsLength(24);
    eventRow->addRow("&Event:", cmbEvents);
    layout->addLayout(eventRow);

    QGroupBox* document = Frame(this, "Document", "fraDocument");
    auto* documentForm = new QFormLayout(document);
    cbShowDocument = Switch(document, "cbShowDocument", "Show &Document");
    documentForm->addRow(cbShowDocument);
    txtSource = TextBox(document, "txtSource");
    txtTarget = TextBox(document, "txtTarget");
    // Room for about 48 average characters of an address.
    txtSource->setMinimumWidth(txtSource->fontMetrics().averageCharWidth() * 48);
    documentForm->addRow("&URL:", txtSource);
    documentForm->addRow("&Target:", txtTarget);
    layout->addWidget(document);

    QGroupBox* script = Frame(this, "Script", "fraScript");
    auto* scriptLayout = new QVBoxLayout(script);
    cbFireScriptEvent = Switch(script, "cbFireScriptEvent", "Fire &Script Event");
    lblMessage = new QLabel(script);
    lblMessage->setObjectName("lblMessage");
    // The text carries the chart's identifier and an event name, which must not be read as markup.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    // Two lines are held free, so the form does not shift when the reminder appears or is cleared.
    lblMessage->setMinimumHeight(lblMessage->fontMetrics().height() * 2);
    scriptLayout->addWidget(cbFireScriptEvent);
    scriptLayout->addWidget(lblMessage);
    layout->addWidget(script);
    layout->addStretch(1);

    // Each call puts its second widget right after its first, so the four calls form one chain
    // from the event list to the script switch.
    setTabOrder(cmbEvents, cbShowDocument);
    setTabOrder(cbShowDocument, txtSource);
    setTabOrder(txtSource, txtTarget);
    setTabOrder(txtTarget, cbFireScriptEvent);
}

// The constructor connects after build(), so the initial setup of the widgets reaches no handler.
void AlEvents::connectHandlers() {
    const std::string source = "AlEvents";
    // Reached when the author picks another event; loadEvents() blocks this signal and load()
    // shows the event itself.
    connect(cmbEvents, &QComboBox::currentIndexChanged, this, ui::Guard(source, [this](int index) { showEvent(index); }));
    connect(cbFireScriptEvent, &QCheckBox::toggled, this, ui::Guard(source, [this](bool on) { scriptTurned(on); }));
    connect(cbShowDocument, &QCheckBox::toggled, this, ui::Guard(source, [this](bool on) { documentTurned(on); }));
    // textChanged is sent for text set by code as well as typed text, which is why textEdited()
    // tests showing_.
    connect(txtSource, &QLineEdit::textChanged, this, ui::Guard(source, [this] { textEdited(txtSource, "Source"); }));
    connect(txtTarget, &QLineEdit::textChanged, this, ui::Guard(source, [this] { textEdited(txtTarget, "Target"); }));
}

} // namespace pv::pages
