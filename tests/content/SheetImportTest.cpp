/*
 * Checks how a range of worksheet cells becomes a chart document, from reading the addresses to
 * reporting a failure. The address functions are tested alone, GetXML against a FakeSheet whose
 * cells name their own position, and ImportSheet with a FakeBook that records whether it was
 * closed. GetXML lets errors out as exceptions; ImportSheet turns them into a message box and an
 * empty result.
 */
#include "base/DtcError.h"
#include "content/SheetImport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace pv::content;

namespace {

// A worksheet whose cells are "R<row>C<column>" unless set, so the document shows which cell
// went where.
class FakeSheet : public pv::Worksheet {
public:
    const std::string& name() const override { return name_; }
    std::string cellText(int row, int column) override {
        // Rows and columns count from 1. This stands in for a sheet that fails while being read,
        // which the address A0 brings about.
        if (row < 1 || column < 1) throw pv::DtcError(pv::ErrInvalidArgument, "unreachable cell", "test");
        auto found = cells.find({row, column});
        return found != cells.end() ? found->second : "R" + std::to_string(row) + "C" + std::to_string(column);
    }
    // Keyed by row, then column, the reverse of the order in an address: B1 is {1, 2}.
    std::map<std::pair<int, int>, std::string> cells;

private:
    std::string name_ = "Sheet1";
};

// Has one sheet, given for whatever index is asked. close() just sets a flag, so a test can go on
// using the book afterwards.
class FakeBook : public pv::Workbook {
public:
    FakeBook() : pv::Workbook("fake.xlsx") {}
    int worksheetCount() const override { return 1; }
    pv::Worksheet& sheetAt(int) override { return sheet; }
    void close() noexcept override { closed = true; }
    FakeSheet sheet;
    bool closed = false;
};

SheetImportOptions range(const char* origin, const char* corner, bool header, bool rowLabels) {
    return SheetImportOptions{origin, corner, header, rowLabels};
}

} // namespace

TEST(SheetImport, ReadsCellAddresses) {
    // Letters count in base 26 with A as 1: AA is 26 + 1 = 27, and XFD is 24 * 676 + 6 * 26 + 4 =
    // 16384. Dollar signs, spaces and lower case make no difference.
    struct Case {
        const char* address;
        int column, row;
    } cases[] = {
        {"A1", 1, 1}, {"$B$2", 2, 2}, {"AA10", 27, 10}, {"ab3", 28, 3}, {"Z26", 26, 26},
        {"XFD1048", 16384, 1048}, {"C 7", 3, 7}, {"D2.5", 4, 2}, {"D3.5", 4, 4},  // halves go to even
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pvxlsGetColIndex(c.address), c.column) << c.address;
        EXPECT_EQ(pvxlsGetRowIndex(c.address), c.row) << c.address;
    }
    // The number of letters before the first digit, or the whole length when there is no digit.
    EXPECT_EQ(pvxlsGFD("AA10"), 2u);
    EXPECT_EQ(pvxlsGFD("ABC"), 3u);
}

TEST(SheetImport, RefusesAddressesItCannotRead) {
    // The largest 16-bit index is 32767, so row 32768 is one too many, and ZZZZ would be column
    // 475254.
    struct Case {
        const char* address;
        int number;
    } cases[] = {
        {"A", pv::ErrTypeMismatch},       // letters only: no row
        {"", pv::ErrTypeMismatch},
        {"A32768", pv::ErrOverflow},      // rows are 16-bit
        {"ZZZZ1", pv::ErrOverflow},       // so are columns
        {"A1B", pv::ErrTypeMismatch},
    };
    for (const auto& c : cases) {
        // Either call may be the one that refuses: "A" has a column but no row. Only an address
        // that both accept reaches the failure line.
        try {
            pvxlsGetColIndex(c.address);
            pvxlsGetRowIndex(c.address);
            ADD_FAILURE() << c.address << " was read";
        } catch (const pv::DtcError& e) {
            EXPECT_EQ(e.number(), c.number) << c.address << ": " << e.description();
            EXPECT_NE(e.description().find(c.address), std::string::npos) << e.description();
        }
    }
}

