#pragma once
// Message boxes as windows: the title, text, icon and buttons the library asks for.

#include "platform/MessageBoxes.h"

namespace pv::ui {

class QtMessageBoxes : public MessageBoxes {
public:
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon, MsgButtons buttons) override;
};

} // namespace pv::ui
