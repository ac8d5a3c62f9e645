#include "wizard/SiteWizard.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "wizard/FileParser.h"
#include "wizard/LocalWeb.h"
#include "wizard/WizardPaths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

namespace pv::wizard {

namespace {

const char* const FatalError = "Fatal Error";
const char* const LineBreak = "\r\n";

} // namespace

void ConsoleMessages::show(const std::string& title, const std::string& text) {
    std::cerr << title << ": " << ReplaceAll(text, "\r\n", "\n") << std::endl;
}

void ConsoleMessages::note(const std::string& text) {
    std::cerr << "PVW3D: " << text << std::endl;
}

WizardSetup SetupFrom(const WizardOptions& options) {
    WizardSetup setup;
    setup.fileList = options.fileList ? *options.fileList : LocateFileList();
    setup.installFolder = options.install ? *options.install : InstallFolder();
    // With no installation folder set, the files installed beside the program are the
    // installation, as the control library finds its own beside itself.
    if (!options.install && setup.installFolder.empty()) {
        setup.installFolder = ModuleFolder();
        if (!setup.installFolder.empty()) setup.installFolder.pop_back();
    }
    setup.webFolder = options.web ? *options.web : GetSettingValue("Wizard", "Web", "");
    return setup;
}

SiteWizard::SiteWizard(WizardSetup setup, const std::string& commandLine, MessageSink& messages)
    : setup_(std::move(setup)), exchange_(commandLine), messages_(messages) {
    if (auto file = FileListFile::Open(setup_.fileList, fileListError_)) {
        siteTypes_ = ReadSiteTypes(*file);
        fileListError_ = 0;
    }
    createExplorer = [this] { return std::make_unique<LocalWeb>(setup_.webFolder); };
}

FinishOutcome SiteWizard::Finish(int selectedType, const std::string& base) {
    // The wizard's one catching place: whatever fails is told, and the author may try again.
    try {
        return finish(selectedType, base);
    } catch (const DtcError& e) {
        messages_.show(FatalError, e.description());
    } catch (const std::exception& e) {
        messages_.show(FatalError, e.what());
    }
    return FinishOutcome::StayOpen;
}

FinishOutcome SiteWizard::finish(int selectedType, const std::string& base) {
    int err = 0;
    auto file = FileListFile::Open(setup_.fileList, err);
    if (!file) {
        messages_.show(FatalError, fileListFailure(err));
        return FinishOutcome::StayOpen;
    }
    FileParser parser(setup_.installFolder, base);
    int typeCount = static_cast<int>(siteTypes_.size());
    bool listed = parser.Find(*file, typeCount, selectedType);
    parser.Parse(*file);
    if (!parser.ErrorDescription.empty()) {
        messages_.show(FatalError, parser.ErrorDescription);
        return FinishOutcome::StayOpen;
    }
    if (parser.filestr.empty()) {
        // A site without its run-time files is no site: tell the author rather than report it made.
        messages_.show(WizardTitle, noDocumentsMessage(listed, FileListHeader(typeCount, selectedType)));
        return FinishOutcome::StayOpen;
    }

    exchange_.SetExitStatus("ok");
    std::unique_ptr<Explorer> explorer = createExplorer();
    if (explorer->vtiGetWebURL().empty()) {
        // The site was not made: the status says so, not the "ok" written just before.
        exchange_.SetExitStatus("error");
        messages_.show(WizardTitle, std::string("There is no web open in the Explorer.") + LineBreak +
                                        "Open or create a web and try again." + LineBreak + noWebReason());
        return FinishOutcome::StayOpen;
    }
    // Every folder is checked before any is made: a refused one leaves no half-made path behind.
    for (const std::string& folder : parser.folders) {
        if (std::string why = explorer->folderRefusal(folder); !why.empty()) return folderFailed(folder, why);
    }
    for (const std::string& folder : parser.folders) {
        if (!ensureFolder(*explorer, folder, 0)) return folderFailed(folder, explorer->lastError());
    }
    if (explorer->vtiPutDocuments(parser.filestr, parser.urlstr) != 1) {
        exchange_.SetExitStatus("error");
        messages_.note("not every document was imported: " + explorer->lastError());
    }
    explorer->vtiRefreshWebFromServer();
    return FinishOutcome::Close;
}

std::string SiteWizard::fileListFailure(int errorNumber) const {
    // A file list is a few hundred lines: one this large is something else, which reinstalling
    // would not mend.
    if (errorNumber == EFBIG)
        return "The file list " + setup_.fileList + " is too large to be one: it holds more than " +
               std::to_string(MaxFileListSize >> 20) + " MiB (MaxFileListSize).";
    return "Cannot open the file list " + setup_.fileList + ": " + std::strerror(errorNumber) + "." +
           LineBreak + "You might need to reinstall Plotvane .";
}

FinishOutcome SiteWizard::folderFailed(const std::string& folder, const std::string& why) {
    std::string text =
        "Unable to create folder: " + folder + "." + LineBreak + "Open or create a web and try again.";
    if (!why.empty()) text += LineBreak + ("Reason: " + why + ".");
    messages_.show(WizardTitle, text);
    exchange_.SetExitStatus("error");
    return FinishOutcome::StayOpen;
}

std::string SiteWizard::noWebReason() const {
    std::string what = setup_.webFolder.empty()
                           ? std::string("No web folder is given.")
                           : "The web folder " + setup_.webFolder + " is no folder that exists.";
    return what + " Open one with --web DIR, or with the setting Web of section Wizard in " + SettingsFile() +
           ".";
}

std::string SiteWizard::noDocumentsMessage(bool listed, const std::string& header) const {
    std::string why =
        listed ? "no file that its section " + header + " lists was found" : "it has no section " + header;
    std::string install = setup_.installFolder.empty()
                              ? std::string("no installation folder is set ($(ROOT): --install DIR or the "
                                            "setting PATH of section Default)")
                              : "the installation folder is " + setup_.installFolder;
    return "The file list " + setup_.fileList + " gives the new site no documents: " + why + " (" + install +
           ")." + LineBreak + "You might need to reinstall Plotvane .";
}

bool SiteWizard::ensureFolder(Explorer& explorer, const std::string& folder, int depth) {
    if (explorer.vtiIsFolderInWeb(folder)) return true;
    // Each level is one "/" of the URL, so the URL's own length bounds the depth; the bound only
    // keeps the stack small for absurd ones.
    if (depth > 256) return false;
    size_t slash = folder.rfind('/');
    if (slash != std::string::npos && !ensureFolder(explorer, folder.substr(0, slash), depth + 1))
        return false;
    return explorer.vtiCreateFolder(folder) == 1;
}

void SiteWizard::Cancel() {
    if (exchange_.blocking()) exchange_.SetExitStatus("cancel");
}

std::string CheckStart(const WizardOptions& options, const SiteWizard& wizard) {
    if (!wizard.exchange().refusal().empty()) return wizard.exchange().refusal();
    // An unreadable file list offers no types because it was not read; Finish tells why.
    if (!wizard.fileListRead()) return {};
    int offered = std::max<int>(1, static_cast<int>(wizard.siteTypes().size()));
    if (options.type < offered) return {};
    return "--type " + std::to_string(options.type) + ": the file list " + wizard.setup().fileList +
           " offers " +
           (wizard.siteTypes().empty()
                ? std::string("no site types")
                : std::to_string(offered) + " site types, 0 to " + std::to_string(offered - 1));
}

int RunBatch(const WizardOptions& options, MessageSink& messages) {
    SiteWizard wizard(SetupFrom(options), options.commandLine, messages);
    if (std::string error = CheckStart(options, wizard); !error.empty()) {
        std::cerr << "PVW3D: " << error << "\n";
        return 2;
    }
    FinishOutcome outcome = wizard.Finish(options.type, options.base);
    wizard.End();
    return outcome == FinishOutcome::Close ? wizard.ExitCode() : 1;
}

} // namespace pv::wizard
