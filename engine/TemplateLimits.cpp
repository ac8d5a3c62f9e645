/*
 * Counts the work of template runs in one state per thread and throws once a bound is passed. The
 * outermost ProcessingScope resets the run's counters and sets its allowances, while
 * ExpansionScope tracks nesting and charges work to both the current line and the run. Section
 * texts read during a run stay cached until the outermost run ends.
 */
#include "engine/TemplateLimits.h"

#include "engine/IniModule.h"

#include <map>
#include <utility>

namespace pv {

struct ExpansionState {
    struct Work {
        long passes = 0;
        long references = 0;
        size_t bytes = 0;
    };

    // The number of live ExpansionScope objects, whereas runs counts live ProcessingScope objects.
    int depth = 0;
    int runs = 0;
    Work line, run;
    long runReferenceAllowance = TemplateLimits::RunReferencesBase;
    size_t runByteAllowance = TemplateLimits::RunPassBytesBase;
    std::map<std::pair<std::string, std::string>, SharedText> sections;

    // Leaves depth, runs and the cached sections alone. A source of 1000 bytes gets 2000000 + 16 *
    // 1000 = 2016000 references.
    void startRun(size_t sourceSize) {
        run = Work{};
        runReferenceAllowance =
            TemplateLimits::RunReferencesBase + TemplateLimits::RunReferencesPerSourceByte * static_cast<long>(sourceSize);
        runByteAllowance = TemplateLimits::RunPassBytesBase + TemplateLimits::RunPassBytesPerSourceByte * sourceSize;
    }
};

namespace {

thread_local ExpansionState state;

void checkTextSize(size_t bytes) {
    if (bytes > TemplateLimits::MaxTextSize)
        ThrowTemplateLimit("MaxTextSize = " + std::to_string(TemplateLimits::MaxTextSize),
                           "an expanded text grows too large");
}

[[noreturn]] void unsettled(const std::string& bound) {
    ThrowTemplateLimit(bound, "expansion does not settle (a variable that refers to itself?)");
}

} // namespace

void ThrowTemplateError(const std::string& description) { throw DtcError(ErrTemplate, description, "IniSection"); }

void ThrowTemplateLimit(const std::string& bound, const std::string& detail) {
    throw DtcError(ErrTemplateLimit, "Template runs away: " + detail + " (limit " + bound + ")", "IniSection");
}

bool IsTemplateLimit(const DtcError& error) { return error.number() == ErrTemplateLimit; }

ExpansionScope::ExpansionScope() : state_(state) {
    if (state_.depth == 0) {
        state_.line = ExpansionState::Work{};  // a new line or directive of the outermost section
        if (state_.runs == 0) state_.startRun(0);  // a lookup made outside any run
    }
    // Tested before the increment because a constructor that throws gets no destructor call, which
    // would leave the depth one too high for the rest of the thread's life.
    if (state_.depth >= TemplateLimits::MaxNesting)
        ThrowTemplateLimit("MaxNesting = " + std::to_string(TemplateLimits::MaxNesting),
                           "expansions nest too deeply (a macro, reference or section that calls itself?)");
    ++state_.depth;
}

ExpansionScope::~ExpansionScope() { --state_.depth; }

int ExpansionScope::depth() { return state.depth; }

void ExpansionScope::chargeReference(size_t textSize) {
    checkTextSize(textSize);
    // The line count starts again with each outermost expansion, so the run count is what stops
    // many moderately costly lines.
    if (++state_.line.references > TemplateLimits::MaxReferencesPerLine)
        unsettled("MaxReferencesPerLine = " + std::to_string(TemplateLimits::MaxReferencesPerLine));
    if (++state_.run.references > state_.runReferenceAllowance)
        unsettled("references per run = " + std::to_string(state_.runReferenceAllowance));
}

void ExpansionScope::chargePass(size_t bytes) {
    checkTextSize(bytes);
    if (++state_.line.passes > TemplateLimits::MaxPassesPerLine)
        unsettled("MaxPassesPerLine = " + std::to_string(TemplateLimits::MaxPassesPerLine));
    state_.line.bytes += bytes;
    if (state_.line.bytes > TemplateLimits::MaxPassBytesPerLine)
        unsettled("MaxPassBytesPerLine = " + std::to_string(TemplateLimits::MaxPassBytesPerLine));
    state_.run.bytes += bytes;
    if (state_.run.bytes > state_.runByteAllowance)
        unsettled("expanded bytes per run = " + std::to_string(state_.runByteAllowance));
}

ProcessingScope::ProcessingScope(size_t sourceSize) : outermost_(state.runs == 0) {
    // Nested runs skip this and spend from the outermost run's allowance.
    if (outermost_) state.startRun(sourceSize);
    ++state.runs;
}

ProcessingScope::~ProcessingScope() {
    // Dropping the texts here lets the next outermost run read the files anew.
    if (--state.runs == 0) state.sections.clear();
}

SharedText ReadSectionForRun(const std::string& fileName, const std::string& sectionName) {
    if (state.runs == 0) return IniModule::ReadSectionText(fileName, sectionName);
    auto& cached = state.sections[{fileName, sectionName}];
    // An entry without an owner counts as unread, so if reading throws, the next call tries again.
    if (!cached.owner) cached = IniModule::ReadSectionText(fileName, sectionName);
    return cached;
}

struct DetachedScope::Saved {
    ExpansionState state;
};

// The fresh state has no runs and no depth, so a run started meanwhile is an outermost one with
// its own allowance and cache. The state is assigned in place, which keeps the references held by
// live ExpansionScope objects valid.
DetachedScope::DetachedScope() : saved_(std::make_unique<Saved>(Saved{state})) { state = ExpansionState{}; }

// Work counted while detached is discarded, and the interrupted run continues with its earlier
// counts.
DetachedScope::~DetachedScope() { state = saved_->state; }

} // namespace pv
