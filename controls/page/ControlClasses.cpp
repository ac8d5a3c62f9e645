/*
 * Answers from a fixed table which control classes there are, and judges control names. Fault
 * alone holds the naming rule; the yes-or-no check and the worded refusal both ask it, so the two
 * cannot disagree.
 */
#include "controls/page/ControlClasses.h"

#include <algorithm>

namespace pv::page {

namespace {
const ControlClass Classes[] = {{"button", 100, 30}, {"snippet", 300, 60}, {"chart", 400, 300}};
} // namespace

// The pointer leads into the static table, so it stays good for the whole run; the match is exact,
// and "Chart" finds nothing.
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

namespace {

// Plain ASCII ranges keep the locale out of it, so the bytes of an accented letter in UTF-8 are
// refused.
bool NameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Why a name is no control name; empty for one.
std::string Fault(const std::string& name) {
    if (name.empty()) return "it is empty";
    // 64 characters pass, 65 do not.
    if (name.size() > MaxControlName)
        return "it is too long (at most " + std::to_string(MaxControlName) + " characters, this one has " +
               std::to_string(name.size()) + ")";
    if (name[0] >= '0' && name[0] <= '9') return "it starts with a digit";
    if (!std::all_of(name.begin(), name.end(), NameCharacter)) return "only letters, digits and _ may be in it";
    return {};
}

} // namespace

bool IsControlName(const std::string& name) { return Fault(name).empty(); }

std::string ControlNameProblem(const std::string& name) {
    std::string why = Fault(name);
    if (why.empty()) return why;
    // A long name is shown by its start.
    std::string shown = name.size() > MaxControlName ? name.substr(0, MaxControlName) + "..." : name;
    return "\"" + shown + "\" is no control name: " + why;
}

} // namespace pv::page
