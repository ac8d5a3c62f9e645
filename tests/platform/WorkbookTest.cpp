/*
 * Checks that cells of .xls and .xlsx workbooks come out as the expected text, on three levels:
 * single numbers and dates, XML parts held in memory, and fixture files opened whole. For the
 * parts, ReadWorkbookParts has to run first, as its result goes into ReadSheetCells along with the
 * sheet's part name. MinimalParts keeps the surrounding parts fixed, so a test varies the sheet
 * rows alone. Faults surface as PartError from the part readers and as DtcError from an opened
 * workbook.
 */
#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "platform/Workbook.h"
#include "platform/workbook/CellText.h"
#include "platform/workbook/XlsxParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace pv;
using namespace pv::workbook;

namespace {

std::string Fixture(const std::string& name) { return std::string(PV_TEST_DIR) + "/content/workbooks/" + name; }

// The Sales sheet, A1:E4, both label options on.
std::string SalesDocument(std::unique_ptr<Workbook> book) {
    // Worksheets, rows and columns count from 1. Row 1 holds the column labels and column 1 the
    // row labels, so values start at B2 and A1 is left out.
    Worksheet& sheet = book->worksheet(1);
    std::string rows, cols, data;
    for (int c = 2; c <= 5; ++c) cols += "<col>" + sheet.cellText(1, c) + "</>";
    for (int r = 2; r <= 4; ++r) {
        rows += "<row>" + sheet.cellText(r, 1) + "</>";
        for (int c = 2; c <= 5; ++c) data += "<value>" + sheet.cellText(r, c) + "</>";
    }
    return rows + "|" + cols + "|" + data;
}

// An .xlsx's parts by name, for reading without an archive.
PartReader Parts(std::map<std::string, std::string> parts) {
    // The lambda keeps its own copy of the parts, so the reader may outlive the map it was made
    // from. A part that is not there gives nullopt, not an exception.
    return [parts](const std::string& name) -> std::optional<std::string> {
        auto found = parts.find(name);
        if (found == parts.end()) return std::nullopt;
        return found->second;
    };
}

const char* MinimalWorkbook =
    R"(<workbook xmlns:r="rel"><workbookPr date1904="1"/><sheets><sheet name="One" r:id="rId1"/></sheets></workbook>)";
// The targets are written in three ways: relative to xl/, from the package root, and with ".." and
// "." steps. All three must lead to the names used in MinimalParts.
const char* MinimalRels =
    R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="/xl/sharedStrings.xml"/>)"
    R"(<Relationship Id="rId3" Type="x/styles" Target="../xl/./styles.xml"/></Relationships>)";
// A cell's s attribute is an index into cellXfs, so s="3" means format 165. Format 14 is a
// built-in date; 164 has date letters only inside brackets and quotes, 165 has them outside.
const char* MinimalStyles =
    R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="[Red]0.00;&quot;day&quot;"/>)"
    R"(<numFmt numFmtId="165" formatCode="yyyy\-mm"/></numFmts>)"
    R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)";

std::map<std::string, std::string> MinimalParts(const std::string& sheetData) {
    return {{"xl/workbook.xml", MinimalWorkbook},
            {"xl/_rels/workbook.xml.rels", MinimalRels},
            {"xl/styles.xml", MinimalStyles},
            {"xl/sharedStrings.xml", R"(<sst><si><t>plain</t></si><si><r><t>ri</t></r><rPh><t>x</t></rPh><r><t>ch</t></r></si></sst>)"},
            {"xl/worksheets/sheet1.xml", "<x:worksheet xmlns:x=\"ns\"><x:sheetData>" + sheetData + "</x:sheetData></x:worksheet>"}};
}

} // namespace

TEST(Workbook, CellsReadAsTheyWouldJoinToText) {
    // Numbers keep at most 15 significant digits: 0.1 + 0.2 is held as 0.30000000000000004 and
    // must read as 0.3. Negative zero loses its sign.
    struct Case {
        double value;
        const char* text;
    } numbers[] = {{10, "10"}, {2.5, "2.5"}, {0.1 + 0.2, "0.3"}, {-7, "-7"}, {1e20, "1E+20"}, {1.5e-7, "1.5E-07"},
                   {123456789012345, "123456789012345"}, {-0.0, "0"}, {1.0 / 3, "0.333333333333333"}};
    for (const auto& c : numbers) EXPECT_EQ(NumberText(c.value), c.text);

    // Serials count days from 1899-12-30, so 2 is 1900-01-01 and 61, 59 days later, is 1900-03-01.
    // The fraction is the time of day: 0.75 of 24 hours gives 18:00:00. Whole serials show a date
    // alone, and 0.5, with no day in it, a time alone.
    struct DateCase {
        double serial;
        const char* text;
    } dates[] = {{45382, "2024-03-31"}, {2, "1900-01-01"}, {61, "1900-03-01"}, {36526.75, "2000-01-01 18:00:00"},
                 {0.5, "12:00:00"}, {2958465, "9999-12-31"}};
    for (const auto& c : dates) EXPECT_EQ(DateText(c.serial).value_or("none"), c.text) << c.serial;
    EXPECT_FALSE(DateText(2958466));
}

