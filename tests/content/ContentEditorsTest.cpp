#include "chart/ChartApplet.h"
#include "content/DsContentsComponent.h"
#include "content/DsTableContentsComponent.h"
#include "content/EditXmlForm.h"
#include "pages/ChartPageFixture.h"
#include "pages/Contents.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pv;

namespace {

const char* const TwoByThree = "<xml><rows>Region<row>North</><row>South</></><cols>Quarter<col>Q1</><col>Q2</><col>Q3</></>"
                               "<data>Sales<value>1</><value>2</><value>3</><value>4</><value>5</><value>6</></></>";

struct GridFixture {
    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    content::EditXmlForm form;
    content::DsTableContentsComponent& grid = form.grid();
    chart::ChartApplet& tbl = grid.tbl();
    template <class T> T* child(const char* name) { return pvtest::Child<T>(&grid, name); }
    void open(const std::string& xml) {
        form.xml = xml;
        form.show();
        pvtest::Settle();
    }
    void type(const char* box, const char* text) {
        auto* edit = child<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // A click in the middle of the cell's drawn area.
    void clickCell(int row, int col) {
        QWidget* picture = child<QWidget>("tbl");
        for (int y = 1; y < picture->height(); y += 3)
            for (int x = 1; x < picture->width(); x += 3)
                if (auto cell = tbl.cellAt(x, y); cell && cell->first == row && cell->second == col) {
                    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(x + 2, y + 2));
                    return;
                }
        ADD_FAILURE() << "no cell " << row << "," << col << " drawn";
    }
};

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
    QTest::mouseClick(f.child<QPushButton>("cmdInsertRow"), Qt::LeftButton);
    ASSERT_EQ(f.tbl.rowCount(), 3);
    EXPECT_EQ(f.tbl.rowLabel(2), "Row2");
    for (int col = 0; col < 3; ++col) EXPECT_EQ(f.tbl.valueAt(2, col), "0");
    f.clickCell(0, 0);
    QTest::mouseClick(f.child<QPushButton>("cmdInsertCol"), Qt::LeftButton);
    EXPECT_EQ(f.tbl.colLabel(0), "Col3") << "at the selected column";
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
    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(f.boxes.boxes().shown[0].text, "The current content is not a well formatted XML and cannot be edited.");
    QTest::mouseClick(f.child<QPushButton>("cmdAccept"), Qt::LeftButton);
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
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<content::EditXmlForm*>(window)) {
                form->grid().tbl().setValueAt(0, 0, "100");
                QTest::mouseClick(pvtest::Child<QPushButton>(&form->grid(), "cmdAccept"), Qt::LeftButton);
            }
    });
    QTest::mouseClick(pvtest::Child<QPushButton>(f.page.component(), "cmdTable"), Qt::LeftButton);
    EXPECT_NE(text->toPlainText().indexOf("<value>100</>"), -1) << text->toPlainText().toStdString();
    EXPECT_TRUE(f.page.Changed());
    pvtest::Grab(&f.page, "DsContentsComponent");
}
