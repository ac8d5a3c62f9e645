#pragma once
// An object of the chart's style model whose members are reached by name, as the property pages
// reach them: each member has a type and an initial value, and every write is converted to the
// member's type. Names compare without regard to case.

#include "chart/StyleValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv::chart {

enum class MemberType {
    Bool,
    Int16,
    Long,
    Double,
    Text,
    Color,          // colour text "#RRGGBB"; anything else is a type mismatch
    NullableColor,  // a colour number, or null for "no colour of its own"
};

struct MemberSpec {
    const char* name;
    MemberType type;
    StyleValue initial;
};

// Counts the changes of one engine's styles, so that the engine knows when to write its style
// document anew.
struct StyleRevision {
    unsigned long value = 0;
};

class StyleObject {
public:
    StyleObject(const std::vector<MemberSpec>& schema, std::shared_ptr<StyleRevision> revision);
    virtual ~StyleObject() = default;

    bool has(std::string_view name) const;
    // Unknown names fail as a call of a missing member does.
    StyleValue get(std::string_view name) const;
    void set(std::string_view name, const StyleValue& value);

    bool boolean(std::string_view name) const { return get(name).asBool(); }
    int32_t number(std::string_view name) const { return get(name).asLong(); }
    double real(std::string_view name) const { return get(name).asDouble(); }
    std::string text(std::string_view name) const { return get(name).asText(); }

    // The members in schema order, and their values by position, for walking every member.
    const std::vector<MemberSpec>& members() const { return schema_; }
    const StyleValue& valueAt(size_t index) const { return values_.at(index); }

    // NAME="value" for every member that differs from its initial value, in schema order.
    std::string changedAttributes() const;
    // Takes a value read from a style document; unknown names and unusable values are passed over.
    void readAttribute(std::string_view name, const std::string& text);
    void resetAll();

protected:
    void touch() { ++revision_->value; }
    const std::shared_ptr<StyleRevision>& revisionHandle() const { return revision_; }

private:
    int indexOf(std::string_view name) const;
    StyleValue convert(const MemberSpec& spec, const StyleValue& value) const;

    const std::vector<MemberSpec>& schema_;
    std::vector<StyleValue> values_;
    std::shared_ptr<StyleRevision> revision_;
};

// Escapes a text for a double-quoted attribute of the style document, and back.
std::string EscapeAttribute(std::string_view text);
std::string UnescapeAttribute(std::string_view text);

} // namespace pv::chart
