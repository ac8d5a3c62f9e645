#include "controls/page/ControlClasses.h"

namespace pv::page {

namespace {
const ControlClass Classes[] = {{"button", 100, 30}, {"snippet", 300, 60}, {"chart", 400, 300}};
} // namespace

const ControlClass* ControlClassNamed(const std::string& name) {
    for (const ControlClass& info : Classes)
        if (name == info.name) return &info;
    return nullptr;
}

std::vector<std::string> ControlClassNames() {
    std::vector<std::string> names;
    for (const ControlClass& info : Classes)
        names.emplace_back(info.name);
    return names;
}

bool IsControlName(const std::string& name) {
    if (name.empty() || name.size() > 64 || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

} // namespace pv::page
