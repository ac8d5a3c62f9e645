/*
 * Drives the designer window as an author would: it triggers actions, types into child widgets and
 * clicks in dialogs, then checks the live page, the widgets and the saved file. Tests start from a
 * Fixture, which supplies the page's path and records message boxes, and build a DesignerWindow on
 * top of it. A modal dialog holds up the action that opens it, so the dialog's steps are
 * registered with WhenModalOpens before that action is triggered. Saved results are read back from
 * disk, through a new PageHost or as raw text, so they don't depend on what the window holds in
 * memory.
 */
#include "content/frmCsvParser.h"
#include "content/frmXlsParser.h"
#include "controls/ButtonDTC.h"
#include "controls/ChartDTC.h"
#include "controls/page/DesignedPage.h"
#include "controls/page/PageHost.h"
#include "designer/ControlView.h"
#include "designer/DesignerWindow.h"
#include "menu/MenuBuilder.h"
#include "ui/UiSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include <sqlite3.h>

using namespace pv;
using pvtest::Child;

namespace {

// Members are built in declaration order, and path is computed from dir, so dir has to stay above
// it. Tests declare the window after the fixture, so the window is destroyed first, while the
// scoped helpers and the directory still exist.
struct Fixture {
    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    pvtest::ScopedDialogs dialogs;
    pvtest::TempDir dir;
    std::string path = dir.file("shop.html");

    // A disabled QAction ignores trigger(), so a wrong selection shows up in a test's later checks
    // and not here.
    void trigger(designer::DesignerWindow& window, const char* action) { Child<QAction>(&window, action)->trigger(); }
    void insertSnippet(designer::DesignerWindow& window, const std::string& name) {
        auto* menu = Child<QMenu>(&window, "snippetMenu");
        // The menu isn't popped up here, so the signal Qt sends just before showing a menu is sent
        // by hand. The snippet's action is looked up only after that; keep this order.
        emit menu->aboutToShow();
        Child<QAction>(menu, ("actInsertSnippet_" + name).c_str())->trigger();
    }
};

} // namespace

TEST(Designer, AnAuthorBuildsAPageWithAChartAButtonAndASnippetAndSavesIt) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    window.show();
    f.trigger(window, "actInsertChart");
    f.trigger(window, "actInsertButton");
    f.insertSnippet(window, "Copyright");
    auto* list = Child<QTableWidget>(&window, "lstControls");
    // This must be an ASSERT: item() returns null for a row that doesn't exist, and the next lines
    // dereference it.
    ASSERT_EQ(list->rowCount(), 3);
    // Rows follow the order of insertion, so row 0 is the chart, row 1 the button and row 2 the
    // snippet. Column 1 holds the name and column 2 the size.
    EXPECT_EQ(list->item(1, 1)->text(), "Button1");
    EXPECT_EQ(list->item(2, 2)->text(), "300 x 60");
    EXPECT_TRUE(window.isWindowModified());

    // Clicking the button on the page selects it; its page edits it through the frame.
    QTest::mouseClick(Child<designer::ControlView>(&window, "view_Button1"), Qt::LeftButton, {}, QPoint(10, 10));
    // The snippet, inserted last, held the selection until now, so index 1 can only come from the
    // click.
    EXPECT_EQ(window.selection(), std::vector<size_t>{1});
    pvtest::WhenModalOpens([](QWidget* frame) {
        auto* label = Child<QLineEdit>(frame, "txtLabel");
        // With the old caption selected, the typed text replaces it instead of being added to it.
        label->selectAll();
        QTest::keyClicks(label, "Next month");
        QTest::mouseClick(Child<QPushButton>(frame, "cmdOK"), Qt::LeftButton);
    });
    f.trigger(window, "actProperties");
    // The cast to a reference throws std::bad_cast if the second control is not a button, so a
    // wrong order on the page fails the test here.
    EXPECT_EQ(dynamic_cast<ButtonDTC&>(*window.page().at(1).control).caption(), "Next month");

    // Renamed and resized in the fields beside the list.
    auto* name = Child<QLineEdit>(&window, "txtName");
    name->selectAll();
    QTest::keyClicks(name, "NextMonth");
    // Typing alone only fills the field; Return is what makes the line edit report its text as
    // finished.
    QTest::keyClick(name, Qt::Key_Return);
    Child<QSpinBox>(&window, "txtWidth")->setValue(140);
    EXPECT_EQ(list->item(1, 1)->text(), "NextMonth");
    // Only the width was set, so the height stays at 30.
    EXPECT_EQ(list->item(1, 2)->text(), "140 x 30");
    pvtest::Grab(&window, "Designer");

    f.trigger(window, "actSave");
    EXPECT_FALSE(window.isWindowModified());
    // Read from disk into a second host, so the checks below see what was written and not what the
    // window remembers.
    page::PageHost saved(f.path);
    ASSERT_EQ(saved.controls().size(), 3u);
    EXPECT_EQ(saved.controls()[1].id, "NextMonth");
    EXPECT_EQ(saved.controls()[1].width, 140);
    // The value read back from the page ends in a line feed, which caption() above did not have.
    EXPECT_EQ(saved.get("NextMonth", std::string("LABEL")), "Next month\n");
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}

