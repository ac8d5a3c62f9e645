/*
 * Reads and writes chart style members through dotted text paths. SetStyleMember cuts a path into
 * steps, picks the object the first step names, then has setMember find the member's spec, turn
 * the text into a typed value and store it. ChangedStyleMembers goes the other way: it walks the
 * same objects and gives a path and text for each value that differs from its initial one. Both
 * rest on the member tables of the objects, which supply spelling, type and initial value. A path
 * or value that does not fit ends in a DtcError thrown before the member is set.
 */
#include "chart/StylePath.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "base/TextUtil.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace pv::chart {

namespace {

[[noreturn]] void noMember(const std::string& what) { throw DtcError(ErrNoSuchProperty, what, "ChartStyles"); }
// Because this never returns, the cases of parseValue that end with it cannot run on into the next
// case.
[[noreturn]] void badValue(const std::string& what) { throw DtcError(ErrInvalidPropertyValue, what, "ChartStyles"); }

// The engine's enumerations, named as the property pages name their choices.
StyleChoices engineChoices(std::string_view member) {
    struct Entry {
        const char* member;
        StyleChoices choices;
    };
    // Looked up by member name alone, whatever object the member belongs to, so "Type" serves each
    // number format. The numbers need not be consecutive: shapeStyle goes from 11 to 17, and 12 is
    // refused.
    static const Entry entries[] = {
        {"Reverse", {{0, "None"}, {1, "X"}, {2, "Y"}, {3, "Both"}}},
        {"LabelStyle", {{0, "BottomLeft"}, {1, "BottomRight"}, {2, "TopLeft"}, {3, "TopRight"}}},
        {"paintStyle", {{0, "Plain"}, {1, "Raise"}, {2, "Shade"}, {3, "Light"}}},
        {"curveStyle", {{0, "None"}, {1, "Draw"}, {2, "Fill"}, {3, "VaR"}}},
        {"scaleType", {{0, "Linear"}, {1, "Arithmetic"}, {2, "Geometric"}}},
        {"axisType", {{0, "Category"}, {1, "Value"}}},
        {"scrollLayout", {{0, "None"}, {1, "Horizontal"}, {2, "Vertical"}}},
        {"SelectionMode", {{0, "None"}, {1, "Column"}, {2, "Row"}, {3, "Cell"}}},
        {"Type", {{0, "Pattern"}, {1, "Currency"}, {2, "Percent"}, {3, "Number"}, {4, "Default"}, {5, "Date"}}},
        {"shapeStyle",
         {{-1, "Default"}, {1, "BAR"}, {2, "LINE"}, {3, "PYRAMID"}, {4, "AREA"}, {5, "CONE"}, {6, "CURVE"},
          {7, "CYLINDER"}, {8, "STEP"}, {9, "PYRAMID_CUT"}, {10, "SCATTER"}, {11, "CONE_CUT"}, {17, "STOCK"},
          {18, "CANDLE"}}},
    };
    for (const Entry& entry : entries)
        if (EqualsNoCase(entry.member, member)) return entry.choices;
    // An empty list tells setMember to ask the caller's own choices instead.
    return {};
}

std::string choiceList(const StyleChoices& choices) {
    std::vector<std::string> names;
    for (const StyleChoice& choice : choices) names.push_back(std::to_string(choice.value) + " " + choice.name);
    return JoinTexts(names);
}

// Reads the text as a double first, so that the range is tested before the cast; casting a double
// that int32_t cannot hold is undefined. The limits passed in must therefore lie within int32_t
// themselves.
std::optional<int32_t> wholeNumber(std::string_view text, double low, double high) {
    std::optional<double> value = MiscModule::ParseDecimal(text);
    // 2.5 fails because its floor is 2. NaN fails the same comparison, as it equals nothing, and
    // an infinity fails the range test.
    if (!value || *value != std::floor(*value) || *value < low || *value > high) return std::nullopt;
    return static_cast<int32_t>(*value);
}

bool isColorText(std::string_view text) {
    // Takes off one '#' at most: "##12345" leaves "#12345", which has six characters but fails the
    // digit test.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// A text as the engine's texts hold it: references to characters the code page lacks (what a
// terminal's text becomes in a page) are carried, so that they are drawn as the characters.
std::string carriedText(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        auto reference = text[at] == '&' ? ReferenceAt(text, at) : std::nullopt;
        // The size test comes first, so Cp1252Byte is only asked about codes up to 0xFFFF. A
        // reference to a character the code page has, such as the letter A, is left as written and
        // copied character by character.
        if (reference && (reference->code > 0xFFFF || Cp1252Byte(static_cast<unsigned>(reference->code)) < 0)) {
            AppendCarried(out, reference->code);
            at = reference->end;
        } else {
            out += text[at++];
        }
    }
    return out;
}

// The value as the member's type; `shown` names the member in messages.
StyleValue parseValue(const MemberSpec& spec, std::string_view text, const std::string& shown,
                      const StyleChoices& choices) {
    std::string quoted = "\"" + std::string(text) + "\"";
    // Choices take precedence over the type: only a listed name or number is accepted, even where
    // the type would hold more. For paintStyle both "raise" and "1" give 1, while "7" is refused.
    if (!choices.empty()) {
        // Text that is no whole number yields an empty optional, which never equals a filled one,
        // so it can match by name only.
        for (const StyleChoice& choice : choices)
            if (EqualsNoCase(choice.name, text) || std::optional<int32_t>(choice.value) == wholeNumber(text, -1e9, 1e9))
                return choice.value;
        badValue(shown + " takes none of " + quoted + "; its values are " + choiceList(choices));
    }
    switch (spec.type) {
    case MemberType::Bool:
        if (EqualsNoCase(text, "true") || text == "1") return true;
        if (EqualsNoCase(text, "false") || text == "0") return false;
        badValue(shown + " takes true or false, not " + quoted);
    case MemberType::Int16:
        // The value is kept as an int32_t; these limits alone ensure that it fits 16 bits.
        if (auto n = wholeNumber(text, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()))
            return *n;
        badValue(shown + " takes a whole number from -32768 to 32767, not " + quoted);
    case MemberType::Long:
        if (auto n = wholeNumber(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
            return *n;
        badValue(shown + " takes a whole number, not " + quoted);
    case MemberType::Double:
        if (auto d = MiscModule::ParseDecimal(text); d && std::isfinite(*d)) return *d;
        badValue(shown + " takes a number such as 0.25, not " + quoted);
    case MemberType::Text: return carriedText(text);
    case MemberType::Color:
        // Stored as text, but passed through the number first, so that input with or without '#'
        // ends up in one form. addChanged compares that text with the initial one.
        if (isColorText(text)) return MiscModule::ColorToHex(MiscModule::ColorFromHex(std::string(text)));
        badValue(shown + " takes a colour as #RRGGBB, not " + quoted);
    case MemberType::NullableColor:
        // Null means the series has no colour of its own. A given colour is stored as a number
        // here, unlike the Color case, and addChanged turns it back into text.
        if (text.empty() || EqualsNoCase(text, "none") || EqualsNoCase(text, "null")) return StyleValue();
        if (isColorText(text)) return MiscModule::ColorFromHex(std::string(text));
        badValue(shown + " takes a colour as #RRGGBB, or none for the palette's, not " + quoted);
    }
    // Reached only for a type the switch does not list, as each case above returns or throws.
    return std::string(text);
}

// Used in error messages only. Keep it in step with the branches of SetStyleMember, which decide
// what is really accepted.
const char* const Objects =
    "xAxis., yAxis., yAxis2., xAxis.labelFormat., inputValueFormat., inputLabelFormat., tableFormat., series[N]., "
    "zExtent., Font., rowHeight[N], colWidth[N]";

std::string memberNames(const StyleObject& object) {
    std::vector<std::string> names;
    for (const MemberSpec& spec : object.members()) names.push_back(spec.name);
    return JoinTexts(names);
}

// Returns a reference into the object's own member table. The objectPath is empty for the styles
// object and otherwise ends with a dot, which the message cuts off: "yAxis." becomes "yAxis has
// ...".
const MemberSpec& memberOf(const StyleObject& object, std::string_view name, const std::string& objectPath) {
    for (const MemberSpec& spec : object.members())
        if (EqualsNoCase(spec.name, name)) return spec;
    std::string known = objectPath.empty()
                            ? "the styles have " + memberNames(object) + ", and the objects " + Objects
                            : objectPath.substr(0, objectPath.size() - 1) + " has " + memberNames(object);
    noMember("\"" + objectPath + std::string(name) + "\" is no style member; " + known);
}

void setMember(StyleObject& object, std::string_view name, std::string_view text, const std::string& objectPath,
               const ChoicesOf& extra) {
    // From here on the table's spelling is used, not the caller's, for choices, messages and
    // storing.
    const MemberSpec& spec = memberOf(object, name, objectPath);
    StyleChoices choices = engineChoices(spec.name);
    // Calling an empty std::function throws, so `extra` is tested first. It is not asked about
    // members that have engine choices.
    if (choices.empty() && extra) choices = extra(spec.name);
    // The value is parsed before set is called, so a refused text leaves the member as it was.
    object.set(spec.name, parseValue(spec, text, objectPath + spec.name, choices));
}

// "series[12]" gives "series" and 12; a name without brackets gives no index.
struct Step {
    std::string name;
    std::optional<int> index;
};

Step stepOf(std::string_view segment, std::string_view path) {
    size_t open = segment.find('[');
    if (open == std::string_view::npos) return {std::string(segment), std::nullopt};
    std::string_view digits = segment.substr(open + 1);
    // Catches "series[", where nothing follows the bracket, and "series[2]x", where something
    // follows the closing one.
    if (digits.empty() || digits.back() != ']') noMember("\"" + std::string(path) + "\": an index is written [N]");
    digits.remove_suffix(1);
    // For "rowHeight[3]" the bracket is at 9, the rest is "3]", and without its last character it
    // reads as 3. The upper limit holds for each kind of index; series have a further one in
    // SetStyleMember.
    auto index = wholeNumber(digits, 0, ChartStyles::MaxSizedIndex);
    if (!index) noMember("\"" + std::string(path) + "\": the index must be a whole number from 0");
    return {std::string(segment.substr(0, open)), *index};
}

// Gives at least one segment, and keeps empty ones: an empty path gives one empty name, and "a..b"
// gives three segments with an empty one in the middle.
std::vector<std::string> segmentsOf(std::string_view path) {
    std::vector<std::string> segments;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        segments.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return segments;
        start = dot + 1;
    }
}

void setSize(ChartStyles& styles, const Step& step, std::string_view text, const std::string& path) {
    // The limits make the casts to int16_t below lossless. The caller must have checked that the
    // step has an index and is named rowHeight or colWidth, since any other name would be taken as
    // colWidth.
    auto size = wholeNumber(text, -1, std::numeric_limits<int16_t>::max());
    if (!size) badValue(path + " takes a size in pixels from 0 to 32767, or -1 for the default, not \"" + std::string(text) + "\"");
    if (EqualsNoCase(step.name, "rowHeight"))
        styles.rowHeight(*step.index, static_cast<int16_t>(*size));
    else
        styles.colWidth(*step.index, static_cast<int16_t>(*size));
}

} // namespace

void SetStyleMember(ChartStyles& styles, std::string_view path, std::string_view value, const ChoicesOf& extra) {
    std::vector<std::string> segments = segmentsOf(path);
    // Three segments are the deepest path there is: an axis, its labelFormat and a member of that.
    if (segments.empty() || segments.size() > 3) noMember("\"" + std::string(path) + "\" is no style member");
    std::vector<Step> steps;
    // All segments are read before an object is chosen, so a badly written index is reported ahead
    // of an unknown name.
    for (const std::string& segment : segments) steps.push_back(stepOf(segment, path));
    const Step& head = steps.front();
    std::string prefix = head.name + (head.index ? "[" + std::to_string(*head.index) + "]" : "") + ".";

    // Only rowHeight, colWidth and series take an index on the first step. With another name, as
    // in "yAxis[1].Title", no branch returns and the error at the end is thrown.
    if (head.index) {
        if (steps.size() == 1 && (EqualsNoCase(head.name, "rowHeight") || EqualsNoCase(head.name, "colWidth")))
            return setSize(styles, head, value, std::string(path));
        if (steps.size() == 2 && EqualsNoCase(head.name, "series") && !steps[1].index) {
            // Tested before getStyleAt, so that an index past the limit never reaches it.
            if (*head.index >= ChartStyles::MaxSeries)
                noMember("\"" + std::string(path) + "\": at most " + std::to_string(ChartStyles::MaxSeries) + " series");
            return setMember(*styles.getStyleAt(*head.index), steps[1].name, value, "series[" + std::to_string(*head.index) + "].", extra);
        }
    } else if (steps.size() == 1) {
        // The empty object path makes memberOf list the objects as well as the members when the
        // name is unknown.
        return setMember(styles, head.name, value, "", extra);
    } else if (auto axis = styles.axisNamed(head.name); axis && steps.size() == 2 && !steps[1].index) {
        return setMember(*axis, steps[1].name, value, prefix, extra);
    } else if (axis && steps.size() == 3 && EqualsNoCase(steps[1].name, "labelFormat") && !steps[1].index && !steps[2].index) {
        // `axis`, declared in the condition of an earlier branch, is still in scope in the later
        // ones.
        return setMember(*axis->labelFormat(), steps[2].name, value, prefix + "labelFormat.", extra);
    } else if (auto format = styles.formatNamed(head.name); format && steps.size() == 2 && !steps[1].index) {
        return setMember(*format, steps[1].name, value, prefix, extra);
    } else if (EqualsNoCase(head.name, "zExtent") && steps.size() == 2 && !steps[1].index) {
        return setMember(*styles.zExtent(), steps[1].name, value, "zExtent.", extra);
    } else if (EqualsNoCase(head.name, "Font") && steps.size() == 2 && !steps[1].index) {
        return setMember(*styles.Font(), steps[1].name, value, "Font.", extra);
    }
    // Paths of a shape no branch takes end here, such as "xAxis.Title.x".
    noMember("\"" + std::string(path) + "\" is no style member; a member is a name of the styles (such as bIsRotated) "
             "or one of " + Objects + " followed by a member's name");
}

namespace {

void addChanged(std::vector<std::pair<std::string, std::string>>& out, const StyleObject& object, const std::string& prefix) {
    // members() and valueAt() share one index, so position i must mean the same member in both.
    const auto& members = object.members();
    for (size_t i = 0; i < members.size(); ++i) {
        const StyleValue& value = object.valueAt(i);
        // Equality covers the kind as well as the value: a whole 1 and a real 1.0 count as
        // different.
        if (value == members[i].initial) continue;
        // "none" is a text parseValue reads back as null for a nullable colour.
        std::string text = value.isNull()                                     ? std::string("none")
                           : members[i].type == MemberType::NullableColor ? MiscModule::ColorToHex(value.asLong())
                                                                               : WithReferences(value.asText());
        out.emplace_back(prefix + members[i].name, text);
    }
}

} // namespace

std::vector<std::pair<std::string, std::string>> ChangedStyleMembers(const ChartStyles& styles) {
    std::vector<std::pair<std::string, std::string>> out;
    addChanged(out, styles, "");
    for (const char* name : ChartStyles::AxisNames) {
        auto axis = styles.axisNamed(name);
        addChanged(out, *axis, std::string(name) + ".");
        addChanged(out, *axis->labelFormat(), std::string(name) + ".labelFormat.");
    }
    for (const char* name : ChartStyles::FormatNames) addChanged(out, *styles.formatNamed(name), std::string(name) + ".");
    // The position in this list is the index written in the path.
    const auto& series = styles.madeSeriesStyles();
    for (size_t i = 0; i < series.size(); ++i) addChanged(out, *series[i], "series[" + std::to_string(i) + "].");
    addChanged(out, *styles.zExtent(), "zExtent.");
    addChanged(out, *styles.Font(), "Font.");
    // Own sizes have no spec and no initial value, so each one held is listed without a
    // comparison.
    for (const auto& [row, height] : styles.rowHeights()) out.emplace_back("rowHeight[" + std::to_string(row) + "]", std::to_string(height));
    for (const auto& [col, width] : styles.colWidths()) out.emplace_back("colWidth[" + std::to_string(col) + "]", std::to_string(width));
    return out;
}

} // namespace pv::chart
