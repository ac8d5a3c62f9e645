#pragma once
// The wizard's work, without its window: the offered site types, Finish (read the file list,
// create the web folders, import the documents), Cancel and the end of the run, with the exit
// status written to the exchange file as the host editor expects it.

#include "wizard/Explorer.h"
#include "wizard/FileList.h"
#include "wizard/WIZUTIL.h"
#include "wizard/WizardOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pv::wizard {

// Where the wizard's message boxes go: windows, standard error, or a test's record.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void show(const std::string& title, const std::string& text) = 0;
    // A failure that shows no message box (an import that failed): a window says nothing, as
    // the host editor learns it from the exit status; the console prints it.
    virtual void note(const std::string&) {}
};

// Prints "TITLE: TEXT" on standard error.
class ConsoleMessages : public MessageSink {
  public:
    void show(const std::string& title, const std::string& text) override;
    void note(const std::string& text) override;
};

inline constexpr const char* WizardTitle = "Plotvane Wizard";

struct WizardSetup {
    std::string fileList;      // the file list's path
    std::string installFolder; // what "$(ROOT)" stands for
    std::string webFolder;     // the open web's folder; empty for none
};

// The options, else the settings: file list beside the program, "PATH" of section "Default",
// "Web" of section "Wizard".
WizardSetup SetupFrom(const WizardOptions& options);

enum class FinishOutcome { Close, StayOpen };

class SiteWizard {
  public:
    SiteWizard(WizardSetup setup, const std::string& commandLine, MessageSink& messages);

    const std::vector<SiteType>& siteTypes() const { return siteTypes_; }
    // Whether the file list could be read when the wizard started (else it offers no types).
    bool fileListRead() const { return fileListError_ == 0; }
    WIZUTIL::Exchange& exchange() { return exchange_; }
    const WIZUTIL::Exchange& exchange() const { return exchange_; }
    const WizardSetup& setup() const { return setup_; }
    MessageSink& messages() { return messages_; }

    // Creates the site of the selected type with the base folder as typed. StayOpen when it
    // stopped early (the author was told why and may try again).
    FinishOutcome Finish(int selectedType, const std::string& base);
    void Cancel();
    // When the window closes, whichever way.
    void End() { exchange_.End(); }
    // The program's exit code once the window has closed: 1 when the exit status says "error"
    // (a folder or a document did not arrive), else 0.
    int ExitCode() const { return exchange_.exitStatus() == "error" ? 1 : 0; }

    // Makes the site-management object at each Finish; a local web over setup().webFolder unless
    // replaced.
    std::function<std::unique_ptr<Explorer>()> createExplorer;

  private:
    FinishOutcome finish(int selectedType, const std::string& base);
    bool ensureFolder(Explorer& explorer, const std::string& folder, int depth);
    // The message for a file list that cannot be read, errorNumber saying why.
    std::string fileListFailure(int errorNumber) const;
    // Tells the author that the folder cannot be made, and why when known; the status is "error".
    FinishOutcome folderFailed(const std::string& folder, const std::string& why);
    // Why no web is open, and how to open one.
    std::string noWebReason() const;
    // Why a Finish found nothing to import: the list's header is missing, or it matched no file.
    std::string noDocumentsMessage(bool listed, const std::string& header) const;

    WizardSetup setup_;
    WIZUTIL::Exchange exchange_;
    MessageSink& messages_;
    std::vector<SiteType> siteTypes_;
    int fileListError_ = 0;
};

// --batch: Finish at once with the options' choices. 0 when the window would have closed with the
// site made, 1 when it would have stayed open or the exit status says "error", 2 for a usage error.
int RunBatch(const WizardOptions& options, MessageSink& messages);

// The usage error that stops a run before it starts: options that name a site type the file list
// does not offer, or a command-line path that names no exchange file. Empty when fine.
std::string CheckStart(const WizardOptions& options, const SiteWizard& wizard);

} // namespace pv::wizard
