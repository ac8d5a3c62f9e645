#pragma once
// Shared helpers for the tests: temporary folders, files, environment, recorded message boxes
// and running the command.

#include "platform/MessageBoxes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pvtest {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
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

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
std::vector<std::string> ListFolder(const std::string& path);

// Sets (or unsets, with nullopt) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Changes the current folder for the life of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& path);
    ~ScopedCwd();

private:
    std::string old_;
};

struct ShownBox {
    std::string title, text;
    pv::MsgIcon icon;
    pv::MsgButtons buttons;
};

// Records every message box and gives a chosen answer (the first button unless set).
class RecordingMessageBoxes : public pv::MessageBoxes {
public:
    pv::MsgAnswer show(const std::string& title, const std::string& text, pv::MsgIcon icon,
                       pv::MsgButtons buttons) override;
    std::vector<ShownBox> shown;
    std::optional<pv::MsgAnswer> answer;
};

// Installs a recording message box implementation for the life of the object.
class ScopedMessageBoxes {
public:
    ScopedMessageBoxes();
    ~ScopedMessageBoxes();
    RecordingMessageBoxes& boxes() { return *boxes_; }

private:
    std::shared_ptr<RecordingMessageBoxes> boxes_;
    std::shared_ptr<pv::MessageBoxes> previous_;
};

// Per-user settings in a temporary folder (XDG_CONFIG_HOME) for the life of the object.
class ScopedSettings {
public:
    ScopedSettings();
    ~ScopedSettings();
    const std::string& configHome() const { return dir_.path(); }
    std::string settingsFile() const { return dir_.path() + "/PlotvaneDTC/settings.ini"; }

private:
    TempDir dir_;
    ScopedEnv env_;
};

struct RunResult {
    int status = -1;
    std::string out, err;
};

// Runs a program with arguments, optional standard input and extra environment variables.
RunResult Run(const std::vector<std::string>& argv, const std::string& input = {},
              const std::map<std::string, std::string>& env = {});

} // namespace pvtest