TEST(Designer, ARefusedNameIsExplainedAndTheControlKeepsItsName) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    f.trigger(window, "actInsertButton");
    f.trigger(window, "actInsertButton");
    auto* name = Child<QLineEdit>(&window, "txtName");
    // The first name already belongs to the other button, and the second contains a space.
    for (const char* bad : {"Button1", "two words"}) {
        name->selectAll();
        QTest::keyClicks(name, bad);
        QTest::keyClick(name, Qt::Key_Return);
        // The second button is still selected after its insertion, so the field edits index 1.
        // Both the control and the field must return to "Button2"; a field left with the refused
        // text would disagree with the page.
        EXPECT_EQ(window.page().at(1).site->name(), "Button2") << bad;
        EXPECT_EQ(name->text(), "Button2") << bad;
    }
    // One box for each of the two refused names, so a single Return does not report the same name
    // twice.
    EXPECT_EQ(f.boxes.boxes().shown.size(), 2u);
}

TEST(Designer, ControlsAreMovedAndDeleted) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    f.trigger(window, "actInsertButton");
    f.trigger(window, "actInsertChart");
    EXPECT_EQ(window.selection(), std::vector<size_t>{1}) << "a new control is selected";
    // The chart goes from index 1 to index 0 and the selection goes with it, so a second move
    // would act on the same control.
    f.trigger(window, "actMoveUp");
    EXPECT_EQ(window.page().at(0).site->name(), "Chart1");
    EXPECT_EQ(window.selection(), std::vector<size_t>{0});
    // The chart is now the first control, so there is no place above it to move to.
    EXPECT_FALSE(Child<QAction>(&window, "actMoveUp")->isEnabled());
    window.show();
    window.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the Delete key below needs the
    // window shown and activated first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* list = Child<QTableWidget>(&window, "lstControls");
    list->setFocus();
    // Two controls are selected because deletion shifts indexes: once index 0 is gone, the former
    // index 1 is index 0, and a plain ascending loop would leave one control behind.
    window.select({0, 1});
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(window.page().count(), 0u);
    EXPECT_FALSE(Child<QAction>(&window, "actProperties")->isEnabled());
}

TEST(Designer, UnsavedChangesAreAskedForBeforeClosing) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    window.show();
    f.trigger(window, "actInsertButton");

    // The answer is set before close(), because the recorded box replies at once with whatever is
    // set at that time.
    f.boxes.boxes().answer = MsgAnswer::Cancel;
    // close() returns false when the window refuses the close event, so Cancel has to keep it
    // open. The same window is then closed again below.
    EXPECT_FALSE(window.close());
    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    // The question names the file without its directory, although the window was given the full
    // path.
    EXPECT_EQ(f.boxes.boxes().shown[0].text, "Save the changes to shop.html?");
    EXPECT_EQ(f.boxes.boxes().shown[0].buttons, MsgButtons::YesNoCancel);

    f.boxes.boxes().answer = MsgAnswer::Yes;
    EXPECT_TRUE(window.close());
    // The file did not exist before, so finding one control in it shows that Yes saved the page
    // before the window closed.
    EXPECT_EQ(page::PageHost(f.path).controls().size(), 1u);
}

