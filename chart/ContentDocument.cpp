/*
 * Turns chart data text into a ContentDocument and back. Parsing runs a one-shot reader whose
 * position only moves forward: it checks the root tag, takes the sections in whatever order they
 * come, and unescapes each label or value into its own string. The first fault stops the reading,
 * and its message and byte offset are kept for the caller. Writing goes the other way and escapes
 * every text, so the same parser can read the result.
 */
#include "chart/ContentDocument.h"

#include "base/Cp1252.h"
#include "base/TextUtil.h"

#include <array>

namespace pv::chart {

namespace {

const std::string EmptyText;

enum class Element { Xml, Rows, Cols, Data, Row, Col, Value, Unknown };

// Gives Unknown for any other name, the empty one included, so callers simply compare the result
// with the element they expect.
Element elementNamed(std::string_view name) {
    static const std::array<std::pair<const char*, Element>, 7> names{{{"xml", Element::Xml},
                                                                       {"rows", Element::Rows},
                                                                       {"cols", Element::Cols},
                                                                       {"data", Element::Data},
                                                                       {"row", Element::Row},
                                                                       {"col", Element::Col},
                                                                       {"value", Element::Value}}};
    for (const auto& [text, element] : names)
        if (EqualsNoCase(name, text)) return element;
    return Element::Unknown;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }
bool isBlank(std::string_view text) {
    for (char c : text)
        if (!isSpace(c)) return false;
    return true;
}

// Line breaks around a title are the layout of a typed document, not part of the title.
std::string_view trimLineBreaks(std::string_view text) {
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// The element each container holds.
Element childOf(Element parent) {
    switch (parent) {
    case Element::Rows: return Element::Row;
    case Element::Cols: return Element::Col;
    case Element::Data: return Element::Value;
    default: return Element::Unknown;
    }
}

struct Tag {
    enum Kind { Open, Empty, Close, ShortClose } kind;
    std::string_view name;
};

// Used for one read: the document is moved out at the end. An empty fault_ means that nothing has
// failed so far, which the callers of closes() rely on. The text is held as a view and has to stay
// alive while reading.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<ContentDocument> read(std::string* error) {
        if (!readDocument()) {
            if (error) *error = fault_ + " at byte " + std::to_string(faultAt_);
            return std::nullopt;
        }
        return std::move(document_);
    }

private:
    // Always false, so a caller can return it directly. The offset is where reading stands, which
    // for a bad name inside a tag is just past its ">", as readTag moves on before it checks the
    // name.
    bool fail(const std::string& why) {
        fault_ = why;
        faultAt_ = pos_;
        return false;
    }

    // The text up to the next "<" (or the end).
    std::string_view textRun() {
        size_t lt = text_.find('<', pos_);
        if (lt == std::string_view::npos) lt = text_.size();
        std::string_view run = text_.substr(pos_, lt - pos_);
        pos_ = lt;
        return run;
    }

    bool readTag(Tag& tag) {
        if (pos_ >= text_.size() || text_[pos_] != '<') return fail("expected a tag");
        size_t gt = text_.find('>', pos_);
        if (gt == std::string_view::npos) return fail("a tag is not closed with \">\"");
        std::string_view inside = text_.substr(pos_ + 1, gt - pos_ - 1);
        pos_ = gt + 1;
        tag.kind = Tag::Open;
        if (!inside.empty() && inside.front() == '/') {
            inside.remove_prefix(1);
            tag.kind = Tag::Close;
        } else if (!inside.empty() && inside.back() == '/') {
            inside.remove_suffix(1);
            tag.kind = Tag::Empty;
        }
        while (!inside.empty() && inside.back() == ' ') inside.remove_suffix(1);
        if (tag.kind == Tag::Close && inside.empty()) tag.kind = Tag::ShortClose;
        // Attributes, digits and leading blanks all fail here; only blanks before the ">" have
        // been dropped, so "<row >" passes and "< row>" does not.
        for (char c : inside)
            if (!isLetter(c)) return fail("a tag holds more than a name");
        if (inside.empty() && tag.kind != Tag::ShortClose) return fail("a tag without a name");
        tag.name = inside;
        return true;
    }

