#pragma once
// The exchange with the host editor: it names an INI-format file on the wizard's command line,
// may say there whether it waits for the wizard ("Blocking"), and reads the wizard's exit status
// back from it ("ExitStatus" in section "Output").

#include <string>

namespace pv::wizard::WIZUTIL {

// Values are read as the platform's INI access reads them: through a 2048-character buffer.
inline constexpr size_t ProfileValueLimit = 2047;

// The value under the key in the section (names compared without regard to case), at most
// ProfileValueLimit characters; the empty text when the key, the section or the file is absent.
std::string ReadProfileValue(const std::string& file, const std::string& section, const std::string& key);

// The exchange file's path in the command-line text: the text between the first two double
// quotes when it begins with one (none without a second), else the whole text; surrounding
// spaces removed. The empty text means no path.
std::string CommandLinePath(const std::string& commandLine);

// "Blocking" read as a whole number equals 1 (empty or non-numeric text is not blocking).
bool IsBlockingValue(const std::string& value);

// One run's exchange file and blocking flag.
class Exchange {
  public:
    // Takes the path from the command-line text and reads the blocking flag.
    explicit Exchange(const std::string& commandLine);

    const std::string& path() const { return path_; }
    bool blocking() const { return blocking_; }
    // Why the path on the command line is no exchange file the wizard may write to: the host makes
    // its exchange file before starting the wizard and gives it an "Input" section, so a path to a
    // missing file (mistyped) or to a file without that section (anything else) is refused.
    // Empty when there is no path or it names an exchange file.
    const std::string& refusal() const { return refusal_; }

    std::string GetInputValue(const std::string& key) const;
    // Writes into section "Output" (the rest of the file kept; the file replaced whole). Does
    // nothing without an exchange file or with a refused one (see refusal()); throws DtcError when
    // the file cannot be written, or is gone or no longer an exchange file (it is never created).
    void SetOutputValue(const std::string& key, const std::string& value);
    // Kept as exitStatus() as well: the program's own exit code follows it, exchange file or not.
    void SetExitStatus(const std::string& status);
    // The last status set this run; empty when none was.
    const std::string& exitStatus() const { return exitStatus_; }

    // At the end of the run: in non-blocking mode the exchange file is deleted, but only when it
    // existed at start and held an "Input" section, so a path naming any other file never loses it.
    void End();

  private:
    bool isExchangeFile() const { return !path_.empty() && refusal_.empty(); }

    std::string path_;
    bool blocking_ = false;
    std::string refusal_;
    std::string exitStatus_;
};

} // namespace pv::wizard::WIZUTIL
