#pragma once
// An editor entry of a template's customizer spec ("KEY_SPEC Caption[,choice,choice...][|DISABLED]"):
// what the customizer shows for a key, and the values a key with choices may take.

#include <string>
#include <vector>

namespace pv {

struct EditorSpec {
    std::string caption;
    // None: a text box; some: a drop-down list of them.
    std::vector<std::string> choices;
    // "|DISABLED" anywhere in the value.
    bool disabled = false;
};
// "Caption[,choice,choice...][|DISABLED]".
EditorSpec ParseEditorSpec(const std::string& value);

} // namespace pv
