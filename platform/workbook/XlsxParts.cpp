/*
 * Turns the XML of a spreadsheet package into a sheet list, shared strings, date flags and cell
 * values. ReadWorkbookParts follows the package relationships to the workbook, then the workbook's
 * own relationships to its strings and styles. ReadSheetCells needs that result, because cells
 * store only indexes into the strings and styles. Elements are matched by local name, and a lookup
 * that finds nothing gives a null node with empty text, so optional XML needs no checks. Missing
 * required parts, damaged XML and dangling references end in a PartError.
 */
#include "platform/workbook/XlsxParts.h"

#include "base/Cp1252.h"
#include "platform/workbook/CellText.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

namespace pv::workbook {

namespace {

// The last cell of this grid is XFD1048576. ParseCellName also relies on these limits to stop
// before its int arithmetic can overflow.
constexpr int MaxRows = 1048576, MaxColumns = 16384;

// Producers may put the spreadsheet elements in a prefixed namespace ("x:sheetData").
const char* LocalName(const pugi::xml_node& node) {
    // The result points into the document's own text, so it is good only while the document lives.
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Gives the first match among the direct children, or a null node. Calls can be nested, because a
// null node has no children either.
pugi::xml_node Child(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node child : node.children())
        if (std::strcmp(LocalName(child), name) == 0) return child;
    return {};
}

template <typename Visit> void EachChild(const pugi::xml_node& node, const char* name, Visit visit) {
    for (pugi::xml_node child : node.children())
        if (std::strcmp(LocalName(child), name) == 0) visit(child);
}

// Matches the local name too, so "id" finds r:id but not sheetId.
pugi::xml_attribute Attribute(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        const char* full = attribute.name();
        const char* colon = std::strrchr(full, ':');
        if (std::strcmp(colon ? colon + 1 : full, name) == 0) return attribute;
    }
    return {};
}

// An absent optional part gives an empty document, in which lookups find nothing. Damaged XML
// throws even when the part is optional.
pugi::xml_document Parse(const PartReader& read, const std::string& part, bool required) {
    pugi::xml_document document;
    std::optional<std::string> bytes = read(part);
    if (!bytes) {
        if (required) throw PartError("its part " + part + " is missing");
        return document;
    }
    // load_buffer copies the bytes, so the document may outlive them.
    pugi::xml_parse_result result = document.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) throw PartError("its part " + part + " is damaged XML (" + result.description() + ")");
    return document;
}

