#pragma once
// The rules every control of a page keeps, wherever it comes from (inserted, renamed, resized in
// the designer, or read from a page): its class is one of the host's, its name a control name,
// its size in pixels 1 to MaxControlSize.

#include <string>
#include <vector>

namespace pv::page {

struct ControlClass {
    const char* name;
    int width, height; // a new control's size in pixels
};
// Nothing for a name that is no control class.
const ControlClass* ControlClassNamed(const std::string& name);
std::vector<std::string> ControlClassNames();

// Letters, digits and "_", not starting with a digit, at most 64 of them: names that work as
// HTML ids and script names, and so may be written into run-time text as they stand.
bool IsControlName(const std::string& name);
constexpr size_t MaxControlName = 64;
// Why a name is no control name ("\"1st\" is no control name: it starts with a digit"); empty
// for a control name.
std::string ControlNameProblem(const std::string& name);

// The controls give their size to the templates as 16-bit integers.
constexpr int MaxControlSize = 32767;
constexpr bool IsControlSize(long long pixels) {
    return pixels >= 1 && pixels <= MaxControlSize;
}

} // namespace pv::page
