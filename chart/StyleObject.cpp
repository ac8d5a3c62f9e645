/*
 * Keeps the members of a style object as a list of values that runs parallel to its schema, so a
 * name is resolved to a position once and used for both. Writes pass through a conversion to the
 * member's type, whether they come from a caller or from a style document. The two paths differ on
 * bad input: set throws, while readAttribute keeps the old value. The escaping helpers at the end
 * carry text values into and out of the document.
 */
#include "chart/StyleObject.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "base/TextUtil.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace pv::chart {

// The schema is held by reference, so it must outlive the object and keep its order.
StyleObject::StyleObject(const std::vector<MemberSpec>& schema, std::shared_ptr<StyleRevision> revision)
    : schema_(schema), revision_(std::move(revision)) {
    resetAll();
}

int StyleObject::indexOf(std::string_view name) const {
    for (size_t i = 0; i < schema_.size(); ++i)
        if (EqualsNoCase(schema_[i].name, name)) return static_cast<int>(i);
    return -1;
}

bool StyleObject::has(std::string_view name) const { return indexOf(name) >= 0; }

StyleValue StyleObject::get(std::string_view name) const {
    int i = indexOf(name);
    if (i < 0)
        throw DtcError(438, "Object doesn't support this property or method: " + std::string(name), "ChartStyles");
    return values_[i];
}

StyleValue StyleObject::convert(const MemberSpec& spec, const StyleValue& value) const {
    switch (spec.type) {
    case MemberType::Bool: return value.asBool();
    case MemberType::Int16: {
        // Read as a long first, so that 40000 is reported as an overflow rather than wrapped into
        // a negative number.
        int32_t n = value.asLong();
        if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
            throw DtcError(ErrOverflow, std::string("Overflow: ") + spec.name + " takes -32768 to 32767", "ChartStyles");
        return n;
    }
    case MemberType::Long: return value.asLong();
    case MemberType::Double: return value.asDouble();
    case MemberType::Text: return value.asText();
    // The round trip through a colour number stores one uniform spelling of the colour text.
    case MemberType::Color: return MiscModule::ColorToHex(MiscModule::ColorFromHex(value.asText()));
    case MemberType::NullableColor: return value.isNull() ? StyleValue() : StyleValue(value.asLong());
    }
    return value;
}

void StyleObject::set(std::string_view name, const StyleValue& value) {
    int i = indexOf(name);
    if (i < 0)
        throw DtcError(438, "Object doesn't support this property or method: " + std::string(name), "ChartStyles");
    // Conversion comes before the assignment and the count, so a value that throws leaves both the
    // member and the revision as they were.
    values_[i] = convert(schema_[i], value);
    touch();
}

void StyleObject::resetAll() {
    values_.clear();
    // One value per schema entry, in schema order, which the shared positions rely on. The
    // revision is not counted up here.
    for (const MemberSpec& spec : schema_) values_.push_back(spec.initial);
}

std::string StyleObject::changedAttributes() const {
    std::string out;
    for (size_t i = 0; i < schema_.size(); ++i) {
        if (values_[i] == schema_[i].initial) continue;
        out += ' ';
        out += schema_[i].name;
        out += "=\"";
        // Null is written as the bare word, which readAttribute turns back into null for a
        // NullableColor member.
        out += values_[i].isNull() ? std::string("null") : EscapeAttribute(values_[i].asText());
        out += '"';
    }
    return out;
}

void StyleObject::readAttribute(std::string_view name, const std::string& text) {
    int i = indexOf(name);
    if (i < 0) return;
    try {
        const MemberSpec& spec = schema_[i];
        // Only exactly "true" reads as true; any other text makes a Bool member false instead of
        // keeping its value. Reading does not count as a change.
        if (spec.type == MemberType::NullableColor && text == "null")
            values_[i] = StyleValue();
        else
            values_[i] = convert(spec, spec.type == MemberType::Bool ? StyleValue(text == "true") : StyleValue(text));
    } catch (const DtcError&) {
        // A value the member cannot hold keeps what it had.
    }
}

std::string EscapeAttribute(std::string_view text) {
    // Carried characters (base/Cp1252.h) go out as the numeric references they came from.
    return WithReferences(EscapeEach(text, {{'&', "&amp;"}, {'"', "&quot;"}, {'<', "&lt;"}, {'>', "&gt;"},
                                            {'\r', "&#13;"}, {'\n', "&#10;"}, {'\t', "&#9;"}}));
}

std::string UnescapeAttribute(std::string_view text) {
    static const std::pair<std::string_view, char> named[] = {{"&quot;", '"'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
    std::string out;
    // A single pass that never rereads its output: "&amp;lt;" becomes "&lt;" and not '<'. An '&'
    // that starts nothing known is copied as it is.
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '&') {
            if (auto reference = ReferenceAt(text, at)) {
                AppendCharacter(out, reference->code);
                at = reference->end;
                continue;
            }
            auto entity = std::find_if(std::begin(named), std::end(named),
                                       [&](const auto& e) { return text.substr(at, e.first.size()) == e.first; });
            if (entity != std::end(named)) {
                out += entity->second;
                at += entity->first.size();
                continue;
            }
        }
        out += text[at++];
    }
    return out;
}

} // namespace pv::chart
