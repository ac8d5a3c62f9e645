#pragma once
// Helpers for the window tests: grabbing a form to build/ui/NAME.png, answering the modal window
// that opens next, finding widgets by name, and an installation folder with the real templates.

#include "platform/Dialogs.h"
#include "support/TestSupport.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pvtest {

// Shows the widget (if hidden), lets it lay out and paint, and saves its picture as NAME.png.
void Grab(QWidget* widget, const std::string& name);

// Runs `act` on the next modal window once it is open (from within its event loop); with a name,
// on the modal window of that objectName.
void WhenModalOpens(std::function<void(QWidget*)> act, const QString& name = {});

// The named child, failing the test when it is missing.
template <class T> T* Child(QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child) throw std::runtime_error(std::string("no child named ") + name);
    return child;
}

// Lets queued events run.
void Settle(int milliseconds = 0);

// A copy of the installation's template and run-time files in a temporary folder, made the
// installation folder (setting "PATH") in temporary per-user settings for the life of the object.
class ScopedInstall {
public:
    ScopedInstall();
    const std::string& path() const { return dir_.path(); }
    std::string templateFile(const std::string& name) const { return dir_.path() + "/DTC/" + name; }
    std::string settingsFile() const { return settings_.settingsFile(); }

private:
    ScopedSettings settings_;
    TempDir dir_;
};

// Records what the library asks of the platform's dialogs and gives chosen answers.
class RecordingDialogs : public pv::Dialogs {
public:
    std::optional<int32_t> chooseColor(int32_t initial) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& suggested) override;
    void showAbout() override { ++aboutShown; }

    std::optional<int32_t> color;
    std::optional<std::string> file;
    std::vector<std::string> asked;  // titles, or "color"
    std::vector<std::string> filters;  // of the file dialogs, in order
    int aboutShown = 0;
};

// Installs recording dialogs for the life of the object.
class ScopedDialogs {
public:
    ScopedDialogs();
    ~ScopedDialogs();
    RecordingDialogs& dialogs() { return *dialogs_; }

private:
    std::shared_ptr<RecordingDialogs> dialogs_;
    std::shared_ptr<pv::Dialogs> previous_;
};

} // namespace pvtest

// Texts of widgets in test messages as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
