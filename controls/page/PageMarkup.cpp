/*
 * Turns a page's text into a list of its control spans, and writes the markers that enclose them.
 * FindSpans walks the page from front to back: it cuts out a start marker, checks its attributes,
 * looks for the end marker with the same name and goes on behind it. A failed check throws with
 * the page's name and a line, so a caller gets the whole list or nothing. StartMarker and
 * EndMarker write what FindSpans reads, so tags and attribute names must change on both sides
 * together.
 */
#include "controls/page/PageMarkup.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "controls/page/ControlClasses.h"
#include "platform/MemoryPropertyStore.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace pv::page {

namespace {

const std::string_view StartTag = "<!--plotvane:control ";
const std::string_view EndTag = "<!--plotvane:end id=\"";

// Counts the line breaks before the offset and adds one, so an offset in the first line gives 1.
// It scans from the top of the page, but only when an error is about to be thrown.
int lineOf(std::string_view page, size_t offset) {
    return 1 + static_cast<int>(std::count(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

[[noreturn]] void damaged(const std::string& pageName, std::string_view page, size_t offset, const std::string& why) {
    throw DtcError(ErrInvalidArgument, pageName + ", line " + std::to_string(lineOf(page, offset)) + ": " + why,
                   "page");
}

// The space that opens the key keeps a longer name ending in this one from matching. For "id" the
// key has five characters, and the value runs from behind them to the next quote. An empty value
// is returned as an empty string; a missing or unclosed one as nullopt.
std::optional<std::string> attribute(std::string_view marker, std::string_view name) {
    std::string key = " " + std::string(name) + "=\"";
    size_t at = marker.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    size_t start = at + key.size();
    size_t close = marker.find('"', start);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(marker.substr(start, close - start));
}

// A size as `insert` takes it: 1 to 32767 pixels (16 bits, as the controls give it to the
// templates), written without leading zeros.
struct SizeCheck {
    std::optional<int> value;
    std::string problem;
};

SizeCheck size(const std::string& text) {
    // Nine digits at most keep std::stoll from overflowing. "40000" passes here and is refused by
    // IsControlSize below; "0" and "0100" are refused for their leading zero.
    bool digits = !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digits || text[0] == '0') return {std::nullopt, "is no size in pixels (1 to 32767, without leading zeros)"};
    long long value = std::stoll(text);
    if (!IsControlSize(value)) return {std::nullopt, "does not fit 16 bits (at most 32767 pixels)"};
    return {static_cast<int>(value), {}};
}

// A name taken from a damaged marker, fit to be shown in a message: short, on one line.
std::string shown(std::string_view name) {
    std::string text;
    // Without the cast, a byte above 127 would be negative where char is signed and would be shown
    // as "?".
    for (char c : name.substr(0, 40)) text += static_cast<unsigned char>(c) < ' ' || c == '\x7f' ? '?' : c;
    return name.size() > 40 ? text + "..." : text;
}

} // namespace

// The properties go in as hexadecimal, so no quote or "-->" among their bytes can end the
// attribute or the marker early. The class and name are written as they are, so they must already
// be valid.
std::string StartMarker(const Span& span) {
    return std::string(StartTag) + "class=\"" + span.className + "\" id=\"" + span.id + "\" width=\"" +
           std::to_string(span.width) + "\" height=\"" + std::to_string(span.height) + "\" props=\"" +
           ToHex(span.properties) + "\"-->";
}

std::string EndMarker(const std::string& id) { return std::string(EndTag) + id + "\"-->"; }

std::vector<Span> FindSpans(std::string_view page, const std::string& pageName) {
    std::vector<Span> spans;
    std::unordered_set<std::string> names;
    size_t pos = 0;
    // Spans come in page order, so each line number counts on from the previous span's.
    size_t counted = 0;
    int line = 1;
    for (size_t start; (start = page.find(StartTag, pos)) != std::string_view::npos;) {
        size_t close = page.find("-->", start);
        if (close == std::string_view::npos) damaged(pageName, page, start, "a control's start marker is not closed");
        std::string_view marker = page.substr(start, close - start);
        // Markers are written on one line; one that runs over several is no marker of ours, and
        // writing it afresh would move every line after it.
        if (marker.find_first_of("\r\n") != std::string_view::npos)
            damaged(pageName, page, start, "a control's start marker runs over more than one line");
        Span span;
        span.begin = start;
        line += static_cast<int>(std::count(page.begin() + static_cast<std::ptrdiff_t>(counted),
                                            page.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
        counted = start;
        span.line = line;
        auto cls = attribute(marker, "class"), id = attribute(marker, "id"), props = attribute(marker, "props");
        auto widthText = attribute(marker, "width"), heightText = attribute(marker, "height");
        if (!cls || !id || !props || !widthText || !heightText)
            damaged(pageName, page, start, "a control's start marker lacks its class, id, width, height or props");
        // The name is written into the run-time text as it stands: only a control name may pass.
        if (!IsControlName(*id))
            damaged(pageName, page, start,
                    "the control name \"" + shown(*id) + "\" is not letters, digits and _ (not starting with a digit)");
        if (!ControlClassNamed(*cls)) damaged(pageName, page, start, "unknown control class \"" + shown(*cls) + "\"");
        auto sizeOf = [&](const char* dimension, const std::string& text) {
            SizeCheck checked = size(text);
            if (!checked.value)
                damaged(pageName, page, start,
                        std::string("the ") + dimension + " \"" + shown(text) + "\" of control \"" + *id + "\" " +
                            checked.problem);
            return *checked.value;
        };
        span.width = sizeOf("width", *widthText);
        span.height = sizeOf("height", *heightText);
        auto bytes = FromHex(*props);
        if (!bytes) damaged(pageName, page, start, "the property data of control \"" + *id + "\" is damaged");
        try {
            // The store is filled only to see whether the bytes can be read, then dropped; the
            // span keeps the bytes themselves.
            MemoryPropertyStore().fromBytes(*bytes);
        } catch (const DtcError& e) {
            damaged(pageName, page, start, "the property data of control \"" + *id + "\" is damaged: " + e.description());
        }
        span.className = *cls;
        span.id = *id;
        span.properties = std::move(*bytes);
        span.textBegin = close + 3;
        std::string end = EndMarker(span.id);
        size_t endAt = page.find(end, span.textBegin);
        // A start marker ahead of the end marker means this control was never closed. Without this
        // test, a later span of the same name could lend its end marker, and the controls between
        // would be swallowed as run-time text.
        size_t nextStart = page.find(StartTag, span.textBegin);
        if (endAt == std::string_view::npos || (nextStart != std::string_view::npos && nextStart < endAt))
            damaged(pageName, page, start, "control \"" + span.id + "\" has no end marker");
        span.textEnd = endAt;
        span.end = endAt + end.size();
        if (!names.insert(span.id).second) damaged(pageName, page, start, "two controls are named \"" + span.id + "\"");
        pos = span.end;
        spans.push_back(std::move(span));
    }
    return spans;
}

} // namespace pv::page
