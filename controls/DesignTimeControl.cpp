/*
 * Gives a page control its identifier, pixel size, saved form and guarded run-time text, leaving
 * properties and text generation to derived classes. The identifier may live in the host or in
 * storedId_: resolveId reads the host first and refreshes storedId_, while writeId tries the host
 * first and falls back to storedId_. Errors thrown while text is generated, such as a size
 * overflow, end in the message box of the host's entry point.
 */
#include "controls/DesignTimeControl.h"

#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "engine/IniSection.h"
#include "platform/MemoryPropertyStore.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <random>

namespace pv {

std::string DesignTimeControl::PersistedForm() {
    MemoryPropertyStore store;
    WritePropertiesTo(store);
    return store.toBytes();
}

int NewInstanceNumber() {
    static std::mt19937 generator;
    // The fraction is below 1, yet rounding can still reach the top of the range: 0.9996 becomes
    // 999.6 and then 1000.
    double fraction = std::generate_canonical<double, 53>(generator);
    return static_cast<int>(MiscModule::RoundHalfEven(fraction * 1000));
}

DesignTimeControl::DesignTimeControl(std::shared_ptr<ControlSite> site, std::string newNamePrefix,
                                     std::string idProperty)
    : site_(std::move(site)), newNamePrefix_(std::move(newNamePrefix)), idProperty_(std::move(idProperty)) {}

std::string ErrorMessageText(const std::exception& error, const std::string& fallbackSource) {
    // A DtcError brings its own number and source; other exceptions have neither, so they get the
    // invalid-argument number and the caller's fallback source.
    if (const auto* e = dynamic_cast<const DtcError*>(&error))
        return "Error(" + std::to_string(e->number()) + "):" + e->description() + "\r\nSource: String " + e->source();
    return "Error(" + std::to_string(ErrInvalidArgument) + "):" + error.what() + "\r\nSource: String " +
           fallbackSource;
}

std::string DesignTimeControl::IProvideRuntimeText_GetRuntimeText() {
    try {
        return GetRuntimeText();
    } catch (const std::exception& e) {
        messageBoxes().show("", ErrorMessageText(e, newNamePrefix_), MsgIcon::None, MsgButtons::OK);
    }
    return {};
}

std::string DesignTimeControl::resolveId() {
    std::string name, display;
    try {
        // Each host name is read under its own try, so a failure of the first still lets the
        // second be used.
        name = site_->name();
    } catch (const DtcError&) {
    }
    try {
        display = site_->displayName();
    } catch (const DtcError&) {
    }
    if (!name.empty())
        storedId_ = name;
    else if (!display.empty())
        storedId_ = display;
    return storedId_;
}

void DesignTimeControl::writeId(const std::string& id) {
    try {
        site_->setName(id);
    } catch (const DtcError&) {
        // storedId_ is set here only on refusal; after a successful rename the next resolveId
        // copies the host's name into it.
        storedId_ = id;
    }
    notify(idProperty_);
}

void DesignTimeControl::nameNewControl() {
    if (resolveId().empty()) writeId(newNamePrefix_ + std::to_string(NewInstanceNumber()));
}

namespace {
std::string pixels(int twips, int twipsPerPixel, const char* dimension) {
    // The division is done in double to keep the fraction for rounding: 1000 twips at 15 per pixel
    // is 66.67, so 67. The lower bound of 1 prevents a division by zero.
    double value = MiscModule::RoundHalfEven(static_cast<double>(twips) / std::max(1, twipsPerPixel));
    if (value < -32768.0 || value > 32767.0)
        throw DtcError(ErrOverflow,
                       std::string("Overflow: a ") + dimension + " of " + std::to_string(static_cast<long long>(value)) +
                           " pixels does not fit 16 bits (at most 32767)",
                       "DesignTimeControl");
    return std::to_string(static_cast<int>(value));
}
} // namespace

void DesignTimeControl::defineSize(IniSection& section) {
    // An empty value counts as not set, so a section's own WIDTH or HEIGHT wins over the control's
    // size.
    if (section.Find("WIDTH").empty()) section.Define("WIDTH", widthPixels());
    if (section.Find("HEIGHT").empty()) section.Define("HEIGHT", heightPixels());
}

std::string DesignTimeControl::widthPixels() { return pixels(site_->widthTwips(), site_->twipsPerPixel(), "width"); }
std::string DesignTimeControl::heightPixels() {
    return pixels(site_->heightTwips(), site_->twipsPerPixel(), "height");
}

} // namespace pv
