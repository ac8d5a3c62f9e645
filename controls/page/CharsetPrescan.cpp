// The HTML standard's prescan of a byte stream for its encoding, which browsers run on the first
// bytes of a page that comes without a set from its server (as pages opened from files do).

#include "controls/page/PageCharset.h"

#include "base/TextUtil.h"

#include <optional>
#include <set>

namespace pv::page {

namespace {

// Also limits where DeclaringCharset looks for a place to insert its tag.
constexpr size_t PrescanLength = 1024;

bool isSpace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Attribute {
    std::string name, value;  // lower case
    size_t valueBegin = 0;    // where the value's first character stands in the page
};

struct Label {
    std::string text;
    size_t begin = 0;
};

// All methods move one shared cursor, pos_. The helpers leave it on the last character they dealt
// with or on the tag's ">", because the loop in run steps one further after each round.
class Prescan {
public:
    explicit Prescan(std::string_view page) : bytes_(page.substr(0, PrescanLength)) {}

    std::optional<CharsetDeclaration> run();

private:
    // The remaining length is unsigned, so this relies on pos_ not being past the end; run checks
    // more() first.
    bool at(std::string_view word) const {
        return bytes_.size() - pos_ >= word.size() && EqualsNoCase(bytes_.substr(pos_, word.size()), word);
    }
    bool more() const { return pos_ < bytes_.size(); }
    char byte() const { return bytes_[pos_]; }
    void skipTo(std::string_view end, size_t from) {
        // Without a match the cursor goes to the end of the bytes, which ends the scan.
        size_t found = bytes_.find(end, from);
        pos_ = found == std::string_view::npos ? bytes_.size() : found + end.size() - 1;
    }
    // The standard's "get an attribute"; nothing at the tag's end or the bytes' end.
    std::optional<Attribute> attribute();
    std::optional<CharsetDeclaration> meta();

