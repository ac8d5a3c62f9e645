#pragma once
// What the designer window's parts say alike: its title, the filter of its page dialogs, a
// page's name in titles and questions, and problems shown in a message box.

#include "platform/MessageBoxes.h"

#include <string>

namespace pv::designer {

inline constexpr const char* DesignerTitle = "Plotvane Designer";
inline constexpr const char* PageFilter = "HTML pages (*.html *.htm);;All files (*)";

// The file's name without its folder; "Untitled" for a page not saved yet.
inline std::string PageFileName(const std::string& path) {
    return path.empty() ? std::string("Untitled") : path.substr(path.find_last_of('/') + 1);
}

inline void ShowProblem(const std::string& text) {
    messageBoxes().show(DesignerTitle, text, MsgIcon::Exclamation, MsgButtons::OK);
}

} // namespace pv::designer
