#pragma once
// The wizard's message boxes as windows, each with an OK button. Every one tells of a Finish that
// did not make the site: "Fatal Error" as a critical message, the others as warnings.

#include "wizard/SiteWizard.h"

namespace pv::wizard {

class QtMessages : public MessageSink {
  public:
    void show(const std::string& title, const std::string& text) override;
};

} // namespace pv::wizard
