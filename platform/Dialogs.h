#pragma once
// The platform's modal windows that the library asks for: the colour chooser, the file-open and
// file-save dialogs and the about dialog. Without a window system nothing is shown and nothing is
// chosen; a window installs its own, a test a recording one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pv {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A colour as a number with red in the lowest byte; nothing when the author cancels.
    virtual std::optional<int32_t> chooseColor(int32_t initial) { (void)initial; return std::nullopt; }
    // `filter` as "Description (*.a *.b)" entries separated by ";;".
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter) {
        (void)title, (void)filter;
        return std::nullopt;
    }
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                                const std::string& suggested) {
        (void)title, (void)filter, (void)suggested;
        return std::nullopt;
    }
    // The about dialog of the chart control, modal; nothing when it is already shown.
    virtual void showAbout() {}
};

Dialogs& dialogs();
// Installs an implementation (null restores the one that shows nothing) and returns the one it replaces.
std::shared_ptr<Dialogs> setDialogs(std::shared_ptr<Dialogs> dialogs);

} // namespace pv
