/*
 * Edits a working copy of the chart's event keys. load() takes the event names from the chart's
 * template and copies four keys for each, the handlers change only that copy, and apply() writes
 * it back to the chart and announces the change once. The names must be read before the copy is
 * filled, and the copy filled before an event is shown. loaded_ and showing_ keep the page's own
 * filling of the boxes from counting as edits.
 */
#include "pages/Events.h"

#include "base/TextUtil.h"
#include "controls/ChartDTC.h"
#include "engine/IniModule.h"
#include "pages/PageParts.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace pv::pages {

using namespace pv::ui;

namespace {

// An event named Click has the keys Click, ClickChecked, ClickSource and ClickTarget; load() and
// apply() walk the same list, so what is read is also what is written.
const char* const KeySuffixes[] = {"", "Checked", "Source", "Target"};

} // namespace

AlEvents::AlEvents(QWidget* parent) : ChartPage("Events", PageForm::TabForm, parent) {
    setObjectName("AlEvents");
    build();
    connectHandlers();
}

// The list's index is -1 with nothing selected, and the empty name then makes the handlers return
// early.
std::string AlEvents::selected() const {
    int index = cmbEvents->currentIndex();
    return index >= 0 && index < events_->Count() ? events_->keyAtIndex(index) : std::string();
}

// "a;b" gives "a"; a definition without ";" comes back whole, as find() then gives npos.
std::string AlEvents::scriptEntry(const std::string& event) const {
    const std::string& definition = events_->atGet(event);
    return definition.substr(0, definition.find(';'));
}

void AlEvents::load() {
    loaded_ = false;
    // A new copy, so edits not yet applied are dropped by a reload.
    working_ = std::make_shared<Dictionary>();
    ChartDTC* chart = this->chart();
    cbFireScriptEvent->setVisible(!chart->GetProperty("MAYSCRIPT").empty());
    loadEvents();
    for (int i = 0; i < events_->Count(); ++i)
        for (const char* suffix : KeySuffixes) {
            std::string key = events_->keyAtIndex(i) + suffix;
            working_->atPut(key, chart->GetProperty(key), false);
        }
    // loadEvents() keeps the list's signal blocked, so the selected event has to be shown here,
    // once its keys are in the copy.
    showEvent(cmbEvents->currentIndex());
    loaded_ = true;
    setChanged(false);
}

// Keeps the selected position if the new list still has it; otherwise takes the last event whose
// definition contains "DEFAULT", or none (-1).
void AlEvents::loadEvents() {
    int position = cmbEvents->currentIndex();
    events_ = IniModule::LoadSectionVariables(chart()->templateFile(), "EVENTS");
    bool any = events_->Count() > 0;
    cbShowDocument->setEnabled(any);
    cbFireScriptEvent->setEnabled(any);
    int shown = -1;
    if (position >= 0 && position < events_->Count()) {
        shown = position;
    } else {
        for (int i = 0; i < events_->Count(); ++i)
            if (events_->valueAtIndex(i).find("DEFAULT") != std::string::npos) shown = i;
    }
    std::vector<std::string> names;
    for (int i = 0; i < events_->Count(); ++i) names.push_back(events_->keyAtIndex(i));
    // A signal now would run showEvent() before the working copy holds the new events' keys.
    QSignalBlocker quiet(cmbEvents);
    FillList(cmbEvents, names);
    cmbEvents->setCurrentIndex(shown);
}

void AlEvents::showEvent(int index) {
    // The editors stand for the selected event; with none there is nothing to edit.
    bool some = index >= 0 && index < events_->Count();
    // Setting the boxes below runs their handlers; with this flag up they return before writing to
    // the copy.
    showing_ = true;
    std::string event = some ? events_->keyAtIndex(index) : std::string();
    cbFireScriptEvent->setEnabled(some);
    cbShowDocument->setEnabled(some);
    cbFireScriptEvent->setChecked(some && !TrimSpaces(working_->atGet(event)).empty());
    bool document = some && !TrimSpaces(working_->atGet(event + "Checked")).empty();
    cbShowDocument->setChecked(document);
    // Called directly too, as toggled is not sent when the tick stays as it was.
    enableDocumentBoxes(document);
    SetText(txtSource, some ? working_->atGet(event + "Source") : std::string());
    SetText(txtTarget, some ? working_->atGet(event + "Target") : std::string());
    showing_ = false;
    updateReminder();
}

void AlEvents::enableDocumentBoxes(bool on) {
    for (QLineEdit* box : {txtSource, txtTarget}) {
        box->setEnabled(on);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, on ? QColor(255, 255, 255) : QColor(192, 192, 192));
        box->setPalette(palette);
    }
}

void AlEvents::scriptTurned(bool on) {
    std::string event = selected();
    if (event.empty() || showing_) return;
    // The tick is not stored itself: a key with text means on, a blank one off, which is how
    // showEvent() reads it back.
    working_->atPut(event, on ? scriptEntry(event) : std::string(), false);
    updateReminder();
    markFormChanged();
}

void AlEvents::documentTurned(bool on) {
    // Comes before the test, so the boxes follow the tick even while an event is being shown.
    enableDocumentBoxes(on);
    std::string event = selected();
    if (event.empty() || showing_) return;
    // Only the flag changes; address and target stay in the copy, and ticking again finds them
    // there.
    working_->atPut(event + "Checked", on ? "True" : "", false);
    markFormChanged();
}

void AlEvents::textEdited(QLineEdit* box, const char* suffix) {
    std::string event = selected();
    if (event.empty() || showing_) return;
    markFormChanged();
    working_->atPut(event + suffix, TextOf(box), false);
}

void AlEvents::updateReminder() {
    std::string event = selected();
    if (cbFireScriptEvent->isChecked() && !event.empty())
        lblMessage->setText(FromCp1252("Please implement " + chart()->appletID() + "_" + event +
                                       " script function using specified scripting model."));
    else
        lblMessage->clear();
}

void AlEvents::markFormChanged() {
    if (!loaded_) return;
    setChanged(true);
    RaiseChangedEventQuietly(this);
}

void AlEvents::apply() {
    ChartDTC* chart = this->chart();
    for (int i = 0; i < events_->Count(); ++i)
        for (const char* suffix : KeySuffixes) {
            std::string key = events_->keyAtIndex(i) + suffix;
            chart->CustomProperties()->atPut(key, working_->atGet(key), false);
        }
    // After the loop, so listeners find the whole set of keys written.
    chart->FireCustomPropertyChange();
    setChanged(false);
}

Events::Events(QWidget* parent) : FormPage("Events", "Events", new AlEvents, parent) {}

void Events::apply() {
    // Asked before applying, because the form's apply() clears its changed mark.
    if (!form().Changed()) return;
    form().ApplyChanges();
    chart()->FireDummyPropertyChange();
}

} // namespace pv::pages
