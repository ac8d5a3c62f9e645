#include "engine/TemplateDebugger.h"

namespace pv {

namespace {
class RunOn : public TemplateDebugger {
public:
    bool ShowFor(const DictionaryRef&, const std::string&) override { return false; }
};

std::shared_ptr<TemplateDebugger>& current() {
    static std::shared_ptr<TemplateDebugger> debugger = std::make_shared<RunOn>();
    return debugger;
}
} // namespace

TemplateDebugger& templateDebugger() { return *current(); }

std::shared_ptr<TemplateDebugger> setTemplateDebugger(std::shared_ptr<TemplateDebugger> debugger) {
    auto previous = current();
    current() = debugger ? std::move(debugger) : std::make_shared<RunOn>();
    return previous;
}

} // namespace pv
