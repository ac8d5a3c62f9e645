#pragma once
// What the chart's run-time events do in the page: for each event the chart template names
// (section "EVENTS"), show a document (an address in a target frame), call a script function of
// the page, or both. The choices are custom properties of the chart (E, E + "Checked",
// E + "Source", E + "Target") that the run-time templates hand to the browser run-time. The tab
// form `AlEvents` holds it all; the property page "Events" holds one `AlEvents` and forwards to it.

#include "engine/Dictionary.h"
#include "pages/FormPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace pv::pages {

class AlEvents : public ChartPage {
    Q_OBJECT
public:
    explicit AlEvents(QWidget* parent = nullptr);

    // The events of the chart's template, name to definition, in order.
    const Dictionary& eventList() const { return *events_; }
    // The keys as edited, not yet written to the chart.
    const Dictionary& working() const { return *working_; }

protected:
    void load() override;
    void apply() override;
    bool clearsChangedOnLoad() const override { return false; }

private:
    // The form (EventsForm.cpp).
    void build();
    void connectHandlers();

    void loadEvents();
    void showEvent(int index);
    void scriptTurned(bool on);
    void documentTurned(bool on);
    void textEdited(QLineEdit* box, const char* suffix);
    void enableDocumentBoxes(bool on);
    void updateReminder();
    void markFormChanged();
    // The selected event's name; empty with none selected.
    std::string selected() const;
    // The text before the first ";" of an event's definition.
    std::string scriptEntry(const std::string& event) const;

    QComboBox* cmbEvents;
    QCheckBox* cbShowDocument;
    QLineEdit* txtSource;
    QLineEdit* txtTarget;
    QCheckBox* cbFireScriptEvent;
    QLabel* lblMessage;

    DictionaryRef events_ = std::make_shared<Dictionary>();
    DictionaryRef working_ = std::make_shared<Dictionary>();
    bool loaded_ = false;
    // While an event is being shown: the handlers of the boxes it sets keep quiet, as showing is
    // no edit.
    bool showing_ = false;
};

// The property page "Events".
class Events : public FormPage {
    Q_OBJECT
public:
    explicit Events(QWidget* parent = nullptr);

protected:
    void load() override { loadForm(); }
    void apply() override;
};

} // namespace pv::pages