TEST(Workbook, ReadsTheFixtureWorkbooksOfBothKinds) {
    for (const char* name : {"sample.xlsx", "sample.xls"}) {
        std::unique_ptr<Workbook> book = OpenWorkbook(Fixture(name));
        ASSERT_EQ(book->worksheetCount(), 4) << name;
        std::vector<std::string> names;
        for (int i = 1; i <= 4; ++i) names.push_back(book->worksheet(i).name());
        EXPECT_EQ(names, (std::vector<std::string>{"Sales", "Empty", "Squares", "Third & last"})) << name;
        // Names match without regard to case. Comparing addresses also demands that the book hands
        // out one object per sheet, not a new one per call.
        EXPECT_EQ(&book->worksheet("third & LAST"), &book->worksheet(4));
        EXPECT_EQ(book->worksheet(3).cellText(200, 2), "40000");
        EXPECT_EQ(book->worksheet(3).cellText(201, 1), "");     // past the used range
        EXPECT_EQ(book->worksheet(2).cellText(30000, 300), "");
        EXPECT_THROW(book->worksheet(5), DtcError);
        EXPECT_THROW(book->worksheet("Nope"), DtcError);
        EXPECT_THROW(book->worksheet(1).cellText(0, 1), DtcError);
    }
    // The .xlsx tells booleans apart and keeps text beyond ASCII in the code page.
    EXPECT_EQ(SalesDocument(OpenWorkbook(Fixture("sample.xlsx"))),
              "<row>North</><row>South</><row><East></>|<col>Q1</><col>Q2</><col>Open</><col>Since</>|"
              "<value>10</><value>2.5</><value>True</><value>2024-03-31</>"
              "<value>0.3</><value>-7</><value>False</><value></>"
              "<value>1E+20</><value>1.5E-07</><value></><value>Z\xFCrich</>");
    // The .xls stores booleans as numbers; its writer stored the u-umlaut as "_".
    EXPECT_EQ(SalesDocument(OpenWorkbook(Fixture("sample.xls"))),
              "<row>North</><row>South</><row><East></>|<col>Q1</><col>Q2</><col>Open</><col>Since</>|"
              "<value>10</><value>2.5</><value>1</><value>2024-03-31</>"
              "<value>0.3</><value>-7</><value>0</><value></>"
              "<value>1E+20</><value>1.5E-07</><value></><value>Z_rich</>");
}

TEST(Workbook, ReadsCellKindsOfTheXmlFormat) {
    // Cells and rows without r follow the one before: after B2 the cells take columns 3 to 8, and
    // the second row becomes row 3, starting at column 1.
    auto read = Parts(MinimalParts(
        R"(<x:row r="2"><x:c r="B2" t="s"><x:v>1</x:v></x:c><x:c t="inlineStr"><x:is><x:t>in_x000D_line</x:t></x:is></x:c>)"
        R"(<x:c t="b"><x:v>0</x:v></x:c><x:c s="1"><x:v>1</x:v></x:c><x:c s="2"><x:v>0.25</x:v></x:c>)"
        R"(<x:c s="3"><x:v>45382</x:v></x:c><x:c t="d"><x:v>2024-03-31T06:30:00Z</x:v></x:c></x:row>)"
        R"(<x:row><x:c t="e"><x:v>#DIV/0!</x:v></x:c><x:c t="str"><x:v>f</x:v></x:c></x:row>)"));
    WorkbookParts book = ReadWorkbookParts(read);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].part, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(book.date1904);
    SheetCells cells = ReadSheetCells(read, book.sheets[0].part, book);
    auto text = [&](int row, int column) {
        auto found = cells.find(CellKey(row, column));
        return found == cells.end() ? std::string("(none)") : found->second.text;
    };
    EXPECT_EQ(text(2, 2), "rich");            // runs joined, phonetic hint left out
    EXPECT_EQ(text(2, 3), "in\rline");
    EXPECT_EQ(text(2, 4), "False");
    EXPECT_EQ(text(2, 5), "1904-01-02");      // a date style in the 1904 date system
    EXPECT_EQ(text(2, 6), "0.25");            // colour and quoted text make no date
    // Day 0 is 1904-01-01 here, 1462 days after 1899-12-30, so 45382 reads as 2024-03-31 plus 1462
    // days.
    EXPECT_EQ(text(2, 7), "2028-04-01");
    EXPECT_EQ(text(2, 8), "2024-03-31 06:30:00");
    EXPECT_EQ(cells.at(CellKey(3, 1)).kind, CellValue::Error);
    EXPECT_EQ(text(3, 2), "f");
    EXPECT_EQ(CellName(3, 28), "AB3");
}

