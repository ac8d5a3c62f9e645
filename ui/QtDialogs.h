#pragma once
// The platform's modal windows with Qt: the colour chooser and the file dialogs. The about dialog
// belongs to the pages; a host that has them installs a subclass that shows it.

#include "platform/Dialogs.h"

namespace pv::ui {

class QtDialogs : public Dialogs {
public:
    std::optional<int32_t> chooseColor(int32_t initial) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& suggested) override;
};

} // namespace pv::ui