TEST(Designer, APageThatCannotBeGeneratedIsNotSaved) {
    Fixture f;
    // The snippet's body opens "$(" and does not close it, so it can be inserted but the page
    // cannot be generated from it. The template is written before the window is created and before
    // its snippet menu is filled.
    pvtest::WriteFile(f.install.templateFile("SNIPPET.DAT"),
                      "[SNIPPET.Broken]\r\n$(OOPS\r\n[PROPERTY.Broken]\r\n#DEFINE _DESCRIPTION Broken\r\n");
    // The page gets known content beforehand, so the comparison after the failed save shows that
    // not a byte of it was touched.
    pvtest::WriteFile(f.path, "<html><body></body></html>");
    designer::DesignerWindow window(f.path);
    f.insertSnippet(window, "Broken");
    f.trigger(window, "actSave");
    EXPECT_EQ(pvtest::ReadFile(f.path), "<html><body></body></html>");
    // The insertion still counts as unsaved after the failure, so the author can correct the page
    // and save again.
    EXPECT_TRUE(window.isWindowModified());
    // back() on an empty vector is undefined, so the test stops here if no box was shown.
    ASSERT_FALSE(f.boxes.boxes().shown.empty());
    EXPECT_NE(f.boxes.boxes().shown.back().text.find("was not saved"), std::string::npos);
}

TEST(Designer, APreviewIsRenderedWithTheRunTimeAndHandedToTheBrowser) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    f.trigger(window, "actInsertChart");
    std::string opened;
    // Stands in for the real browser: it keeps the path it is handed and returns true as if the
    // page had opened. It captures opened by reference, so that string has to exist for as long as
    // the preview may call it.
    window.setBrowserOpener([&](const std::string& page) {
        opened = page;
        return true;
    });
    f.trigger(window, "actPreview");
    ASSERT_FALSE(opened.empty());
    EXPECT_NE(pvtest::ReadFile(opened).find("class=\"pv-chart\""), std::string::npos);
    // The script is looked for in a plotvane directory beside the preview file itself, not beside
    // the author's page.
    std::string runtime = std::filesystem::path(opened).parent_path() / "plotvane" / "plotvane.js";
    EXPECT_TRUE(std::filesystem::exists(runtime));
    EXPECT_FALSE(std::filesystem::exists(f.path)) << "previewing does not save";
}

TEST(Designer, ADamagedPageIsReportedAndNothingIsOpened) {
    Fixture f;
    pvtest::WriteFile(f.path, "<!--plotvane:control class=\"button\" id=\"B\" width=\"1\" height=\"1\" props=\"zz\"-->");
    designer::DesignerWindow window;
    EXPECT_FALSE(window.openPage(f.path));
    // The window was created without a path, so a failed open must leave the path empty instead of
    // taking over that of the damaged page.
    EXPECT_EQ(window.page().path(), "");
    EXPECT_EQ(f.boxes.boxes().shown.size(), 1u);
}

TEST(Designer, AChartIsEditedInTheTabbedEditorAndSavedWithItsNewLook) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    f.trigger(window, "actInsertChart");
    f.trigger(window, "actInsertButton");
    // The button was inserted last and is the selected control, so the chart editor is off until
    // the chart is selected below.
    EXPECT_FALSE(Child<QAction>(&window, "actEditChart")->isEnabled()) << "a button is no chart";
    window.select({0});
    window.page().save();
    pvtest::WhenModalOpens([](QWidget* dialog) {
        auto* tabs = Child<QTabBar>(dialog, "Tabs");
        tabs->setCurrentIndex(1);
        auto* classes = Child<QComboBox>(dialog, "cmbDiagramType");
        // findText returns -1 if the entry is missing, which clears the choice, so a renamed class
        // shows up in the check of DiagramClass below.
        classes->setCurrentIndex(classes->findText("PIE CHART"));
        auto* buckets = Child<QLineEdit>(dialog, "txtBucketCount");
        buckets->selectAll();
        QTest::keyClicks(buckets, "7");
        auto* width = Child<QLineEdit>(dialog, "txtWidth");
        EXPECT_EQ(width->text(), "400") << "the chart's size on the page";
        width->selectAll();
        QTest::keyClicks(width, "500");
        pvtest::Grab(dialog, "ChartEditor");
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    });
    f.trigger(window, "actEditChart");
    EXPECT_TRUE(window.isWindowModified());
    f.trigger(window, "actSave");
    // The host is a temporary that is gone at the end of this statement; the chart lives on
    // because the test owns it through the unique_ptr.
    std::unique_ptr<ChartDTC> saved = page::PageHost(f.path).chart("Chart1");
    EXPECT_EQ(saved->DiagramClass(), "PIE CHART");
    EXPECT_EQ(saved->getStyles().number("nBuckets"), 7);
    // The 500 typed in the editor becomes the control's width on the page, in place of 400, while
    // the chart's own WIDTH property stays empty.
    EXPECT_EQ(page::PageHost(f.path).controls()[0].width, 500) << "a size in pixels is the size on the page";
    EXPECT_EQ(saved->GetProperty("WIDTH"), "") << "not a fixed run-time width";
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}

