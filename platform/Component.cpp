#include "platform/Component.h"

#include "engine/DtcError.h"
#include "engine/TextUtil.h"
#include "platform/chart/ChartApplet.h"
#include "platform/chart/ImageWriter.h"

#include <map>

namespace pv {

namespace {

struct ChartAppletComponent : Component, chart::ChartApplet {};
struct ImageWriterComponent : Component, chart::ImImageWriter {};

std::map<std::string, ComponentFactory::Maker>& registry() {
    static std::map<std::string, ComponentFactory::Maker> makers = {
        {AsciiLower(chart::ChartApplet::ClassId), [] { return std::make_shared<ChartAppletComponent>(); }},
        {AsciiLower(chart::ImImageWriter::ClassId), [] { return std::make_shared<ImageWriterComponent>(); }},
    };
    return makers;
}

} // namespace

std::shared_ptr<Component> ComponentFactory::Create(const std::string& classId) {
    auto it = registry().find(AsciiLower(classId));
    if (it == registry().end())
        throw DtcError(429, "ActiveX component can't create object: " + classId, "ComponentFactory");
    return it->second();
}

void ComponentFactory::failWrongKind(const std::string& classId) {
    throw DtcError(ErrTypeMismatch, "Type mismatch: " + classId + " is not the component expected", "ComponentFactory");
}

} // namespace pv
