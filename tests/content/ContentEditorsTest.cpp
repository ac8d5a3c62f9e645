/*
 * Drives the two editors of a chart's XML content, the grid dialog EditXmlForm and the text page
 * Contents, with real key, mouse and input method events. GridFixture gives the form its text,
 * shows it and offers helpers that find cells by where the engine draws them. Edits go through the
 * widgets, and the tests read them back from the engine behind the grid and, once the form is
 * accepted, from the form's xml. The page tests start from the chart's Contents property, open the
 * modal dialogs from the page's buttons and check the text that comes back.
 */
#include "chart/ChartApplet.h"
#include "content/DsContentsComponent.h"
#include "content/DsTableContentsComponent.h"
#include "content/EditXmlForm.h"
#include "content/frmCsvParser.h"
#include "pages/ChartPageFixture.h"
#include "pages/Contents.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <optional>
#include <regex>

#include <gtest/gtest.h>

using namespace pv;

namespace {

// The short tag </> closes the innermost open element. Values run row by row, so the value for row
// r and column c is number r * 3 + c counted from 0: South/Q3 is 1 * 3 + 2 = 5, the sixth value,
// "6".
const char* const TwoByThree = "<xml><rows>Region<row>North</><row>South</></><cols>Quarter<col>Q1</><col>Q2</><col>Q3</></>"
                               "<data>Sales<value>1</><value>2</><value>3</><value>4</><value>5</><value>6</></></>";

// Members are built in this order and destroyed in reverse, so the form lives entirely within the
// install and message box scopes. grid and tbl refer into the form and have to stay below it.
struct GridFixture {
    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    content::EditXmlForm form;
    content::DsTableContentsComponent& grid = form.grid();
    chart::ChartApplet& tbl = grid.tbl();
    template <class T> T* child(const char* name) { return pvtest::Child<T>(&grid, name); }
    // The text has to be in place before the form is shown. show() does not block as exec() would,
    // so the test goes on driving the form while it is open.
    void open(const std::string& xml) {
        form.xml = xml;
        form.show();
        pvtest::Settle();
    }
    // Selecting everything first makes the first key replace the old text instead of adding to it.
    // Keys arrive one by one, so typing 42 passes through 4.
    void type(const char* box, const char* text) {
        auto* edit = child<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Text as an input method hands it over (the way most characters beyond the keyboard's arrive).
    void compose(const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        edit->selectAll();
        // The commit string replaces the selection in one step, so a character made of two UTF-16
        // units arrives whole.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    }
    // Where the grid draws a cell, from the engine's image map of what it shows.
    std::optional<QRect> cellBox(int row, int col) {
        const std::string map = tbl.GetImageMap("x", "");
        // Groups 1 to 4 are the left, top, right and bottom edges, 5 and 6 the row and column. The
        // "x" before the question mark is the address given to GetImageMap, and the ampersand is
        // escaped because the map is HTML.
        const std::regex area("COORDS=\"(\\d+),(\\d+),(\\d+),(\\d+)\" HREF=\"x\\?row=(\\d+)&amp;col=(\\d+)\"");
        for (std::sregex_iterator it(map.begin(), map.end(), area), end; it != end; ++it)
            if (std::stoi((*it)[5]) == row && std::stoi((*it)[6]) == col)
                return QRect(QPoint(std::stoi((*it)[1]), std::stoi((*it)[2])), QPoint(std::stoi((*it)[3]) - 1, std::stoi((*it)[4]) - 1));
        // Nothing found means the cell is scrolled out of sight or not in the table.
        return std::nullopt;
    }
    bool drawn(int row, int col) { return cellBox(row, col).has_value(); }
    // The box is looked up anew at each click, so it follows scrolling and inserted columns. A
    // cell that is not drawn fails the test but does not end it.
    void clickCell(int row, int col) {
        if (auto box = cellBox(row, col))
            QTest::mouseClick(child<QWidget>("tbl"), Qt::LeftButton, {}, box->center());
        else
            ADD_FAILURE() << "no cell " << row << "," << col << " drawn";
    }
};

// Labels and values count from 0, and the value at row r, column c is r * cols + c. A test can
// thus work out any cell's text from its position.
std::string Table(int rows, int cols) {
    std::string xml = "<xml><rows>";
    for (int r = 0; r < rows; ++r) xml += "<row>r" + std::to_string(r) + "</>";
    xml += "</><cols>";
    for (int c = 0; c < cols; ++c) xml += "<col>c" + std::to_string(c) + "</>";
    xml += "</><data>";
    for (int v = 0; v < rows * cols; ++v) xml += "<value>" + std::to_string(v) + "</>";
    return xml + "</></xml>";
}

} // namespace

TEST(EditXmlForm, ClickingACellSelectsItAndItsFieldsWriteThroughAtOnce) {
    GridFixture f;
    f.open(TwoByThree);
    EXPECT_EQ(f.form.windowTitle(), "Chart Content");
    EXPECT_EQ(f.child<QLineEdit>("txtColTitle")->text(), "Quarter");
    EXPECT_TRUE(f.child<QLineEdit>("txtValue")->text().isEmpty()) << "no cell selected";
    f.type("txtValue", "9");
    EXPECT_EQ(f.tbl.valueAt(0, 0), "1") << "typing with no cell selected changes nothing";

    f.clickCell(1, 2);
    EXPECT_EQ(f.tbl.RowSelection(), 1);
    EXPECT_EQ(f.tbl.ColSelection(), 2);
    EXPECT_EQ(f.child<QLineEdit>("txtValue")->text(), "6");
    EXPECT_EQ(f.child<QLineEdit>("txtRowLabel")->text(), "South");
    // Moves the selection from column 2 to column 1, so the edits below go to row 1, column 1,
    // which held 5.
    QTest::keyClick(f.child<QWidget>("tbl"), Qt::Key_Left);
    EXPECT_EQ(f.child<QLineEdit>("txtColLabel")->text(), "Q2");
    f.type("txtValue", "42");
    EXPECT_EQ(f.tbl.valueAt(1, 1), "42");
    f.type("txtRowLabel", "Sud");
    EXPECT_EQ(f.tbl.rowLabel(1), "Sud");
    pvtest::Grab(&f.form, "EditXmlForm");

    f.type("txtColTitle", "Period");
    QTest::mouseClick(f.child<QPushButton>("cmdAccept"), Qt::LeftButton);
    EXPECT_EQ(f.form.result(), QDialog::Accepted);
    EXPECT_NE(f.form.xml.find("<value>42</>"), std::string::npos) << f.form.xml;
    EXPECT_NE(f.form.xml.find("<cols>Period"), std::string::npos);
    // Looks at each line feed in turn. The test for at > 0 comes first so that at - 1 cannot wrap
    // around when the text begins with one.
    for (size_t at = f.form.xml.find('\n'); at != std::string::npos; at = f.form.xml.find('\n', at + 1))
        EXPECT_TRUE(at > 0 && f.form.xml[at - 1] == '\r') << "every line ends with CR LF";
}

TEST(EditXmlForm, RowsAndColumnsAreInsertedAsZerosAndDeletedOnlyWhenSelected) {
    GridFixture f;
    f.open(TwoByThree);
    QTest::mouseClick(f.child<QPushButton>("cmdDeleteRow"), Qt::LeftButton);
    QTest::mouseClick(f.child<QPushButton>("cmdDeleteCol"), Qt::LeftButton);
    EXPECT_EQ(f.tbl.rowCount(), 2) << "nothing selected, nothing deleted";
    EXPECT_EQ(f.tbl.colCount(), 3);
    // With no cell selected the row goes to the end. Its label takes the number of rows there were
    // before, here 2.
    QTest::mouseClick(f.child<QPushButton>("cmdInsertRow"), Qt::LeftButton);
    ASSERT_EQ(f.tbl.rowCount(), 3);
    EXPECT_EQ(f.tbl.rowLabel(2), "Row2");
    for (int col = 0; col < 3; ++col) EXPECT_EQ(f.tbl.valueAt(2, col), "0");
    f.clickCell(0, 0);
    // The new column goes in front of the selected one, but its label still comes from the count:
    // three columns before the insertion give Col3, although it stands at index 0.
    QTest::mouseClick(f.child<QPushButton>("cmdInsertCol"), Qt::LeftButton);
    EXPECT_EQ(f.tbl.colLabel(0), "Col3") << "at the selected column";
    // Row 0 is still selected after the column went in. North goes, South moves up to index 0, and
    // the row appended earlier makes the count 2.
    QTest::mouseClick(f.child<QPushButton>("cmdDeleteRow"), Qt::LeftButton);
    EXPECT_EQ(f.tbl.rowCount(), 2);
    EXPECT_EQ(f.tbl.rowLabel(0), "South");
}

TEST(EditXmlForm, CancelAndRejectedTextLeaveTheCallersTextAsItWas) {
    {
        GridFixture f;
        f.open(TwoByThree);
        f.clickCell(0, 0);
        f.type("txtValue", "77");
        QTest::mouseClick(f.child<QPushButton>("cmdCancel"), Qt::LeftButton);
        EXPECT_EQ(f.form.result(), QDialog::Rejected);
        EXPECT_EQ(f.form.xml, TwoByThree);
    }
    GridFixture f;
    f.open("<xml><rows><row>broken");
    // An ASSERT, because the next line reads the first box and there has to be one.
    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(f.boxes.boxes().shown[0].text, "The current content is not a well formatted XML and cannot be edited.");
    QTest::mouseClick(f.child<QPushButton>("cmdAccept"), Qt::LeftButton);
    // rfind with position 0 asks whether the text starts with the tag; the root may be in either
    // case.
    EXPECT_EQ(f.form.xml.rfind("<xml>", 0) == 0 || f.form.xml.rfind("<XML>", 0) == 0, true)
        << "the grid's own table: " << f.form.xml;
}

TEST(DsContentsComponent, EditOpensTheGridAndPutsWhatItAcceptsBackIntoTheText) {
    pvtest::ChartPageFixture<pages::Contents> f;
    f.one.chart.SetProperty("Contents", TwoByThree);
    f.page.resize(600, 440);
    f.page.SelectionChanged();
    auto* text = pvtest::Child<QPlainTextEdit>(f.page.component(), "txtContents");
    // The dialog is modal: it is driven once it shows.
    QTimer::singleShot(0, [] {
        // The form is created while the button's click is being handled, so the test holds no
        // pointer to it and looks for it among the top-level windows.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<content::EditXmlForm*>(window)) {
                form->grid().tbl().setValueAt(0, 0, "100");
                QTest::mouseClick(pvtest::Child<QPushButton>(&form->grid(), "cmdAccept"), Qt::LeftButton);
            }
    });
    // This call does not return until the dialog is closed. The timer set above fires in the
    // dialog's own event loop and presses cmdAccept there, so it has to be set before the click.
    QTest::mouseClick(pvtest::Child<QPushButton>(f.page.component(), "cmdTable"), Qt::LeftButton);
    EXPECT_NE(text->toPlainText().indexOf("<value>100</>"), -1) << text->toPlainText().toStdString();
    EXPECT_TRUE(f.page.Changed());
    pvtest::Grab(&f.page, "DsContentsComponent");
}

TEST(EditXmlForm, ALongTableScrollsAndKeepsTheSelectedCellInSight) {
    GridFixture f;
    f.open(Table(120, 40));
    auto* rows = f.child<QScrollBar>("vsbRows");
    auto* cols = f.child<QScrollBar>("hsbCols");
    // The bar's maximum is the first row of the last view, not the last row: with 120 rows, more
    // than 100 means that fewer than 20 fit in sight.
    EXPECT_GT(rows->maximum(), 100);
    EXPECT_GT(cols->maximum(), 30);
    QWidget* picture = f.child<QWidget>("tbl");

    f.clickCell(0, 0);
    QTest::keyClick(picture, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f.tbl.RowSelection(), 119);
    EXPECT_EQ(f.tbl.ColSelection(), 39);
    EXPECT_TRUE(f.drawn(119, 39)) << "scrolled to the last cell";
    EXPECT_EQ(rows->value(), rows->maximum());
    // Table numbers its cells from 0, so the last of 120 * 40 = 4800 holds 4799.
    EXPECT_EQ(f.child<QLineEdit>("txtValue")->text(), QString::number(120 * 40 - 1));
    pvtest::Grab(&f.form, "EditXmlFormScrolled");

    QTest::keyClick(picture, Qt::Key_PageUp);
    EXPECT_EQ(f.tbl.RowSelection(), 119 - rows->pageStep());
    QTest::keyClick(picture, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(rows->value(), 0);
    EXPECT_EQ(cols->value(), 0);
    EXPECT_TRUE(f.drawn(0, 0));

    // The wheel and the bar's track scroll; the selection stays where it was.
    QWheelEvent wheel(QPointF(20, 20), picture->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of -120 is one notch of a standard wheel toward the user, which moves the
    // view down.
    QApplication::sendEvent(picture, &wheel);
    EXPECT_GT(rows->value(), 0);
    EXPECT_FALSE(f.drawn(0, 0));
    // The column bar is at 0, so its slider sits at the left end and a click near the right end
    // lands on the track beyond it.
    QTest::mouseClick(cols, Qt::LeftButton, {}, QPoint(cols->width() - 30, cols->height() / 2));
    EXPECT_EQ(f.tbl.tableLeftCol(), cols->value());
    EXPECT_GT(f.tbl.tableLeftCol(), 0);
    EXPECT_EQ(f.tbl.RowSelection(), 0);

    // Deleting rows at the end leaves no empty space below the table.
    QTest::keyClick(picture, Qt::Key_End, Qt::ControlModifier);
    // The selection was back at the first row, hence the Ctrl+End above. Each click deletes the
    // selected row and needs a selection left for the next one; 120 - 110 leaves 10 rows, the last
    // at index 9.
    for (int i = 0; i < 110; ++i) QTest::mouseClick(f.child<QPushButton>("cmdDeleteRow"), Qt::LeftButton);
    EXPECT_EQ(f.tbl.rowCount(), 10);
    EXPECT_EQ(rows->value(), rows->maximum());
    EXPECT_TRUE(f.drawn(9, 39));
}

TEST(EditXmlForm, CharactersBeyondTheCodePageAreShownAndWrittenBackAsReferences) {
    GridFixture f;
    // The u-umlaut is a single byte of the code page; the other characters do not fit there and
    // come as decimal references.
    f.open("<xml><rows>Stadt<row>Z\xfcrich</><row>&#26481;&#20140;</></><cols>&#1043;&#1086;&#1076;<col>2026</></>"
           "<data>&#8364;<value>1</><value>2</></></>");
    EXPECT_EQ(f.child<QLineEdit>("txtColTitle")->text(), QString::fromUtf8("\xd0\x93\xd0\xbe\xd0\xb4"));  // Год
    f.clickCell(1, 0);
    EXPECT_EQ(f.child<QLineEdit>("txtRowLabel")->text(), QString::fromUtf8("\xe6\x9d\xb1\xe4\xba\xac"));  // 東京
    f.compose("txtRowLabel", QString::fromUtf8("\xe5\xa4\xa7\xe9\x98\xaa"));  // 大阪
    // This is code point 128200, held in UTF-16 as the two units 55357 and 56520. It has to be
    // written as one reference, not as one for each unit.
    f.compose("txtValue", QString::fromUtf8("\xf0\x9f\x93\x88"));  // a character beyond the first 65,536
    f.clickCell(0, 0);
    EXPECT_EQ(f.child<QLineEdit>("txtRowLabel")->text(), QString::fromUtf8("Z\xc3\xbcrich"));
    QTest::mouseClick(f.child<QPushButton>("cmdAccept"), Qt::LeftButton);
    const std::string& xml = f.form.xml;
    // The u-umlaut keeps its single byte. The column title was not edited, and its references must
    // come out as they went in.
    for (const char* written : {"<row>Z\xfcrich</>", "<row>&#22823;&#38442;</>", "<value>&#128200;</>", "&#1043;&#1086;&#1076;<col>"})
        EXPECT_NE(xml.find(written), std::string::npos) << written << " in " << xml;

    GridFixture again;
    again.open(xml);
    again.clickCell(1, 0);
    EXPECT_EQ(again.child<QLineEdit>("txtRowLabel")->text(), QString::fromUtf8("\xe5\xa4\xa7\xe9\x98\xaa"));
}

// An import replaces the text; characters beyond the code page are shown as themselves and stored
// as the references the importer wrote, and other references keep their meaning.
TEST(DsContentsComponent, AnImportReplacesTheTextAndItsReferencesSurviveTheEditor) {
    pvtest::ChartPageFixture<pages::Contents> f;
    pvtest::ScopedDialogs dialogs;
    // The import dialog remembers its choices between openings, so a separator left by another
    // test would split this file differently.
    content::frmCsvParser::ForgetChoices();
    pvtest::TempDir dir;
    pvtest::WriteFile(dir.file("cities.csv"), "City,Sales\r\nZ\xc3\xbcrich,3\r\n\xe6\x9d\xb1\xe4\xba\xac,5\r\nA&B,7\r\n");
    f.one.chart.SetProperty("Contents", "<xml><rows><row>&lt;old&gt; &amp; new</></><cols><col>x</></><data><value>1</></></>");
    f.page.resize(600, 440);
    f.page.SelectionChanged();
    auto* text = pvtest::Child<QPlainTextEdit>(f.page.component(), "txtContents");
    // An escaped ampersand is shown as the plain character, while the references for angle
    // brackets stay, since as plain characters they would read as tags.
    EXPECT_EQ(text->toPlainText().toStdString(), "<xml><rows><row>&lt;old&gt; & new</></><cols><col>x</></><data><value>1</></></>");

    dialogs.dialogs().file = dir.file("cities.csv");
    // Has to be arranged before the button is clicked, because that click returns only when the
    // import dialog has closed.
    pvtest::WhenModalOpens(
        [](QWidget* dialog) {
            QTest::mouseClick(pvtest::Child<QPushButton>(dialog, "cmdBrowse"), Qt::LeftButton);
            QTest::mouseClick(pvtest::Child<QPushButton>(dialog, "cmdImport"), Qt::LeftButton);
        },
        "frmCsvParser");
    QTest::mouseClick(pvtest::Child<QPushButton>(f.page.component(), "cmdImportFile"), Qt::LeftButton);
    const QString shown = text->toPlainText();
    EXPECT_EQ(shown.indexOf("old"), -1) << "replaced";
    EXPECT_NE(shown.indexOf(QString::fromUtf8("<row>\xe6\x9d\xb1\xe4\xba\xac</>")), -1) << shown.toStdString();
    EXPECT_NE(shown.indexOf(QString::fromUtf8("<row>Z\xc3\xbcrich</>")), -1);
    EXPECT_TRUE(f.page.Changed());
    f.page.ApplyChanges();
    const std::string stored = f.one.chart.GetProperty("Contents");
    // The characters shown in the editor go back to references on the way into the property, and
    // the bare ampersand of the file is stored escaped.
    EXPECT_NE(stored.find("<row>&#26481;&#20140;</><row>A&amp;B</>"), std::string::npos) << stored;
    f.page.SelectionChanged();
    EXPECT_EQ(text->toPlainText(), shown) << "shown again as it was";
}

