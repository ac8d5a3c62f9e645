#pragma once
// The installation's image generation method, kept in section "TARGETCONFIG" of the chart
// template file: "PV" draws charts in the browser, "IS" serves them as images. And the about
// dialog's texts from section ".COMPANY".

#include <string>

namespace pv {

// "IS" or "PV" (anything but "IS", also nothing, counts as "PV").
std::string CurrentImageMethod();

// Asks the author ("Warning", Yes/No) and on Yes rewrites the section; returns whether it did.
bool SwitchImageMethod(const std::string& method);

struct AboutTexts {
    std::string product = "Plotvane DTC";
    std::string copyright;
    std::string address;
};
AboutTexts ReadAboutTexts();

} // namespace pv
