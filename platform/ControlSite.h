#pragma once
// What the host editor offers one design-time control: its property store, its name on the page
// (which the host may refuse to change), its display name, visibility and size, the design-mode
// flag, property-changed notifications, named child components and the screen's twips per pixel.

#include "platform/Component.h"
#include "platform/PropertyStore.h"

#include <memory>
#include <string>

namespace pv {

class ControlSite {
public:
    virtual ~ControlSite() = default;

    virtual PropertyStore& properties() = 0;

    // The instance's name on the page; reading or writing may fail with a DtcError.
    virtual std::string name() = 0;
    virtual void setName(const std::string& name) = 0;
    virtual std::string displayName() = 0;
    virtual bool visible() = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool designMode() = 0;

    virtual void propertyChanged(const std::string& property) = 0;

    virtual std::shared_ptr<Component> createChild(const std::string& name, const std::string& classId) = 0;
    virtual void removeChild(const std::string& name) = 0;

    // The control's size in twips (1/1440 inch) and the screen's twips per pixel.
    virtual int widthTwips() = 0;
    virtual int heightTwips() = 0;
    virtual int twipsPerPixel() = 0;
};

} // namespace pv