    std::string_view bytes_;
    size_t pos_ = 0;
    bool ended_ = false;  // the bytes ran out inside a tag: the prescan gives up
};

std::optional<Attribute> Prescan::attribute() {
    while (more() && (isSpace(byte()) || byte() == '/')) ++pos_;
    if (!more()) return ended_ = true, std::nullopt;
    if (byte() == '>') return std::nullopt;
    Attribute attribute;
    for (;; ++pos_) {
        if (!more()) return ended_ = true, std::nullopt;
        char c = byte();
        // An "=" before any name character does not end the name but becomes its first character.
        if (c == '=' && !attribute.name.empty()) break;
        if (isSpace(c)) {
            while (more() && isSpace(byte())) ++pos_;
            if (!more()) return ended_ = true, std::nullopt;
            // Blanks followed by something other than "=" mean an attribute without a value; the
            // cursor already stands on what comes next.
            if (byte() != '=') return attribute;
            break;
        }
        // The "/" or ">" is not consumed: the next call skips the slash, or sees the ">" and
        // reports the end of the tag.
        if (c == '/' || c == '>') return attribute;
        attribute.name += AsciiLower(c);
    }
    ++pos_;  // past "="
    while (more() && isSpace(byte())) ++pos_;
    if (!more()) return ended_ = true, std::nullopt;
    char quote = byte();
    if (quote == '"' || quote == '\'') {
        attribute.valueBegin = ++pos_;
        for (; more(); ++pos_) {
            if (byte() == quote) {
                // Steps past the closing quote, or the next call would take it for the start of a
                // name.
                ++pos_;
                return attribute;
            }
            attribute.value += AsciiLower(byte());
        }
        return ended_ = true, std::nullopt;
    }
    if (quote == '>') return attribute;
    attribute.valueBegin = pos_;
    for (; more(); ++pos_) {
        // A "/" does not end an unquoted value, so "text/html" stays whole.
        if (isSpace(byte()) || byte() == '>') return attribute;
        attribute.value += AsciiLower(byte());
    }
    return ended_ = true, std::nullopt;
}

// The standard's "extracting a character encoding from a meta element": the label after
// "charset=" in a content attribute.
std::optional<Label> charsetInContent(const std::string& content) {
    size_t pos = 0;
    for (;;) {
        size_t found = content.find("charset", pos);
        if (found == std::string::npos) return std::nullopt;
        pos = found + 7;
        while (pos < content.size() && isSpace(content[pos])) ++pos;
        // A "charset" without "=" after it is passed over and the search goes on, so "charset
        // charset=utf-8" yields the second one's label.
        if (pos < content.size() && content[pos] == '=') break;
    }
    ++pos;
    while (pos < content.size() && isSpace(content[pos])) ++pos;
    if (pos >= content.size()) return std::nullopt;
    char quote = content[pos];
    if (quote == '"' || quote == '\'') {
        size_t close = content.find(quote, pos + 1);
        if (close == std::string::npos) return std::nullopt;
        // The offset counts from the start of the content value, not of the page; meta adds
        // valueBegin to it.
        return Label{content.substr(pos + 1, close - pos - 1), pos + 1};
    }
    size_t end = pos;
    while (end < content.size() && !isSpace(content[end]) && content[end] != ';') ++end;
    return Label{content.substr(pos, end - pos), pos};
}

std::optional<CharsetDeclaration> Prescan::meta() {
    std::set<std::string> seen;
    bool gotPragma = false;
    std::optional<bool> needPragma;
    std::optional<std::string> charset;
    CharsetDeclaration found;
    found.by = CharsetDeclaration::By::Meta;
    while (auto attribute = this->attribute()) {
        // The first attribute of a name counts; later duplicates are ignored.
        if (!seen.insert(attribute->name).second) continue;
        if (attribute->name == "http-equiv" && attribute->value == "content-type") gotPragma = true;
        if (attribute->name == "content" && !charset) {
            if (auto label = charsetInContent(attribute->value)) {
                // An unknown label is stored as an empty string rather than left unset, so a later
                // content attribute cannot take its place.
                charset = CharsetForLabel(label->text).value_or("");
                needPragma = true;
                // Lower-casing keeps the length, so offsets in the value hold in the page too. In
                // "text/html; charset=utf-8" the label starts at 19; with the value at 40, it
                // spans 59 to 64.
                found.labelBegin = attribute->valueBegin + label->begin;
                found.labelEnd = found.labelBegin + label->text.size();
            }
        } else if (attribute->name == "charset") {
            charset = CharsetForLabel(attribute->value).value_or("");
            needPragma = false;
            found.labelBegin = attribute->valueBegin;
            found.labelEnd = attribute->valueBegin + attribute->value.size();
        }
    }
    if (!needPragma || (*needPragma && !gotPragma) || !charset || charset->empty()) return std::nullopt;
    // A page that says it is UTF-16 while its bytes show ASCII markup is UTF-8.
    found.charset = charset->starts_with("UTF-16") ? Utf8Charset : *charset;
    return found;
}

std::optional<CharsetDeclaration> Prescan::run() {
    for (; more() && !ended_; ++pos_) {
        if (at("<!--")) {
            // Searching from the second character after "<" lets the opening dashes serve as the
            // closing ones, so "<!-->" is a complete comment.
            skipTo("-->", pos_ + 2);
        } else if (at("<meta") && pos_ + 5 < bytes_.size() && (isSpace(bytes_[pos_ + 5]) || bytes_[pos_ + 5] == '/')) {
            // Puts the cursor on the blank or slash after the name. Requiring that character keeps
            // a longer name such as "<metadata" out of this branch.
            pos_ += 5;
            if (auto found = meta()) return found;
        } else if ((at("<") && pos_ + 1 < bytes_.size() && isLetter(bytes_[pos_ + 1])) ||
                   (at("</") && pos_ + 2 < bytes_.size() && isLetter(bytes_[pos_ + 2]))) {
            while (more() && !isSpace(byte()) && byte() != '>') ++pos_;
            // Attributes of other tags are read and dropped so that a "<meta" inside a quoted
            // value is not taken for a tag.
            while (attribute()) {
            }
        } else if (at("<!") || at("</") || at("<?")) {
            skipTo(">", pos_);
        }
    }
    return std::nullopt;
}

} // namespace

CharsetDeclaration DeclaredCharset(std::string_view page) {
    CharsetDeclaration declaration;
    // A byte order mark is tested first and so wins over any meta element.
    if (page.starts_with("\xEF\xBB\xBF")) declaration.charset = Utf8Charset;
    else if (page.starts_with("\xFE\xFF")) declaration.charset = "UTF-16BE";
    else if (page.starts_with("\xFF\xFE")) declaration.charset = "UTF-16LE";
    else if (auto found = Prescan(page).run()) return *found;
    else return declaration;
    declaration.by = CharsetDeclaration::By::ByteOrderMark;
    return declaration;
}

std::string DeclaringCharset(std::string_view page, const std::string& charset) {
    std::string label = AsciiLower(charset);
    CharsetDeclaration declared = DeclaredCharset(page);
    std::string text(page);
    if (declared.by == CharsetDeclaration::By::Meta)
        return text.replace(declared.labelBegin, declared.labelEnd - declared.labelBegin, label);
    std::string lower = AsciiLower(page.substr(0, PrescanLength));
    size_t at = 0;
    size_t head = lower.find("<head");
    // The character after "<head" is checked so that "<header" does not match.
    if (head != std::string::npos && (head + 5 == lower.size() || isSpace(lower[head + 5]) || lower[head + 5] == '>')) {
        at = lower.find('>', head);
        // When the tag does not close within the prescanned bytes, the meta element goes to the
        // very start of the page.
        at = at == std::string::npos ? 0 : at + 1;
    } else if (lower.starts_with("<!doctype")) {
        // The tag goes behind the doctype, since markup before it would put browsers into quirks
        // mode.
        at = lower.find('>');
        at = at == std::string::npos ? 0 : at + 1;
    }
    std::string meta = "<meta charset=\"" + label + "\">";
    // On a line of its own when the tag before it ends one.
    if (at > 0 && at < text.size() && text[at] == '\n') meta = "\n" + meta;
    return text.insert(at, meta);
}

} // namespace pv::page
