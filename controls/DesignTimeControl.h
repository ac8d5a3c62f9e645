#pragma once
// What the three design-time controls share: the host site, the identifier on the page, the
// size in pixels, and the host's request for run-time text with its catch-all.

#include "platform/ControlSite.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace pv {

class IniSection;
class PropertyStore;

// The message an author sees for an error that reaches one of the places the system catches:
// "Error(" number "):" description, a line break, "Source: String " and the source.
std::string ErrorMessageText(const std::exception& error, const std::string& fallbackSource);

// The host's entry point for run-time text: never fails; an error is shown to the author and
// the host receives empty text.
class IProvideRuntimeText {
public:
    virtual ~IProvideRuntimeText() = default;
    virtual std::string IProvideRuntimeText_GetRuntimeText() = 0;
};

class DesignTimeControl : public IProvideRuntimeText {
public:
    DesignTimeControl(std::shared_ptr<ControlSite> site, std::string newNamePrefix, std::string idProperty);

    // Host life cycle.
    virtual void InitNew() = 0;
    void ReadProperties() { ReadPropertiesFrom(site_->properties()); }
    void WriteProperties() { WritePropertiesTo(site_->properties()); }
    // The same with another store: a copy of the control's state that can be put back.
    virtual void ReadPropertiesFrom(PropertyStore& store) = 0;
    virtual void WritePropertiesTo(PropertyStore& store) = 0;
    // What the host would keep of the control now, as bytes: equal bytes, equal control.
    std::string PersistedForm();

    // The property pages the host offers for the control, in order, by name.
    virtual std::vector<std::string> PropertyPages() const = 0;

    virtual std::string GetRuntimeText() = 0;
    std::string IProvideRuntimeText_GetRuntimeText() override;
    // The template file the run-time text comes from.
    virtual std::string templateFile() const = 0;
    // The keys the template defines for the control: the only ones a later read brings back.
    virtual std::vector<std::string> definedKeys() const = 0;

    // Values by key, as the control's page and the host's commands use them.
    virtual std::string GetValue(const std::string& key) = 0;
    virtual void SetValue(const std::string& key, const std::string& value) = 0;

    ControlSite& site() { return *site_; }

protected:
    // The host's name, else the display name; the stored identifier when both are empty.
    std::string resolveId();
    // Renames the control in the host, or keeps the value when the host refuses; then notifies.
    void writeId(const std::string& id);
    // A new control the host has not named gets the prefix and a number from 0 to 1000.
    void nameNewControl();
    // The size in pixels as a 16-bit integer; a size that does not fit is an overflow error.
    std::string widthPixels();
    std::string heightPixels();
    // "WIDTH" and "HEIGHT" as the control's pixel size, unless the variables already hold values.
    void defineSize(IniSection& section);
    void notify(const std::string& property) { site_->propertyChanged(property); }

    std::string storedId_;

private:
    std::shared_ptr<ControlSite> site_;
    std::string newNamePrefix_;
    std::string idProperty_;
};

// A number from 0 to 1000: a pseudo-random fraction times 1000, rounded half to even. The
// generator is never seeded, so a run gives the same numbers each time.
int NewInstanceNumber();

} // namespace pv
