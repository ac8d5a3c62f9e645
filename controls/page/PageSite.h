#pragma once
// The host services a control gets inside a page: a property store in memory, its name on the
// page (refused when it is no identifier or another control has it), its size, and child
// components by class identifier. Pages edited by command have no window, so their sites are not
// in design mode; the designer's are.

#include "controls/page/ControlClasses.h"
#include "platform/ControlSite.h"
#include "platform/MemoryPropertyStore.h"

#include <functional>
#include <map>
#include <string>

namespace pv::page {

class PageSite : public ControlSite {
public:
    static constexpr int TwipsPerPixel = 15;

    // `taken` tells whether another control of the page already has a name.
    PageSite(std::string name, int width, int height, std::function<bool(const std::string&)> taken,
             bool designMode = false);

    MemoryPropertyStore& properties() override { return store_; }
    std::string name() override { return name_; }
    void setName(const std::string& name) override;
    std::string displayName() override { return {}; }
    bool visible() override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool designMode() override { return designMode_; }
    void propertyChanged(const std::string& property) override;
    std::shared_ptr<Component> createChild(const std::string& name, const std::string& classId) override;
    void removeChild(const std::string& name) override { children_.erase(name); }
    int widthTwips() override { return width_ * TwipsPerPixel; }
    int heightTwips() override { return height_ * TwipsPerPixel; }
    int twipsPerPixel() override { return TwipsPerPixel; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Sizes outside 1 to 32767 pixels throw.
    void resize(int width, int height);
    void setTakenCheck(std::function<bool(const std::string&)> taken) { taken_ = std::move(taken); }
    // Told of every property change the control reports.
    void onPropertyChanged(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }
    const std::vector<std::string>& changedProperties() const { return changed_; }

private:
    std::string name_;
    int width_, height_;
    std::function<bool(const std::string&)> taken_;
    MemoryPropertyStore store_;
    bool designMode_;
    bool visible_ = true;
    std::function<void(const std::string&)> listener_;
    std::vector<std::string> changed_;
    std::map<std::string, std::shared_ptr<Component>> children_;
};

} // namespace pv::page
