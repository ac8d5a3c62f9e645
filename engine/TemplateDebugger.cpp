/*
 * Gives access to the template debugger through one service slot, with a fallback whose answer of
 * false keeps a run from stepping.
 */
#include "engine/TemplateDebugger.h"

#include "platform/ServiceSlot.h"

namespace pv {

namespace {
class RunOn : public TemplateDebugger {
public:
    bool ShowFor(const DictionaryRef&, const std::string&) override { return false; }
};

using Slot = ServiceSlot<TemplateDebugger, RunOn>;
} // namespace

TemplateDebugger& templateDebugger() { return Slot::get(); }

std::shared_ptr<TemplateDebugger> setTemplateDebugger(std::shared_ptr<TemplateDebugger> debugger) {
    return Slot::set(std::move(debugger));
}

} // namespace pv