TEST(Workbook, DamagedPartsAreNamedInTheError) {
    // There are two shared strings, so index 7 points past them; rows count from 1, so A0 names no
    // cell; the open elements clash with the closing tags MinimalParts adds.
    struct Case {
        std::string sheetData;
        const char* problem;
    } cases[] = {
        {R"(<x:row><x:c t="s"><x:v>7</x:v></x:c></x:row>)", "shared string 7"},
        {R"(<x:row><x:c r="A0"><x:v>1</x:v></x:c></x:row>)", "\"A0\""},
        {R"(<x:row><x:c>)", "damaged XML"},
    };
    for (const auto& c : cases) {
        auto read = Parts(MinimalParts(c.sheetData));
        WorkbookParts book = ReadWorkbookParts(read);
        try {
            ReadSheetCells(read, book.sheets[0].part, book);
            ADD_FAILURE() << c.sheetData;
        } catch (const PartError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    auto parts = MinimalParts("");
    parts.erase("xl/workbook.xml");
    EXPECT_THROW(ReadWorkbookParts(Parts(parts)), PartError);
}

TEST(Workbook, FilesThatAreNoWorkbooksFailWithAClearError) {
    pvtest::TempDir dir;
    std::string xlsx = pvtest::ReadFile(Fixture("sample.xlsx")), xls = pvtest::ReadFile(Fixture("sample.xls"));
    // header.xls keeps the first 8 bytes of the real file, so a look at the start alone would take
    // it for an .xls. cut.xlsx loses its end, where a zip archive keeps its directory.
    struct Case {
        const char* name;
        std::string bytes;
        int number;
    } cases[] = {
        {"text.xlsx", "just some text", ErrBadFileFormat},
        {"empty.xls", "", ErrBadFileFormat},
        {"cut.xlsx", xlsx.substr(0, xlsx.size() / 2), ErrBadFileFormat},
        {"cut.xls", xls.substr(0, 1024), ErrBadFileFormat},
        {"header.xls", xls.substr(0, 8) + std::string(600, '\xFF'), ErrBadFileFormat},
    };
    for (const auto& c : cases) {
        pvtest::WriteFile(dir.file(c.name), c.bytes);
        try {
            // Reads a cell as well, since damage may show only when the sheet is read; wherever it
            // shows, the error number and the start of the message must be the same.
            OpenWorkbook(dir.file(c.name))->worksheet(1).cellText(1, 1);
            ADD_FAILURE() << c.name << " was read";
        } catch (const DtcError& e) {
            EXPECT_EQ(e.number(), c.number) << c.name << ": " << e.description();
            EXPECT_EQ(e.description().rfind(dir.file(c.name) + " is not a readable workbook: ", 0), 0u) << e.description();
        }
    }
    try {
        OpenWorkbook(dir.file("missing.xlsx"));
        ADD_FAILURE();
    } catch (const DtcError& e) {
        EXPECT_EQ(e.number(), ErrFileNotFound);
    }
}

// Cell texts keep the characters windows-1252 lacks (carried, as the system's text carries them);
// sheet names, which commands print and match, still show them as "?".
TEST(Workbook, CellsKeepCharactersBeyondTheCodePage) {
    // The UTF-8 bytes stand in plain literals because raw strings do not read escapes. The literal
    // breaks before d, a hex digit that \xb3 would otherwise take in.
    auto read = Parts(MinimalParts(
        R"(<x:row r="1"><x:c t="inlineStr"><x:is><x:t>)" "\xe6\x9d\xb1\xe4\xba\xac" R"(</x:t></x:is></x:c>)"
        R"(<x:c t="inlineStr"><x:is><x:t>)" "\xc5\x81\xc3\xb3" "d\xc5\xba" R"(</x:t></x:is></x:c></x:row>)"));
    WorkbookParts book = ReadWorkbookParts(read);
    SheetCells cells = ReadSheetCells(read, book.sheets[0].part, book);
    EXPECT_EQ(pv::chart::Cp1252ToUtf8(cells.at(CellKey(1, 1)).text), "\xe6\x9d\xb1\xe4\xba\xac");
    // The character windows-1252 has stays one byte (\xf3); the other two, U+0141 and U+017A,
    // become decimal references, 0x141 being 321 and 0x17A being 378.
    EXPECT_EQ(pv::chart::WithReferences(cells.at(CellKey(1, 2)).text), "&#321;\xf3" "d&#378;");
}
