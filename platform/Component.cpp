#include "platform/Component.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"

#include <map>

namespace pv {

namespace {

std::map<std::string, ComponentFactory::Maker>& registry() {
    static std::map<std::string, ComponentFactory::Maker> makers;
    return makers;
}

} // namespace

std::shared_ptr<Component> ComponentFactory::Create(const std::string& classId) {
    auto it = registry().find(AsciiLower(classId));
    if (it == registry().end())
        throw DtcError(429, "ActiveX component can't create object: " + classId, "ComponentFactory");
    return it->second();
}

void ComponentFactory::Register(const std::string& classId, Maker maker) {
    registry()[AsciiLower(classId)] = std::move(maker);
}

void ComponentFactory::failWrongKind(const std::string& classId) {
    throw DtcError(ErrTypeMismatch, "Type mismatch: " + classId + " is not the component expected", "ComponentFactory");
}

} // namespace pv