// A relationship target, relative to the folder of the part that names it.
std::string ResolveTarget(const std::string& source, const std::string& target) {
    std::vector<std::string> segments;
    std::string path = target;
    // A leading slash means the package root, so the source's folder is left out. From
    // "xl/workbook.xml", "/xl/styles.xml" gives "xl/styles.xml" and "worksheets/sheet1.xml" gives
    // "xl/worksheets/sheet1.xml".
    if (!path.empty() && path[0] == '/') {
        path.erase(0, 1);
    } else {
        std::size_t slash = source.rfind('/');
        path = (slash == std::string::npos ? std::string() : source.substr(0, slash + 1)) + path;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." above the root is dropped, so the name cannot climb out of the package.
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        // After the last segment this is path.size() + 1, which ends the loop.
        start = end + 1;
    }
    std::string joined;
    for (const auto& segment : segments) joined += (joined.empty() ? "" : "/") + segment;
    return joined;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(const std::string& part) {
    std::size_t slash = part.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    return folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// The type is only the last segment of the type URI, and the target is already resolved to a part
// name without a leading slash.
struct Relationship {
    std::string id, type, target;
};

// An empty source stands for the package itself.
std::vector<Relationship> ReadRelationships(const PartReader& read, const std::string& source) {
    std::string relsPart = source.empty() ? "_rels/.rels" : RelationshipsOf(source);
    // Optional, because a part that refers to nothing needs no relationships part.
    pugi::xml_document document = Parse(read, relsPart, false);
    std::vector<Relationship> relationships;
    EachChild(Child(document, "Relationships"), "Relationship", [&](const pugi::xml_node& node) {
        std::string type = Attribute(node, "Type").value();
        // The URI before the last slash differs between the transitional and strict forms of the
        // format, so only the ending, such as "styles", is compared.
        std::size_t slash = type.rfind('/');
        relationships.push_back({Attribute(node, "Id").value(), slash == std::string::npos ? type : type.substr(slash + 1),
                                 ResolveTarget(source, Attribute(node, "Target").value())});
    });
    return relationships;
}

// OOXML writes characters XML cannot carry as _xHHHH_.
std::string DecodeEscapes(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned code = 0;
        // from_chars has to stop exactly at the closing underscore, so four hex digits are
        // required and "_x00G1_" stays as it is.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
            std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16).ptr == text.data() + i + 6) {
            chart::AppendUtf8(out, code);
            // Together with the loop's own step this passes the whole escape, so decoded text is
            // not scanned again: "_x005F_x000D_" becomes the literal "_x000D_".
            i += 6;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The text of a string item: its <t>, or the <t> of each run; phonetic hints are left out.
std::string StringItemText(const pugi::xml_node& item) {
    std::string text = Child(item, "t").text().get();
    EachChild(item, "r", [&](const pugi::xml_node& run) { text += Child(run, "t").text().get(); });
    // Escapes are decoded before the conversion, because AppendUtf8 adds UTF-8 that still has to
    // be converted.
    return chart::Utf8ToCp1252(DecodeEscapes(text), true);
}

std::vector<std::string> ReadSharedStrings(const PartReader& read, const std::string& part) {
    std::vector<std::string> strings;
    // An empty name means the workbook lists no such part; one it does list must exist.
    if (part.empty()) return strings;
    pugi::xml_document document = Parse(read, part, true);
    // Empty items are added too, since cells refer to strings by position.
    EachChild(Child(document, "sst"), "si", [&](const pugi::xml_node& item) { strings.push_back(StringItemText(item)); });
    return strings;
}

int ToInt(const char* text, int fallback) {
    int value = fallback;
    const char* end = text + std::strlen(text);
    // The whole text must be a number, so "12a" gives the fallback. Empty or overflowing digits
    // pass this test, but from_chars leaves value untouched then, so the fallback still comes out.
    if (std::from_chars(text, end, value).ptr != end) return fallback;
    return value;
}

std::vector<bool> ReadDateStyles(const PartReader& read, const std::string& part) {
    std::vector<bool> dates;
    if (part.empty()) return dates;
    pugi::xml_document document = Parse(read, part, true);
    pugi::xml_node sheet = Child(document, "styleSheet");
    // Custom codes are collected first, because the styles below refer to them by id.
    std::unordered_map<int, std::string> codes;
    EachChild(Child(sheet, "numFmts"), "numFmt", [&](const pugi::xml_node& format) {
        codes[ToInt(Attribute(format, "numFmtId").value(), -1)] = Attribute(format, "formatCode").value();
    });
    EachChild(Child(sheet, "cellXfs"), "xf", [&](const pugi::xml_node& style) {
        int id = ToInt(Attribute(style, "numFmtId").value(), 0);
        // Built-in formats usually have no entry here; they are then judged by their id alone.
        auto code = codes.find(id);
        dates.push_back(IsDateFormat(id, code == codes.end() ? std::string() : code->second));
    });
    return dates;
}

// "B12" → row 12, column 2; false when it is no cell reference.
bool ParseCellName(const char* text, int& row, int& column) {
    int c = 0, r = 0, letters = 0, digits = 0;
    for (; *text >= 'A' && *text <= 'Z'; ++text, ++letters) {
        // Letters count in base 26 with A as 1 and no zero: "AB" is 1 * 26 + 2 = 28.
        c = c * 26 + (*text - 'A' + 1);
        if (c > MaxColumns) return false;
    }
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
        r = r * 10 + (*text - '0');
        if (r > MaxRows) return false;
    }
    // Lower-case letters, "$" signs and row 0 are refused. The outputs are set only on success.
    if (*text || !letters || !digits || r < 1) return false;
    row = r;
    column = c;
    return true;
}

// An ISO date and time as the file stores it ("2024-03-31T12:00:00Z") in the cells' date form.
std::string IsoDateText(const std::string& iso) {
    bool hasDate = iso.size() >= 10 && iso[4] == '-' && iso[7] == '-';
    if (!hasDate) return iso.substr(0, 8);  // a time alone ("12:00:00")
    // Ten characters of date, a separator and eight of time make 19. A fraction or zone after the
    // seconds is dropped, and midnight shows as the date alone.
    std::string date = iso.substr(0, 10), time = iso.size() >= 19 ? iso.substr(11, 8) : std::string();
    return time.empty() || time == "00:00:00" ? date : date + " " + time;
}

CellValue ReadCell(const pugi::xml_node& cell, const WorkbookParts& book, const std::string& where) {
    std::string type = Attribute(cell, "t").value();
    std::string value = Child(cell, "v").text().get();
    if (type == "s") {
        // The fallback of -1 sends an index that is no number into the error below.
        int index = ToInt(value.c_str(), -1);
        if (index < 0 || static_cast<std::size_t>(index) >= book.sharedStrings.size())
            throw PartError("cell " + where + " refers to shared string " + value + ", which does not exist");
        return {CellValue::Value, book.sharedStrings[static_cast<std::size_t>(index)]};
    }
    if (type == "inlineStr") return {CellValue::Value, StringItemText(Child(cell, "is"))};
    if (type == "str") return {CellValue::Value, chart::Utf8ToCp1252(DecodeEscapes(value), true)};
    if (type == "b") return {CellValue::Value, value == "1" || value == "true" ? "True" : "False"};
    if (type == "e") return {CellValue::Error, chart::Utf8ToCp1252(value)};
    if (type == "d") return {CellValue::Value, IsoDateText(value)};
    double number = 0;
    const char* begin = value.c_str();
    const char* end = begin + value.size();
    // Without this check an empty value would pass the next test, as from_chars stops at end at
    // once, and the cell would show 0.
    if (value.empty()) return {CellValue::Value, ""};
    if (std::from_chars(begin, end, number).ptr != end) return {CellValue::Value, chart::Utf8ToCp1252(value)};
    int style = ToInt(Attribute(cell, "s").value(), 0);
    // Serial 0 of the 1904 date system is serial 1462 of the 1900 system, hence the shift. When
    // DateText gives nothing, the plain number is shown.
    if (style >= 0 && static_cast<std::size_t>(style) < book.dateStyles.size() && book.dateStyles[static_cast<std::size_t>(style)])
        if (auto date = DateText(number + (book.date1904 ? 1462 : 0))) return {CellValue::Value, *date};
    return {CellValue::Value, NumberText(number)};
}

} // namespace

