/*
 * Writes a chart's styles as tagged text and reads such text back. Writing asks each style object
 * for its changed attributes and leaves out elements that have none. Reading resets the styles,
 * then pulls one tag at a time from a small tolerant scanner and hands its attributes to the style
 * object the tag names. Elements apply in document order, so a repeated attribute takes the last
 * usable value. Both directions share one lookup for number formats, so an axis name means the
 * same to each.
 */
#include "chart/StyleDocument.h"

#include "base/MiscModule.h"
#include "base/TextUtil.h"

#include <utility>
#include <vector>

namespace pv::chart {

namespace {

const char* const CrLf = "\r\n";

void element(std::string& out, const std::string& head, const std::string& attributes) {
    // Only the changed attributes decide this; a NAME or INDEX already in the head does not keep
    // an otherwise unchanged element.
    if (attributes.empty()) return;
    out += "<" + head + attributes + "/>" + CrLf;
}

struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    // Null means the attribute is absent, which differs from present but empty. The pointer refers
    // into this tag and goes stale once nextTag refills it.
    const std::string* attribute(std::string_view wanted) const {
        for (const auto& [key, value] : attributes)
            if (EqualsNoCase(key, wanted)) return &value;
        return nullptr;
    }
};

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}
bool isSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// Reads the next start or empty-element tag; closing tags and stray text are passed over.
bool nextTag(std::string_view text, size_t& pos, Tag& tag) {
    for (;;) {
        size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos) return false;
        // Moving past the '<' before anything else means every pass advances, so the scan ends on
        // any input.
        pos = lt + 1;
        if (pos < text.size() && text[pos] == '/') continue;
        // Clears what the previous tag left, so its attributes cannot leak into this one.
        tag = Tag{};
        while (pos < text.size() && isNameChar(text[pos])) tag.name += text[pos++];
        for (;;) {
            while (pos < text.size() && isSpace(text[pos])) ++pos;
            // Text that ends inside a tag drops that whole tag, even the attributes already read;
            // tags returned earlier stay applied.
            if (pos >= text.size()) return false;
            if (text[pos] == '>' || text[pos] == '/') {
                // A '/' here ends the attribute list, and whatever stands between it and the next
                // '>' is skipped.
                size_t gt = text.find('>', pos);
                if (gt == std::string_view::npos) return false;
                pos = gt + 1;
                return true;
            }
            std::string name;
            while (pos < text.size() && isNameChar(text[pos])) name += text[pos++];
            if (name.empty()) return false;  // not an attribute: give up on the rest
            while (pos < text.size() && isSpace(text[pos])) ++pos;
            // Stays empty when no '=' follows, so a bare attribute name is still recorded.
            std::string value;
            if (pos < text.size() && text[pos] == '=') {
                ++pos;
                while (pos < text.size() && isSpace(text[pos])) ++pos;
                if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
                    char quote = text[pos++];
                    size_t close = text.find(quote, pos);
                    if (close == std::string_view::npos) return false;
                    value = UnescapeAttribute(text.substr(pos, close - pos));
                    pos = close + 1;
                } else {
                    // An unquoted value stops at a space, '>' or '/', and its escapes are not
                    // decoded as those of a quoted value are.
                    while (pos < text.size() && !isSpace(text[pos]) && text[pos] != '>' && text[pos] != '/')
                        value += text[pos++];
                }
            }
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
    }
}

void readInto(StyleObject& object, const Tag& tag) {
    // NAME and INDEX are passed along with the rest; readAttribute ignores names the object's
    // schema lacks.
    for (const auto& [name, value] : tag.attributes) object.readAttribute(name, value);
}

// A FORMAT element names a number format, or an axis for the axis' label format.
NumberFormatStyle* formatNamed(const ChartStyles& styles, const std::string& name) {
    // Axis names are tried first, so an axis name gives its label format. The result is a borrowed
    // pointer, null for a name that fits neither.
    if (auto axis = styles.axisNamed(name)) return axis->labelFormat().get();
    return styles.formatNamed(name).get();
}

int indexOf(const Tag& tag, int limit) {
    const std::string* index = tag.attribute("INDEX");
    if (!index) return -1;
    auto value = MiscModule::ParseDecimal(*index);
    // The limit itself is allowed. The range tests come before the cast so that it sees only
    // values an int can hold; a value of 2.5 fails the last test, since the cast gives 2.
    if (!value || *value < 0 || *value > limit || *value != static_cast<int>(*value)) return -1;
    return static_cast<int>(*value);
}

} // namespace

