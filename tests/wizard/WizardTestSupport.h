#pragma once
// Helpers for the wizard's tests, which link nothing of the control library: temporary folders,
// files, private per-user settings, recorded message boxes and a small installation to copy from.

#include "wizard/SiteWizard.h"

#include <string>
#include <vector>

namespace wizardtest {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Writes the file, making its folders.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// Every file below the folder, relative paths with "/", sorted; folders end with "/".
std::vector<std::string> Tree(const std::string& folder);

// Per-user settings in a private folder ($XDG_CONFIG_HOME) for the life of the object.
class ScopedSettings {
  public:
    ScopedSettings();
    ~ScopedSettings();
    void set(const std::string& section, const std::string& key, const std::string& value);

  private:
    TempDir dir_;
    std::string old_;
    bool hadOld_ = false;
};

struct Shown {
    std::string title, text;
};

class RecordingMessages : public pv::wizard::MessageSink {
  public:
    void show(const std::string& title, const std::string& text) override { shown.push_back({title, text}); }
    void note(const std::string& text) override { notes.push_back(text); }
    std::vector<Shown> shown;
    std::vector<std::string> notes;
};

// An installation in a temporary folder: run-time files, sample pages and a file list with two
// site types, plus an empty web beside it and an exchange file to pass.
struct Fixture {
    Fixture();
    pv::wizard::WizardSetup setup() const { return {fileList, install, web}; }
    // Writes an exchange file with the given "Input" lines and returns the command-line text.
    std::string exchange(const std::string& inputLines);

    TempDir dir;
    std::string install, web, fileList, exchangeFile;
};

extern const char* const FixtureFileList;

} // namespace wizardtest
