#pragma once
// The hook through which "#HALT" and stepping open the template debugger. It is shown the
// section's own variables and the logical line about to be processed, and answers whether to
// stop again before the next text or macro line.

#include "engine/Dictionary.h"

#include <memory>
#include <string>

namespace pv {

class TemplateDebugger {
public:
    virtual ~TemplateDebugger() = default;
    virtual bool ShowFor(const DictionaryRef& args, const std::string& line) = 0;
};

// The debugger in use; until one is installed, the answer is always "do not step".
TemplateDebugger& templateDebugger();
std::shared_ptr<TemplateDebugger> setTemplateDebugger(std::shared_ptr<TemplateDebugger> debugger);

} // namespace pv