std::string WriteStyleDocument(const std::string& chartClass, const ChartStyles& styles) {
    std::string out = std::string("<XML>") + CrLf;
    out += "<CHART CLASS=\"" + EscapeAttribute(chartClass) + "\"/>" + CrLf;
    element(out, "STYLES", styles.changedAttributes());
    for (const char* name : ChartStyles::AxisNames)
        element(out, std::string("AXIS NAME=\"") + name + "\"", styles.axisNamed(name)->changedAttributes());
    // Label formats go out as FORMAT elements under their axis' name, apart from the AXIS element;
    // formatNamed leads the reader back to them.
    for (const char* name : ChartStyles::AxisNames)
        element(out, std::string("FORMAT NAME=\"") + name + "\"", formatNamed(styles, name)->changedAttributes());
    for (const char* name : ChartStyles::FormatNames)
        element(out, std::string("FORMAT NAME=\"") + name + "\"", formatNamed(styles, name)->changedAttributes());
    const auto& series = styles.madeSeriesStyles();
    // The position is written out, so skipping an unchanged series does not shift later ones:
    // changes in series 0 and 2 give INDEX 0 and 2.
    for (size_t i = 0; i < series.size(); ++i)
        element(out, "SERIES INDEX=\"" + std::to_string(i) + "\"", series[i]->changedAttributes());
    element(out, "ZEXTENT", styles.zExtent()->changedAttributes());
    element(out, "FONT", styles.Font()->changedAttributes());
    for (const auto& [row, height] : styles.rowHeights())
        out += "<ROWHEIGHT INDEX=\"" + std::to_string(row) + "\" VALUE=\"" + std::to_string(height) + "\"/>" + CrLf;
    for (const auto& [col, width] : styles.colWidths())
        out += "<COLWIDTH INDEX=\"" + std::to_string(col) + "\" VALUE=\"" + std::to_string(width) + "\"/>" + CrLf;
    return out + "</>" + CrLf;
}

void ReadStyleDocument(std::string_view text, std::string& chartClass, ChartStyles& styles) {
    // The document lists only differences, so members it does not mention must first return to
    // their initial values.
    styles.resetEverything();
    size_t pos = 0;
    Tag tag;
    while (nextTag(text, pos, tag)) {
        // Elements that need a name are passed over when this is null. An element no branch
        // matches, such as the opening XML tag, is ignored as well.
        const std::string* name = tag.attribute("NAME");
        if (EqualsNoCase(tag.name, "CHART")) {
            if (const std::string* cls = tag.attribute("CLASS")) chartClass = *cls;
        } else if (EqualsNoCase(tag.name, "STYLES")) {
            readInto(styles, tag);
        } else if (EqualsNoCase(tag.name, "AXIS") && name) {
            if (auto axis = styles.axisNamed(*name)) readInto(*axis, tag);
        } else if (EqualsNoCase(tag.name, "FORMAT") && name) {
            if (NumberFormatStyle* format = formatNamed(styles, *name)) readInto(*format, tag);
        } else if (EqualsNoCase(tag.name, "SERIES")) {
            // indexOf accepts its limit, hence the minus one: the highest index is MaxSeries - 1.
            int index = indexOf(tag, ChartStyles::MaxSeries - 1);
            if (index >= 0) readInto(*styles.getStyleAt(index), tag);
        } else if (EqualsNoCase(tag.name, "ZEXTENT")) {
            readInto(*styles.zExtent(), tag);
        } else if (EqualsNoCase(tag.name, "FONT")) {
            readInto(*styles.Font(), tag);
        } else if (EqualsNoCase(tag.name, "ROWHEIGHT") || EqualsNoCase(tag.name, "COLWIDTH")) {
            int index = indexOf(tag, ChartStyles::MaxSizedIndex);
            const std::string* value = tag.attribute("VALUE");
            // A missing VALUE becomes -1 and is dropped by the next test together with negative
            // sizes; a size of 0 is kept.
            int16_t size = value ? MiscModule::SafeInt(*value) : -1;
            if (index < 0 || size < 0) continue;
            if (EqualsNoCase(tag.name, "ROWHEIGHT"))
                styles.rowHeight(index, size);
            else
                styles.colWidth(index, size);
        }
    }
}

} // namespace pv::chart