TEST(SheetImport, PlacesLabelsAndValuesOfTheRange) {
    FakeSheet sheet;
    // A header takes the first row and row labels the first column, so three by three cells with
    // both leave two by two values, and the corner cell R1C1 is not used. Labels that are switched
    // off still give one empty element for each row or column.
    struct Case {
        SheetImportOptions options;
        std::string document;
    } cases[] = {
        {range("A1", "C3", true, true),
         "<xml><rows><row>R2C1</><row>R3C1</></><cols><col>R1C2</><col>R1C3</></>"
         "<data><value>R2C2</><value>R2C3</><value>R3C2</><value>R3C3</></></>"},
        {range("A1", "C3", true, false),
         "<xml><rows><row></><row></></><cols><col>R1C1</><col>R1C2</><col>R1C3</></>"
         "<data><value>R2C1</><value>R2C2</><value>R2C3</><value>R3C1</><value>R3C2</><value>R3C3</></></>"},
        {range("$B$2", "B2", false, false), "<xml><rows><row></></><cols><col></></><data><value>R2C2</></></>"},
        {range("A1", "A1", true, true), "<xml><rows></><cols></><data></></>"},
        {range("C3", "A1", false, false), "<xml><rows></><cols></><data></></>"},  // corner before origin
    };
    for (const auto& c : cases) EXPECT_EQ(GetXML(sheet, c.options), c.document) << c.options.origin << ":" << c.options.corner;

    sheet.cells[{1, 1}] = "<a & b>";
    EXPECT_EQ(GetXML(sheet, range("A1", "A1", false, false)),
              "<xml><rows><row></></><cols><col></></><data><value><a & b></></></>");  // no escapes
}

TEST(SheetImport, RefusesRangesTooLargeToBeMeant) {
    FakeSheet sheet;
    // Both indexes fit in 16 bits, so it is the size that is refused: 18278 columns by 30000 rows
    // are 548,340,000 cells.
    EXPECT_THROW(GetXML(sheet, range("A1", "ZZZ30000", false, false)), pv::DtcError);
}

TEST(SheetImport, AFailedImportShowsTheDescriptionAndGivesNothing) {
    pvtest::ScopedMessageBoxes boxes;
    FakeBook book;
    // The corner is valid; the origin "A" fails because it has no row number.
    EXPECT_EQ(ImportSheet(book, book.sheet, range("A", "C3", true, true)), "");
    ASSERT_EQ(boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(boxes.boxes().shown[0].text, "Type mismatch: cell address \"A\" has no row number");
    EXPECT_TRUE(book.closed);

    // A cell the sheet cannot reach fails the same way.
    EXPECT_EQ(ImportSheet(book, book.sheet, range("A0", "A1", false, false)), "");
    // The second box is added after the first, so it is the last one in the list.
    EXPECT_EQ(boxes.boxes().shown.back().text, "unreachable cell");

    // A new book, because the first one's flag is already set: a successful import has to close
    // its book too.
    FakeBook good;
    EXPECT_EQ(ImportSheet(good, good.sheet, range("B2", "B2", false, false)),
              "<xml><rows><row></></><cols><col></></><data><value>R2C2</></></>");
    EXPECT_TRUE(good.closed);
}

TEST(SheetImport, CharactersBeyondTheCodePageBecomeReferences) {
    FakeSheet sheet;
    sheet.cells[{1, 1}] = "\x1a\x12\x16\x14\x18\x11\x1b\x1a\x12\x10\x11\x14\x10\x1b";  // carried 26481, 20140
    sheet.cells[{1, 2}] = "Z\xfcrich";
    // Both cells lie in one row. The first comes out as references, while the second fits the code
    // page and passes through unchanged.
    EXPECT_EQ(GetXML(sheet, range("A1", "B1", false, false)),
              "<xml><rows><row></></><cols><col></><col></></><data><value>&#26481;&#20140;</><value>Z\xfcrich</></></>");
}
