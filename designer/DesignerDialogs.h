#pragma once
// The designer's modal windows: the platform's dialogs and the chart's about dialog.

#include "ui/QtDialogs.h"

namespace pv::designer {

class DesignerDialogs : public ui::QtDialogs {
public:
    void showAbout() override;
};

} // namespace pv::designer
