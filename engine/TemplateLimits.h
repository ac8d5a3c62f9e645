#pragma once
// Bounds that stop runaway template runs (a variable that grows itself, a section that includes or
// consults itself, a macro line whose result calls it again). Hitting one fails the run as a
// template error that names the bound. None of them limits how many lines, insertions or macro
// lines an honest section may hold.

#include "base/DtcError.h"
#include "engine/SharedText.h"

#include <cstddef>
#include <memory>
#include <string>

namespace pv {

namespace TemplateLimits {
// Nested expansions: a macro called inside a macro, a name built from references, a section
// consulted through the bracket form while another is running.
inline constexpr int MaxNesting = 100;
// Text inserted by an inclusion or a macro line that was itself inserted, and so on.
inline constexpr int MaxInsertionDepth = 10000;
// The processing buffer: the section text plus everything inserted into it during one run.
inline constexpr size_t MaxBufferSize = size_t(256) << 20;
// One expanded text.
inline constexpr size_t MaxTextSize = size_t(32) << 20;
// The output of one run.
inline constexpr size_t MaxOutputSize = size_t(256) << 20;
// Work spent expanding one line or directive, nested expansions included.
inline constexpr long MaxPassesPerLine = 1000000;
inline constexpr long MaxReferencesPerLine = 4000000;
inline constexpr size_t MaxPassBytesPerLine = size_t(64) << 20;
// Work spent on a whole run: a fixed allowance and more for every byte of the section, so that
// large sections run whole while a small one that keeps the processor busy ends quickly.
inline constexpr long RunReferencesBase = 2000000, RunReferencesPerSourceByte = 16;
inline constexpr size_t RunPassBytesBase = size_t(64) << 20, RunPassBytesPerSourceByte = 16;
inline constexpr long RunInsertionsBase = 200000, RunInsertionsPerSourceByte = 1;
} // namespace TemplateLimits

// The template cannot be processed (a malformed directive, reference or call).
[[noreturn]] void ThrowTemplateError(const std::string& description);

// A bound was hit: the whole run is runaway, so nested runs pass this on to the outermost one
// instead of reporting it and going on.
[[noreturn]] void ThrowTemplateLimit(const std::string& bound, const std::string& detail);
bool IsTemplateLimit(const DtcError& error);

struct ExpansionState;

// Expansion state of the current thread, shared by every section object that takes part in one
// run (bracket lookups create their own objects).
class ExpansionScope {
public:
    ExpansionScope();   // enters one nesting level; throws when MaxNesting is exceeded
    ~ExpansionScope();
    ExpansionScope(const ExpansionScope&) = delete;
    ExpansionScope& operator=(const ExpansionScope&) = delete;

    static int depth();
    // Counts one substitution pass that produced `bytes` against the budget of the current line.
    void chargePass(size_t bytes);
    // Counts one reference or call replaced, and the size of the text it is building.
    void chargeReference(size_t textSize);

private:
    ExpansionState& state_;  // the thread's, found once per scope: references are counted by the million
};

// One section being processed. Only the outermost run reports a limit error; the runs nested in
// it (bracket lookups) pass it on.
class ProcessingScope {
public:
    // The outermost run sets the run's work allowance from the size of its section.
    explicit ProcessingScope(size_t sourceSize);
    ~ProcessingScope();
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;
    bool outermost() const { return outermost_; }

private:
    bool outermost_;
};

// The text of a section, read once per outermost run: a section included on every row, or one
// consulted through the bracket form on every line, then costs no file access after the first.
// Outside a run it is read afresh each time.
SharedText ReadSectionForRun(const std::string& fileName, const std::string& sectionName);

// Sets the thread's expansion state aside while the debugger evaluates text of its own, so that
// its runs are independent of the run it interrupted.
class DetachedScope {
public:
    DetachedScope();
    ~DetachedScope();
    DetachedScope(const DetachedScope&) = delete;
    DetachedScope& operator=(const DetachedScope&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

} // namespace pv