    // False means two things: the tag opens something, or it closes the wrong element and fault_
    // is now set. Callers therefore look at fault_ before they treat the tag as a child.
    bool closes(const Tag& tag, Element open) {
        if (tag.kind == Tag::ShortClose) return true;
        if (tag.kind == Tag::Close && elementNamed(tag.name) == open) return true;
        if (tag.kind == Tag::Close) return fail("\"</" + std::string(tag.name) + ">\" closes an element that is not open");
        return false;
    }

    // A row, col or value: its text runs to the first "</>" or "</name>" of its own name, whatever
    // "<" it holds before, because the spreadsheet import writes cell texts without escapes.
    bool readLeaf(Element element, std::string& into) {
        // In the text "a</b</>" the first "</" is followed by the name b and then "<", not ">", so
        // the search goes on two bytes later; the second has no name and closes the label, which
        // is "a</b".
        for (size_t at = text_.find("</", pos_); at != std::string_view::npos; at = text_.find("</", at + 2)) {
            size_t end = at + 2;
            while (end < text_.size() && isLetter(text_[end])) ++end;
            std::string_view name = text_.substr(at + 2, end - at - 2);
            while (end < text_.size() && text_[end] == ' ') ++end;
            if (end >= text_.size() || text_[end] != '>') continue;
            // A closing tag of another element, such as "</col>" in a row, counts as text.
            if (!name.empty() && elementNamed(name) != element) continue;
            into = UnescapeContentText(text_.substr(pos_, at - pos_));
            pos_ = end + 1;
            return true;
        }
        // pos_ has not moved, so the offset reported is the start of the unclosed text.
        return fail("a label or value is not closed");
    }

    bool readSection(Element section) {
        std::vector<std::string>& items = section == Element::Rows   ? document_.rowLabels
                                          : section == Element::Cols ? document_.colLabels
                                                                     : document_.values;
        std::string& title = section == Element::Rows   ? document_.rowTitle
                             : section == Element::Cols ? document_.colTitle
                                                        : document_.dataTitle;
        bool first = true;
        for (;;) {
            std::string_view run = textRun();
            // Only the run before the first child can be the title; a blank one leaves the title
            // empty. Line breaks are trimmed before unescaping, so only those typed as such are
            // removed.
            if (first && !isBlank(run)) title = UnescapeContentText(trimLineBreaks(run));
            if (!first && !isBlank(run)) return fail("text between the elements of a section");
            first = false;
            Tag tag{};
            if (!readTag(tag)) return false;
            if (closes(tag, section)) return true;
            if (!fault_.empty()) return false;
            if (elementNamed(tag.name) != childOf(section))
                return fail("\"<" + std::string(tag.name) + ">\" does not belong in this section");
            // Added before the kind is looked at, so "<value/>" still takes a place; without it
            // every later value would slip into the cell before its own.
            items.emplace_back();
            if (tag.kind == Tag::Empty) continue;
            if (!readLeaf(childOf(section), items.back())) return false;
        }
    }