TEST(Designer, ACellEditedInTheGridReachesTheChartDrawnOnThePage) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    window.show();
    f.trigger(window, "actInsertChart");
    auto* view = Child<designer::ControlView>(&window, "view_Chart1");
    // Taken before the edit, so the comparison at the end can show that this same view was
    // redrawn.
    const QImage before = view->grab().toImage();
    pvtest::WhenModalOpens([](QWidget* dialog) {
        auto* tabs = Child<QTabBar>(dialog, "Tabs");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == "Contents") tabs->setCurrentIndex(i);
        // The form opens from inside this dialog, so its steps are registered here, before the
        // click on cmdTable, and its name tells the two dialogs apart.
        pvtest::WhenModalOpens(
            [](QWidget* form) {
                // The first cell, chosen from the keyboard, and a new value typed on it.
                QWidget* grid = Child<QWidget>(form, "tbl");
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Down);
                QTest::keyClick(grid, '9');
                QTest::keyClicks(Child<QLineEdit>(form, "txtValue"), "00");  // where typing went on
                // "900" and nothing more: the 9 typed on the grid replaced the cell's old value,
                // and the two zeros followed it in the field.
                EXPECT_EQ(Child<QLineEdit>(form, "txtValue")->text(), "900");
                QTest::mouseClick(Child<QPushButton>(form, "cmdAccept"), Qt::LeftButton);
            },
            "EditXmlForm");
        // This click returns only once the form has been accepted, so OK below already finds the
        // new cell value in the dialog.
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdTable"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    });
    f.trigger(window, "actEditChart");
    auto& chart = dynamic_cast<ChartDTC&>(*window.page().at(0).control);
    EXPECT_EQ(chart.getChart()->valueAt(0, 0), "900");
    EXPECT_TRUE(window.isWindowModified());
    EXPECT_NE(view->grab().toImage(), before) << "drawn with the new value";
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}

// The author turns a chart to a query of a SQLite file beside the page on its Contents page; the
// save runs the query, and the chart drawn in the designer shows the rows the page now holds.
TEST(Designer, AChartTurnedToADatabaseQueryShowsTheQuerysRowsOnceSaved) {
    Fixture f;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.dir.file("data.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(k TEXT, v INT); INSERT INTO t VALUES ('Alpha', 70), ('Beta', 30);", nullptr, nullptr, nullptr);
    // Closed before the designer runs its query, so this connection holds no lock on the file.
    sqlite3_close(db);
    designer::DesignerWindow window(f.path);
    window.show();
    f.trigger(window, "actInsertChart");
    pvtest::WhenModalOpens([](QWidget* frame) {
        auto* tabs = Child<QTabWidget>(frame, "Tabs");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == "Contents") tabs->setCurrentIndex(i);
        auto* query = Child<QRadioButton>(frame, "rbDatabase");
        // A radio button reacts to clicks on its indicator and text, and the middle of a wide one
        // may lie beyond both, so the click goes near the left edge.
        QTest::mouseClick(query, Qt::LeftButton, {}, QPoint(8, query->height() / 2));
        // A bare file name: it has to be found beside the page, since the database was created in
        // the page's directory.
        QTest::keyClicks(Child<QLineEdit>(frame, "txtCONNECTION"), "sqlite:data.db");
        QTest::keyClicks(Child<QPlainTextEdit>(frame, "txtSQL"), "SELECT k, v FROM t");
        // Column 1, k, supplies the labels and leaves v as the only data column. The row ('Beta',
        // 30) thus becomes row 1 with its value at column 0, as checked after the save.
        QTest::keyClicks(Child<QLineEdit>(frame, "txtColLabel"), "1");
        pvtest::Grab(frame, "PropertyFrameContentsQuery");
        QTest::mouseClick(Child<QPushButton>(frame, "cmdOK"), Qt::LeftButton);
    });
    f.trigger(window, "actProperties");
    auto& chart = dynamic_cast<ChartDTC&>(*window.page().at(0).control);
    EXPECT_EQ(chart.GetProperty("FPDBQUERY"), "SELECT k, v FROM t");
    auto* view = Child<designer::ControlView>(&window, "view_Chart1");
    // Taken after OK but before the save, so a difference later comes from the query's rows and
    // not from the edit of the properties.
    const QImage before = view->grab().toImage();

    f.trigger(window, "actSave");
    EXPECT_TRUE(f.boxes.boxes().shown.empty()) << testing::PrintToString(f.boxes.boxes().shown.size());
    // The save itself changes the chart's data, and that must not leave the page marked as
    // modified.
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(chart.getChart()->rowLabel(0), "Alpha");
    EXPECT_EQ(chart.getChart()->valueAt(1, 0), "30");
    // The rows in the file and those in the open designer must be the same text, or the author
    // would look at data other than what the page holds.
    EXPECT_EQ(page::PageHost(f.path).chart("Chart1")->GetProperty("Contents"), chart.GetProperty("Contents"));
    EXPECT_NE(view->grab().toImage(), before) << "drawn with the query's rows";
    pvtest::Grab(&window, "DesignerQueryChart");
}