bool IsDateFormat(int id, const std::string& code) {
    // These ids decide alone, whatever the code says.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58)) return true;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == ';') break;  // the first section decides
        if (c == '"') {
            std::size_t close = code.find('"', i + 1);
            // An unclosed quote makes the rest literal, so no date field can follow.
            if (close == std::string::npos) break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is literal
        } else if (c == '[') {
            std::size_t close = code.find(']', i + 1);
            if (close == std::string::npos) break;
            std::string inside = code.substr(i + 1, close - i - 1);
            // [h], [mm], [ss]: elapsed time; anything else (colours, conditions, locales) is not a field
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string::npos) return true;
            // Skips the bracket, so the "d" in "[Red]0" does not count as a day field.
            i = close;
        } else if (std::strchr("dDmMyYhHsS", c)) {
            return true;
        }
    }
    return false;
}

WorkbookParts ReadWorkbookParts(const PartReader& read) {
    std::string workbookPart;
    for (const auto& relationship : ReadRelationships(read, ""))
        if (relationship.type == "officeDocument") workbookPart = relationship.target;
    // Used when the package relationships are absent or name no workbook.
    if (workbookPart.empty()) workbookPart = "xl/workbook.xml";
    pugi::xml_document document = Parse(read, workbookPart, true);
    pugi::xml_node workbook = Child(document, "workbook");
    if (!workbook) throw PartError("its part " + workbookPart + " holds no workbook");

    WorkbookParts book;
    std::string date1904 = Attribute(Child(workbook, "workbookPr"), "date1904").value();
    book.date1904 = date1904 == "1" || date1904 == "true";

    std::unordered_map<std::string, std::string> targets;
    std::string stringsPart, stylesPart;
    for (const auto& relationship : ReadRelationships(read, workbookPart)) {
        targets[relationship.id] = relationship.target;
        if (relationship.type == "sharedStrings") stringsPart = relationship.target;
        if (relationship.type == "styles") stylesPart = relationship.target;
    }
    EachChild(Child(workbook, "sheets"), "sheet", [&](const pugi::xml_node& sheet) {
        // The sheet's r:id leads to its part through the workbook's relationships, so these must
        // be read before the sheets.
        auto target = targets.find(Attribute(sheet, "id").value());
        if (target == targets.end())
            throw PartError(std::string("sheet \"") + sheet.attribute("name").value() + "\" has no part");
        book.sheets.push_back({chart::Utf8ToCp1252(sheet.attribute("name").value()), target->second});
    });
    book.sharedStrings = ReadSharedStrings(read, stringsPart);
    book.dateStyles = ReadDateStyles(read, stylesPart);
    return book;
}

SheetCells ReadSheetCells(const PartReader& read, const std::string& part, const WorkbookParts& book) {
    pugi::xml_document document = Parse(read, part, true);
    SheetCells cells;
    int row = 0;
    EachChild(Child(Child(document, "worksheet"), "sheetData"), "row", [&](const pugi::xml_node& rowNode) {
        // A row without a number follows the one before it: after row 5 comes 6.
        row = ToInt(Attribute(rowNode, "r").value(), row + 1);
        int column = 0;
        EachChild(rowNode, "c", [&](const pugi::xml_node& cell) {
            // A cell without a name takes the next column of its row; after C1 that is D1.
            int cellRow = row, cellColumn = column + 1;
            const char* name = Attribute(cell, "r").value();
            if (*name && !ParseCellName(name, cellRow, cellColumn))
                throw PartError("its sheet part " + part + " names a cell \"" + name + "\" that does not exist");
            // Set before the early return and before empty cells are dropped, so these still move
            // the position on.
            column = cellColumn;
            if (cellRow < 1 || cellRow > MaxRows || cellColumn > MaxColumns) return;
            CellValue value = ReadCell(cell, book, CellName(cellRow, cellColumn));
            // Empty cells are not stored, but errors are kept even without text. When a cell
            // occurs twice, the later stored value wins.
            if (value.kind == CellValue::Error || !value.text.empty()) cells[CellKey(cellRow, cellColumn)] = std::move(value);
        });
    });
    return cells;
}

} // namespace pv::workbook
