#include "controls/page/PageMarkup.h"

#include "engine/DtcError.h"
#include "engine/TextUtil.h"

#include <algorithm>
#include <optional>

namespace pv::page {

namespace {

const std::string_view StartTag = "<!--plotvane:control ";
const std::string_view EndTag = "<!--plotvane:end id=\"";

int lineOf(std::string_view page, size_t offset) {
    return 1 + static_cast<int>(std::count(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

[[noreturn]] void damaged(const std::string& pageName, std::string_view page, size_t offset, const std::string& why) {
    throw DtcError(ErrInvalidArgument, pageName + ", line " + std::to_string(lineOf(page, offset)) + ": " + why,
                   "page");
}

std::optional<std::string> attribute(std::string_view marker, std::string_view name) {
    std::string key = " " + std::string(name) + "=\"";
    size_t at = marker.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    size_t start = at + key.size();
    size_t close = marker.find('"', start);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(marker.substr(start, close - start));
}

std::optional<int> size(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > 5) return std::nullopt;
    for (char c : *text)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(*text);
}

} // namespace

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string bytes(hex.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        int hi = HexDigitValue(hex[2 * i]), lo = HexDigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<char>(hi * 16 + lo);
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::string StartMarker(const Span& span) {
    return std::string(StartTag) + "class=\"" + span.className + "\" id=\"" + span.id + "\" width=\"" +
           std::to_string(span.width) + "\" height=\"" + std::to_string(span.height) + "\" props=\"" +
           ToHex(span.properties) + "\"-->";
}

std::string EndMarker(const std::string& id) { return std::string(EndTag) + id + "\"-->"; }

std::vector<Span> FindSpans(std::string_view page, const std::string& pageName) {
    std::vector<Span> spans;
    size_t pos = 0;
    // Spans come in page order, so each line number counts on from the previous span's.
    size_t counted = 0;
    int line = 1;
    for (size_t start; (start = page.find(StartTag, pos)) != std::string_view::npos;) {
        size_t close = page.find("-->", start);
        if (close == std::string_view::npos) damaged(pageName, page, start, "a control's start marker is not closed");
        std::string_view marker = page.substr(start, close - start);
        Span span;
        span.begin = start;
        line += static_cast<int>(std::count(page.begin() + static_cast<std::ptrdiff_t>(counted),
                                            page.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
        counted = start;
        span.line = line;
        auto cls = attribute(marker, "class"), id = attribute(marker, "id"), props = attribute(marker, "props");
        auto width = size(attribute(marker, "width")), height = size(attribute(marker, "height"));
        if (!cls || !id || id->empty() || !props || !width || !height)
            damaged(pageName, page, start, "a control's start marker lacks its class, id, width, height or props");
        auto bytes = FromHex(*props);
        if (!bytes) damaged(pageName, page, start, "the property data of control \"" + *id + "\" is damaged");
        span.className = *cls;
        span.id = *id;
        span.width = *width;
        span.height = *height;
        span.properties = std::move(*bytes);
        span.textBegin = close + 3;
        std::string end = EndMarker(span.id);
        size_t endAt = page.find(end, span.textBegin);
        size_t nextStart = page.find(StartTag, span.textBegin);
        if (endAt == std::string_view::npos || (nextStart != std::string_view::npos && nextStart < endAt))
            damaged(pageName, page, start, "control \"" + span.id + "\" has no end marker");
        span.textEnd = endAt;
        span.end = endAt + end.size();
        for (const Span& other : spans)
            if (other.id == span.id) damaged(pageName, page, start, "two controls are named \"" + span.id + "\"");
        pos = span.end;
        spans.push_back(std::move(span));
    }
    return spans;
}

} // namespace pv::page
