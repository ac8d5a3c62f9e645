/*
 * Keeps the registrations as a linked list threaded through the objects themselves, and creates
 * components by searching it. The head is a constant-initialised null, so registrations built
 * during start-up can link themselves in whatever order they run. Nothing is ever unlinked, so
 * each must outlive the last Create().
 */
#include "platform/Component.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"

namespace pv {

namespace {

// The latest registration first.
const ComponentRegistration* registrations = nullptr;

} // namespace

// Links in at the front, so Create() meets the newest registration of an identifier first.
ComponentRegistration::ComponentRegistration(const char* classId, ComponentFactory::Maker maker)
    : classId_(classId), maker_(maker), next_(registrations) {
    registrations = this;
}

std::shared_ptr<Component> ComponentFactory::Create(const std::string& classId) {
    for (const ComponentRegistration* r = registrations; r; r = r->next_)
        if (EqualsNoCase(r->classId_, classId)) return r->maker_();
    throw DtcError(429, "ActiveX component can't create object: " + classId, "ComponentFactory");
}

void ComponentFactory::failWrongKind(const std::string& classId) {
    throw DtcError(ErrTypeMismatch, "Type mismatch: " + classId + " is not the component expected", "ComponentFactory");
}

} // namespace pv
