/*
 * Keeps a control's name, size and children for its page, and checks each change before storing
 * it, so a refused name or size leaves the old one in place. Property changes are recorded first
 * and then passed to the listener, which therefore finds the newest one already in the list.
 */
#include "controls/page/PageSite.h"

#include "base/DtcError.h"

namespace pv::page {

PageSite::PageSite(std::string name, int width, int height, std::function<bool(const std::string&)> taken,
                   bool designMode)
    : name_(std::move(name)), width_(width), height_(height), taken_(std::move(taken)), designMode_(designMode) {}

void PageSite::resize(int width, int height) {
    if (!IsControlSize(width) || !IsControlSize(height))
        throw DtcError(ErrInvalidArgument, "A control's size is 1 to 32767 pixels", "page");
    width_ = width;
    height_ = height;
}

void PageSite::propertyChanged(const std::string& property) {
    changed_.push_back(property);
    if (listener_) listener_(property);
}

void PageSite::setName(const std::string& name) {
    if (std::string problem = ControlNameProblem(name); !problem.empty()) throw DtcError(ErrInvalidArgument, problem, "page");
    // Keeping the present name skips the check for other holders, and without a check function no
    // name counts as taken.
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