TEST(Designer, AChartsStylesAndCustomMenuReachTheSavedPage) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    f.trigger(window, "actInsertChart");
    const std::string menu = "<xml><ITEM type=\"script\" param=\"alert(1)\">Hello</></>";
    pvtest::WhenModalOpens([&](QWidget* frame) {
        // Registered before cmdMenuBuilder is clicked, because the builder opens on top of the
        // frame whose steps are running here.
        pvtest::WhenModalOpens(
            [&](QWidget* editor) {
                // The cast is unchecked and relies on the name filter below, which picks the
                // builder by its object name.
                auto* builder = static_cast<menu::frmMenuBuilder*>(editor);
                // The fields are filled directly instead of through the builder's widgets, and
                // before accept(), which ends the dialog.
                builder->xml = menu;
                builder->useCustomMenu = true;
                builder->accept();
            },
            "frmMenuBuilder");
        auto* border = Child<QCheckBox>(frame, "chkHasBorder");
        QTest::mouseClick(border, Qt::LeftButton, {}, QPoint(8, border->height() / 2));  // on the box
        QTest::mouseClick(Child<QPushButton>(frame, "cmdMenuBuilder"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(frame, "cmdOK"), Qt::LeftButton);
    });
    f.trigger(window, "actProperties");
    f.trigger(window, "actSave");
    std::string saved = pvtest::ReadFile(f.path);
    EXPECT_NE(saved.find("data-usemenu=\"Yes\""), std::string::npos);
    // The style text sits inside an HTML attribute, so its own quotes are written as &quot;.
    EXPECT_NE(saved.find("HasBorder=&quot;true&quot;"), std::string::npos) << "the chart's style in the page";
    EXPECT_EQ(page::PageHost(f.path).chart("Chart1")->GetProperty("MENU"), menu);
}

