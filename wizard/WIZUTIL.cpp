/*
 * Reads and writes the INI-format file through which the host and the wizard talk. Constructing an
 * Exchange settles the path, checks the file and reads the blocking flag. Later writes go through
 * SetOutputValue, which reads and checks the file again before replacing it. A refused path turns
 * those writes and the deletion in End into no-ops, so callers need no test of their own. End must
 * come last, since it may delete the file.
 */
#include "wizard/WIZUTIL.h"

#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/TextUtil.h"
#include "platform/IniText.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pv::wizard::WIZUTIL {

namespace {

// Exchange files are a few lines; anything far larger is not one.
constexpr size_t MaxExchangeFileSize = size_t(16) << 20;

bool readExchangeFile(const std::string& file, std::string& text) {
    int err = 0;
    return !file.empty() && TryReadFile(file, text, err, MaxExchangeFileSize);
}

// Looks for a header line such as "[ input ]", which matches "Input": case is ignored, as are
// spaces around the brackets and around the name.
bool holdsSection(const std::string& text, std::string_view section) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimSpaces(line);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
            EqualsNoCase(TrimSpaces(line.substr(1, line.size() - 2)), section))
            return true;
        // After a last line without a newline this passes text.size(), which ends the loop.
        start = end + 1;
    }
    return false;
}

} // namespace

std::string ReadProfileValue(const std::string& file, const std::string& section, const std::string& key) {
    std::string text;
    if (!readExchangeFile(file, text)) return {};
    std::string value = IniText::Lookup(text, section, key).value_or("");
    if (value.size() > ProfileValueLimit) value.resize(ProfileValueLimit);
    return value;
}

std::string CommandLinePath(const std::string& commandLine) {
    if (commandLine.empty() || commandLine[0] != '"') return std::string(TrimSpaces(commandLine));
    // The search starts at 1 to skip the opening quote: "a b.ini" in quotes followed by more text
    // gives a b.ini.
    size_t close = commandLine.find('"', 1);
    if (close == std::string::npos) return {};
    return std::string(TrimSpaces(std::string_view(commandLine).substr(1, close - 1)));
}

bool IsBlockingValue(const std::string& value) {
    // A number's leading text as the platform's conversion reads it: "1", " 1", "01" and "1x"
    // are 1; "1.5", "" and "yes" are not.
    std::string_view text = TrimSpaces(value);
    size_t i = 0;
    if (i < text.size() && text[i] == '+') ++i;
    size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    // No digit was read, as with "-1" or "+": there is no number to compare.
    if (i == digits) return false;
    std::string_view whole = text.substr(digits, i - digits);
    // One digit is left in place, so "01" becomes "1" and "00" becomes "0". Comparing text instead
    // of converting it means a long run of digits cannot overflow.
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole != "1") return false;
    if (i < text.size() && text[i] == '.') {
        // "1.0" and "1.00x" still equal 1, while "1.05" fails at the 5.
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            if (text[i] != '0') return false;
    }
    return true;
}

Exchange::Exchange(const std::string& commandLine) : path_(CommandLinePath(commandLine)) {
    if (path_.empty()) return;
    std::string text;
    int err = 0;
    if (!TryReadFile(path_, text, err, MaxExchangeFileSize))
        refusal_ = err == ENOENT ? "the exchange file " + path_ + " does not exist"
                                 : "the exchange file " + path_ + " cannot be read: " + std::strerror(err);
    else if (!holdsSection(text, "Input"))
        refusal_ = path_ + " is not an exchange file: it has no \"Input\" section";
    if (!refusal_.empty()) {
        refusal_ += "; the wizard writes its exit status only into the exchange file its host made";
        return;
    }
    // Read only from an accepted file; otherwise the flag keeps its default, false.
    blocking_ = IsBlockingValue(GetInputValue("Blocking"));
}

std::string Exchange::GetInputValue(const std::string& key) const {
    return path_.empty() ? std::string() : ReadProfileValue(path_, "Input", key);
}

void Exchange::SetOutputValue(const std::string& key, const std::string& value) {
    if (!isExchangeFile()) return;
    std::string text;
    int err = 0;
    if (!TryReadFile(path_, text, err, MaxExchangeFileSize))
        ThrowFileError(err, "read the exchange file", path_, "SetOutputValue");
    // Replaced meanwhile by something else: that file is not the host's to receive a status.
    if (!holdsSection(text, "Input"))
        throw DtcError(ErrBadFileFormat,
                       "The exchange file " + path_ + " no longer has an \"Input\" section; " + key +
                           " is not written into it.",
                       "SetOutputValue");
    // Store works on the text just read, so what the host changed since the start is kept.
    WriteFileAtomically(path_, IniText::Store(text, "Output", key, value), "SetOutputValue");
}

void Exchange::SetExitStatus(const std::string& status) {
    // Set before the write, so the program's exit code still follows the status when the write
    // throws or does nothing.
    exitStatus_ = status;
    SetOutputValue("ExitStatus", status);
}

void Exchange::End() {
    // In blocking mode the file stays, as the host reads the status from it.
    if (!isExchangeFile() || blocking_) return;
    ::unlink(path_.c_str());
}

} // namespace pv::wizard::WIZUTIL
