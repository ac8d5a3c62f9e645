/*
 * Reads and rewrites settings that live in sections of the chart template file; the functions keep
 * no state of their own between calls.
 */
#include "controls/ImageGeneration.h"

#include "controls/ChartDTC.h"
#include "engine/IniModule.h"
#include "platform/MessageBoxes.h"

namespace pv {

std::string CurrentImageMethod() {
    return IniModule::LookupSectionValue(ChartDTC::TemplateFile, "TARGETCONFIG", "TARGETCONFIG") == "IS" ? "IS" : "PV";
}

bool SwitchImageMethod(const std::string& method) {
    MsgAnswer answer = messageBoxes().show(
        "Warning", "You are about to change the image generation method. Are you sure you want to proceed?",
        MsgIcon::Exclamation, MsgButtons::YesNo);
    // Any answer but Yes returns before the file is touched.
    if (answer != MsgAnswer::Yes) return false;
    // The new text is the definition that CurrentImageMethod looks up, so the next call there sees
    // the change.
    IniModule::ReplaceSection(ChartDTC::TemplateFile, "TARGETCONFIG", "#DEFINE TARGETCONFIG " + method);
    return true;
}

AboutTexts ReadAboutTexts() {
    DictionaryRef company = IniModule::LoadSectionVariables(ChartDTC::TemplateFile, ".COMPANY");
    AboutTexts texts;
    // Each text is replaced only when its key is present, so the defaults of AboutTexts survive a
    // section that lacks it.
    if (company->includes(".COPYRIGHT")) texts.copyright = company->atGet(".COPYRIGHT");
    if (company->includes(".ADDRESS")) texts.address = company->atGet(".ADDRESS");
    if (company->includes(".PRODUCT"))
        texts.product = company->atGet(".PRODUCT") + " " + company->atGet(".VERSION");
    else if (company->includes(".VERSION"))
        texts.product = "Plotvane DTC " + company->atGet(".VERSION");
    return texts;
}

} // namespace pv