TEST(Designer, DataImportedIntoAChartFromATextFileOrAWorkbookReachesTheSavedPage) {
    Fixture f;
    // Both dialogs keep their choices at class level, beyond the life of one dialog, so choices
    // left by an earlier test are dropped first.
    content::frmCsvParser::ForgetChoices();
    content::frmXlsParser::ForgetChoices();
    designer::DesignerWindow window(f.path);
    f.trigger(window, "actInsertChart");
    f.trigger(window, "actInsertButton");
    EXPECT_FALSE(Child<QAction>(&window, "actImportText")->isEnabled()) << "a button has no data";
    window.select({0});
    EXPECT_TRUE(Child<QAction>(&window, "actImportSheet")->isEnabled());
    // Saved so that the page starts unmodified; otherwise the check after the cancelled import
    // would prove nothing.
    f.trigger(window, "actSave");
    const std::string before = window.page().at(0).control->GetValue("Contents");

    // Cancelled, the chart keeps its data.
    const std::string csv = f.dir.file("sales.csv");
    // The first cell is empty because it is the corner between the column labels North and South
    // and the row labels Q1 and Q2.
    pvtest::WriteFile(csv, ",North,South\r\nQ1,10,12\r\nQ2,11,13\r\n");
    // cmdBrowse gets this path as the answer to its file dialog.
    f.dialogs.dialogs().file = csv;
    pvtest::WhenModalOpens(
        [](QWidget* dialog) {
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdBrowse"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        },
        "frmCsvParser");
    f.trigger(window, "actImportText");
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(window.page().at(0).control->GetValue("Contents"), before);

    // No browsing this time: Import is clicked at once, so the dialog must still know the file
    // picked before the cancel.
    pvtest::WhenModalOpens(
        [](QWidget* dialog) { QTest::mouseClick(Child<QPushButton>(dialog, "cmdImport"), Qt::LeftButton); },
        "frmCsvParser");
    f.trigger(window, "actImportText");
    EXPECT_TRUE(window.isWindowModified());
    // Values run row by row: 10 and 12 for Q1, then 11 and 13 for Q2. The comparison is exact,
    // down to the closing tag, which is </xml> here and </> in the workbook's text below.
    const std::string text = "<xml><rows><row>Q1</><row>Q2</></><cols><col>North</><col>South</></><data>"
                             "<value>10</><value>12</><value>11</><value>13</></></xml>";
    EXPECT_EQ(dynamic_cast<ChartDTC&>(*window.page().at(0).control).GetProperty("Contents"), text);

    f.dialogs.dialogs().file = std::string(PV_TEST_DIR) + "/content/workbooks/sample.xlsx";
    pvtest::WhenModalOpens(
        [](QWidget* dialog) {
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdBrowse"), Qt::LeftButton);
            auto* corner = Child<QLineEdit>(dialog, "txtCorner");
            corner->selectAll();
            // The table in the workbook does not begin at the first cell, so the corner is set to
            // C3 before importing.
            QTest::keyClicks(corner, "C3");
            QTest::mouseClick(Child<QPushButton>(dialog, "cmdImport"), Qt::LeftButton);
        },
        "frmXlsParser");
    f.trigger(window, "actImportSheet");
    f.trigger(window, "actSave");
    // The sheet's table replaces the text file's data completely, with North and South now as
    // rows: 10 and 2.5 for North, 0.3 and -7 for South.
    const std::string sheet = "<xml><rows><row>North</><row>South</></><cols><col>Q1</><col>Q2</></><data>"
                              "<value>10</><value>2.5</><value>0.3</><value>-7</></></>";
    std::unique_ptr<ChartDTC> saved = page::PageHost(f.path).chart("Chart1");
    EXPECT_EQ(saved->GetProperty("Contents"), sheet);
    EXPECT_EQ(saved->getChart()->rowCount(), 2);
    EXPECT_EQ(saved->getChart()->colCount(), 2);
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}

TEST(Designer, OKWithoutAChangeLeavesThePageUnmodifiedAndAnEditMarksIt) {
    Fixture f;
    designer::DesignerWindow window(f.path);
    f.trigger(window, "actInsertChart");
    // Saving gives the page a clean starting point, so any modified flag seen later was set by the
    // property frame.
    f.trigger(window, "actSave");
    ASSERT_FALSE(window.page().modified());
    // Every page of the chart writes all its fields on OK, as it was loaded.
    pvtest::WhenModalOpens([&](QWidget* frame) { QTest::mouseClick(Child<QPushButton>(frame, "cmdOK"), Qt::LeftButton); });
    f.trigger(window, "actProperties");
    EXPECT_FALSE(window.page().modified()) << "nothing the page keeps of the chart changed";
    EXPECT_FALSE(window.isWindowModified());

    pvtest::WhenModalOpens([&](QWidget* frame) {
        // One differing field among the many written on OK is enough to mark the page.
        Child<QLineEdit>(frame, "txtBucketCount")->setText("7");
        QTest::mouseClick(Child<QPushButton>(frame, "cmdOK"), Qt::LeftButton);
    });
    f.trigger(window, "actProperties");
    EXPECT_TRUE(window.page().modified());
}