    bool readDocument() {
        if (!isBlank(textRun())) return fail("text before the document");
        Tag root{};
        if (!readTag(root)) return false;
        if (root.kind != Tag::Open || elementNamed(root.name) != Element::Xml)
            return fail("the document does not start with <xml>");
        // One flag each for rows, cols and data: a section may come in any place but only once. An
        // empty tag such as "<cols/>" sets its flag too, leaving title and items empty.
        bool seen[3] = {false, false, false};
        for (;;) {
            if (!isBlank(textRun())) return fail("text between the sections");
            Tag tag{};
            if (!readTag(tag)) return false;
            if (closes(tag, Element::Xml)) break;
            if (!fault_.empty()) return false;
            Element section = elementNamed(tag.name);
            int index = section == Element::Rows ? 0 : section == Element::Cols ? 1 : section == Element::Data ? 2 : -1;
            if (index < 0) return fail("\"<" + std::string(tag.name) + ">\" is no section of the document");
            if (seen[index]) return fail("\"<" + std::string(tag.name) + ">\" appears twice");
            seen[index] = true;
            if (tag.kind == Tag::Empty) continue;
            if (!readSection(section)) return false;
        }
        if (!seen[0] || !seen[1] || !seen[2]) return fail("the document lacks its rows, cols or data");
        if (!isBlank(textRun()) || pos_ < text_.size()) return fail("text after the document");
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    ContentDocument document_;
    std::string fault_;
    size_t faultAt_ = 0;
};

} // namespace

int ContentDocument::colCount() const {
    if (!colLabels.empty()) return static_cast<int>(colLabels.size());
    if (rowLabels.empty()) return 0;
    // Rounded up, so a short last row does not cost a column: 5 values in 2 rows give (5 + 2 - 1)
    // / 2 = 3 columns.
    return static_cast<int>((values.size() + rowLabels.size() - 1) / rowLabels.size());
}

const std::string& ContentDocument::value(int row, int col) const {
    int cols = colCount();
    if (row < 0 || col < 0 || row >= rowCount() || col >= cols) return EmptyText;
    size_t index = static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col);
    // With those 5 values, row 1 and column 2 give index 1 * 3 + 2 = 5, which is inside the grid
    // but past the list, so the cell is empty.
    return index < values.size() ? values[index] : EmptyText;
}

std::string ContentDocument::colLabel(int col) const {
    if (col >= 0 && col < static_cast<int>(colLabels.size())) return colLabels[col];
    return {};
}

std::optional<ContentDocument> ParseContentDocument(std::string_view text, std::string* error) {
    return Reader(text).read(error);
}

bool IsValidContentDocument(std::string_view text) noexcept {
    // An exception leaving a noexcept function, such as a failed allocation, would end the
    // program, so all are caught and count as invalid.
    try {
        return ParseContentDocument(text).has_value();
    } catch (...) {
        return false;
    }
}

// The references are made after the escaping; the other way round, their own "&" would be written
// as "&amp;".
std::string EscapeContentText(std::string_view text) {
    // Carried characters (Cp1252.h) go back to the references they came from.
    return WithReferences(
        EscapeEach(text, {{'\'', "&apos;"}, {'"', "&quot;"}, {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\t', "&tab;"}}));
}

// One pass from left to right, and what it writes is not read again: "&amp;lt;" gives the text
// "&lt;", not "<".
std::string UnescapeContentText(std::string_view text) {
    static const std::array<std::pair<std::string_view, char>, 6> escapes{
        {{"&apos;", '\''}, {"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&tab;", '\t'}}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [escape, c] : escapes) {
                if (text.substr(i, escape.size()) == escape) {
                    out += c;
                    i += escape.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced && text[i] == '&') {
            // A character reference: the code page's byte, or the character carried.
            if (auto reference = ReferenceAt(text, i)) {
                if (reference->code < 0x20)
                    AppendCarried(out, reference->code);
                else
                    AppendCharacter(out, reference->code);
                i = reference->end - 1;
                replaced = true;
            }
        }
        if (!replaced) out += text[i];  // an "&" of no escape stands for itself
    }
    return out;
}

std::string WriteContentDocument(const ContentDocument& document) {
    // A text holding "</>" goes out as "&lt;/&gt;", so it cannot be taken for the tag that closes
    // it.
    auto section = [](std::string& out, const char* name, const char* item, const std::string& title,
                      const std::vector<std::string>& items) {
        out += '<';
        out += name;
        out += '>';
        out += EscapeContentText(title);
        for (const std::string& text : items) {
            if (text.empty()) {
                out += std::string("<") + item + "/>";
            } else {
                out += std::string("<") + item + ">" + EscapeContentText(text) + "</>";
            }
        }
        out += "</>";
    };
    std::string out = "<xml>";
    // All three sections are written even when they are empty, because the parser refuses a
    // document that lacks one.
    section(out, "rows", "row", document.rowTitle, document.rowLabels);
    section(out, "cols", "col", document.colTitle, document.colLabels);
    section(out, "data", "value", document.dataTitle, document.values);
    return out + "</>";
}

} // namespace pv::chart
