#include "controls/page/PageSite.h"

#include "engine/DtcError.h"

namespace pv::page {

bool IsControlName(const std::string& name) {
    if (name.empty() || name.size() > 64 || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

PageSite::PageSite(std::string name, int width, int height, std::function<bool(const std::string&)> taken,
                   bool designMode)
    : name_(std::move(name)), width_(width), height_(height), taken_(std::move(taken)), designMode_(designMode) {}

void PageSite::resize(int width, int height) {
    if (width < 1 || width > 32767 || height < 1 || height > 32767)
        throw DtcError(ErrInvalidArgument, "A control's size is 1 to 32767 pixels", "page");
    width_ = width;
    height_ = height;
}

void PageSite::propertyChanged(const std::string& property) {
    changed_.push_back(property);
    if (listener_) listener_(property);
}

void PageSite::setName(const std::string& name) {
    if (!IsControlName(name))
        throw DtcError(ErrInvalidArgument, "\"" + name + "\" is no control name (letters, digits and _)", "page");
    if (name != name_ && taken_ && taken_(name))
        throw DtcError(ErrInvalidArgument, "Another control of the page is named \"" + name + "\"", "page");
    name_ = name;
}

std::shared_ptr<Component> PageSite::createChild(const std::string& name, const std::string& classId) {
    auto child = ComponentFactory::Create(classId);
    children_[name] = child;
    return child;
}

} // namespace pv::page
