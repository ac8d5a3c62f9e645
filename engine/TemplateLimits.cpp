#include "engine/TemplateLimits.h"

namespace pv {

namespace {
struct ExpansionState {
    int depth = 0;
    int runs = 0;
    long passes = 0;
    long references = 0;
    size_t bytes = 0;
};
thread_local ExpansionState state;
} // namespace

void ThrowTemplateLimit(const std::string& bound, const std::string& detail) {
    throw DtcError(ErrTemplateLimit, "Template runs away: " + detail + " (limit " + bound + ")", "IniSection");
}

bool IsTemplateLimit(const DtcError& error) { return error.number() == ErrTemplateLimit; }

ExpansionScope::ExpansionScope() {
    if (state.depth == 0) {
        // A new line or directive of the outermost section: a fresh work budget.
        state.passes = 0;
        state.references = 0;
        state.bytes = 0;
    }
    if (state.depth >= TemplateLimits::MaxNesting)
        ThrowTemplateLimit("MaxNesting = " + std::to_string(TemplateLimits::MaxNesting),
                           "expansions nest too deeply (a macro, reference or section that calls itself?)");
    ++state.depth;
}

ExpansionScope::~ExpansionScope() { --state.depth; }

int ExpansionScope::depth() { return state.depth; }

namespace {
void checkTextSize(size_t bytes) {
    if (bytes > TemplateLimits::MaxTextSize)
        ThrowTemplateLimit("MaxTextSize = " + std::to_string(TemplateLimits::MaxTextSize),
                           "an expanded text grows too large");
}
} // namespace

void ExpansionScope::chargeReference(size_t textSize) {
    checkTextSize(textSize);
    if (++state.references > TemplateLimits::MaxReferencesPerLine)
        ThrowTemplateLimit("MaxReferencesPerLine = " + std::to_string(TemplateLimits::MaxReferencesPerLine),
                           "expansion does not settle (a variable that refers to itself?)");
}

void ExpansionScope::chargePass(size_t bytes) {
    checkTextSize(bytes);
    if (++state.passes > TemplateLimits::MaxPassesPerLine)
        ThrowTemplateLimit("MaxPassesPerLine = " + std::to_string(TemplateLimits::MaxPassesPerLine),
                           "expansion does not settle (a variable that refers to itself?)");
    state.bytes += bytes;
    if (state.bytes > TemplateLimits::MaxPassBytesPerLine)
        ThrowTemplateLimit("MaxPassBytesPerLine = " + std::to_string(TemplateLimits::MaxPassBytesPerLine),
                           "expansion does not settle (a variable that refers to itself?)");
}

ProcessingScope::ProcessingScope() : outermost_(state.runs == 0) { ++state.runs; }
ProcessingScope::~ProcessingScope() { --state.runs; }

DetachedScope::DetachedScope()
    : savedDepth_(state.depth), savedRuns_(state.runs), savedPasses_(state.passes),
      savedReferences_(state.references), savedBytes_(state.bytes) {
    state = ExpansionState{};
}

DetachedScope::~DetachedScope() {
    state.depth = savedDepth_;
    state.runs = savedRuns_;
    state.passes = savedPasses_;
    state.references = savedReferences_;
    state.bytes = savedBytes_;
}

} // namespace pv
