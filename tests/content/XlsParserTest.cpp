/*
 * Drives the workbook import dialog through its widgets, with mouse clicks and key presses, and
 * checks what they show, the XML the dialog leaves behind and the message boxes raised. A test
 * makes one Fixture and calls run for each opening; the lambda it passes acts on the modal dialog
 * and has to close it, after which run returns the document. The answer of the file dialog must be
 * set before cmdBrowse is clicked. The workbook's name outlives a dialog, so a later opening in
 * the same test starts from the one before.
 */
#include "content/frmXlsParser.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace pv;
using pvtest::Child;

namespace {

const std::string Xlsx = std::string(PV_TEST_DIR) + "/content/workbooks/sample.xlsx";
const std::string Xls = std::string(PV_TEST_DIR) + "/content/workbooks/sample.xls";

struct Fixture {
    // The dialog's choices live longer than any one dialog, so without this a test would start
    // with the workbook of the test run before it in the same process.
    Fixture() { content::frmXlsParser::ForgetChoices(); }

    // Opens a dialog, does `act` while it is shown modally and gives what its caller reads.
    std::string run(const std::function<void(QWidget*)>& act) {
        // A new dialog for each run: what a second opening still shows was kept outside the dialog
        // object.
        content::frmXlsParser dialog;
        // Registered before exec, which does not return until the dialog closes.
        pvtest::WhenModalOpens(
            [&](QWidget* shown) {
                act(shown);
                // A lambda that leaves the dialog open would keep exec waiting for ever, so the
                // run is failed and the dialog rejected.
                if (shown->isVisible()) {
                    ADD_FAILURE() << "the dialog was left open";
                    dialog.reject();
                }
            },
            "frmXlsParser");
        dialog.exec();
        return dialog.xml;
    }

    // These records span all runs of one fixture, so a count of boxes at the end of a test covers
    // every opening in it.
    pvtest::ScopedMessageBoxes boxes;
    pvtest::ScopedDialogs dialogs;
    pvtest::TempDir dir;
};

void click(QWidget* form, const char* name) {
    QTest::mouseClick(Child<QAbstractButton>(form, name), Qt::LeftButton);
}

void setChecked(QWidget* form, const char* name, bool checked) {
    // Clicks only when the state differs, so the call sets the box and never toggles it by
    // accident.
    auto* box = Child<QCheckBox>(form, name);
    // On its box: the check box is as wide as the dialog, its text is not.
    if (box->isChecked() != checked) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void type(QWidget* form, const char* name, const std::string& text) {
    auto* box = Child<QLineEdit>(form, name);
    // The first key replaces the selected text. The keys arrive one by one, so the dialog passes
    // through partial addresses, such as "C" on the way to "C3".
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(text));
}

std::vector<QString> sheets(QWidget* form) {
    auto* list = Child<QComboBox>(form, "cmbSheets");
    std::vector<QString> names;
    for (int i = 0; i < list->count(); ++i)
        names.push_back(list->itemText(i));
    return names;
}

std::vector<QString> labels(QHeaderView* header, QTableWidget* table) {
    std::vector<QString> texts;
    // Every section counted here needs a header item, because its text is read without a null
    // check; call this only for a header the dialog has filled.
    bool across = header->orientation() == Qt::Horizontal;
    int count = across ? table->columnCount() : table->rowCount();
    for (int i = 0; i < count; ++i)
        texts.push_back((across ? table->horizontalHeaderItem(i) : table->verticalHeaderItem(i))->text());
    return texts;
}

std::vector<QString> row(QTableWidget* table, int r) {
    std::vector<QString> cells;
    // A cell without an item gives "-", which keeps it apart from a cell whose text is empty.
    for (int c = 0; c < table->columnCount(); ++c)
        cells.push_back(table->item(r, c) ? table->item(r, c)->text() : "-");
    return cells;
}

bool importable(QWidget* form) {
    bool import = Child<QPushButton>(form, "cmdImport")->isEnabled();
    EXPECT_EQ(Child<QGroupBox>(form, "fRange")->isEnabled(), import) << "the range goes with Import";
    return import;
}

} // namespace

TEST(XlsParser, TheWorkbookIsRememberedAndTheRangeStartsAfreshAtEveryOpening) {
    Fixture f;
    std::string xml = f.run([&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Import Excel File");
        EXPECT_TRUE(sheets(form).empty());
        EXPECT_FALSE(importable(form));

        f.dialogs.dialogs().file = Xlsx;
        click(form, "cmdBrowse");
        EXPECT_EQ(sheets(form), (std::vector<QString>{"Sales", "Empty", "Squares", "Third & last"}));
        EXPECT_EQ(Child<QComboBox>(form, "cmbSheets")->currentText(), "Sales");
        EXPECT_TRUE(importable(form));
        EXPECT_EQ(Child<QLineEdit>(form, "txtOrigin")->text(), "A1");
        EXPECT_EQ(Child<QLineEdit>(form, "txtCorner")->text(), "A1");

        // Every choice is moved off its starting value before the dialog is cancelled, so the next
        // opening can show that only the workbook's name was kept.
        Child<QComboBox>(form, "cmbSheets")->setCurrentIndex(2);
        type(form, "txtOrigin", "B2");
        type(form, "txtCorner", "C3");
        setChecked(form, "ckFirstRow", false);
        click(form, "cmdCancel");
    });
    EXPECT_EQ(xml, "");
    EXPECT_EQ(f.dialogs.dialogs().asked, std::vector<std::string>{"Import"});
    EXPECT_EQ(f.dialogs.dialogs().filters, std::vector<std::string>{"Excel Files (*.xls *.xlsx);;All (*)"});

    const std::string notes = f.dir.file("notes.xls");
    // The name ends like a workbook's but the content is plain text, so the refusal has to come
    // from reading the file.
    pvtest::WriteFile(notes, "not a workbook");
    xml = f.run([&](QWidget* form) {
        EXPECT_EQ(Child<QLineEdit>(form, "txtFileName")->text(), QString::fromStdString(Xlsx));
        EXPECT_EQ(Child<QComboBox>(form, "cmbSheets")->currentText(), "Sales");
        EXPECT_EQ(Child<QLineEdit>(form, "txtOrigin")->text(), "A1");
        EXPECT_EQ(Child<QLineEdit>(form, "txtCorner")->text(), "A1");
        EXPECT_TRUE(Child<QCheckBox>(form, "ckFirstRow")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(form, "ckFirstCol")->isChecked());

        // A cancelled file dialog keeps the workbook.
        f.dialogs.dialogs().file.reset();
        click(form, "cmdBrowse");
        EXPECT_EQ(sheets(form).size(), 4u);

        // A typed name is opened at Return; a file that is no workbook lists nothing and says why.
        type(form, "txtFileName", notes);
        QTest::keyClick(Child<QLineEdit>(form, "txtFileName"), Qt::Key_Return);
        EXPECT_TRUE(form->isVisible()) << "Return in the file box does not import";
        EXPECT_TRUE(sheets(form).empty());
        EXPECT_FALSE(importable(form));
        EXPECT_NE(Child<QLabel>(form, "lblPreview")->text().indexOf("not a readable workbook"), -1)
            << Child<QLabel>(form, "lblPreview")->text().toStdString();
        // Closes the window without a button; like Cancel, this must leave no document.
        form->close();
    });
    EXPECT_EQ(xml, "");

    // The name is remembered even though the file could not be read.
    f.run([&](QWidget* form) {
        EXPECT_EQ(Child<QLineEdit>(form, "txtFileName")->text(), QString::fromStdString(notes));
        EXPECT_FALSE(importable(form));
        click(form, "cmdCancel");
    });
    // The unreadable file was reported in the preview label alone, never in a message box.
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}

// The expected document is not written down: the command line program is run with the same choices
// and its output must match the dialog's.
TEST(XlsParser, ImportGivesWhatTheCommandGivesForTheSameChoices) {
    struct Case {
        // Refers to one of the two file-level strings, which outlive the table.
        const std::string& book;
        int sheet;
        const char *origin, *corner;
        bool header, rowLabels;
    } cases[] = {
        {Xlsx, 0, "A1", "E4", true, true},         {Xls, 0, "A1", "C3", true, false},
        {Xlsx, 2, "$A$199", "B200", false, false}, {Xls, 3, "A1", "B2", false, true},
        {Xlsx, 0, "C3", "A1", true, true}, // a corner before the origin: empty sections
    };
    Fixture f;
    for (const Case& c : cases) {
        std::string xml = f.run([&](QWidget* form) {
            f.dialogs.dialogs().file = c.book;
            click(form, "cmdBrowse");
            Child<QComboBox>(form, "cmbSheets")->setCurrentIndex(c.sheet);
            type(form, "txtOrigin", c.origin);
            type(form, "txtCorner", c.corner);
            setChecked(form, "ckFirstRow", c.header);
            setChecked(form, "ckFirstCol", c.rowLabels);
            click(form, "cmdImport");
        });
        // The list in the dialog counts sheets from 0 and the command from 1: index 2 becomes
        // "--sheet 3".
        std::vector<std::string> args = {
            PLOTVANE_BIN, "import", "sheet",    c.book,  "--sheet", std::to_string(c.sheet + 1),
            "--origin",   c.origin, "--corner", c.corner};
        if (c.header) args.push_back("--header");
        if (c.rowLabels) args.push_back("--row-labels");
        pvtest::RunResult command = pvtest::Run(args);
        ASSERT_EQ(command.status, 0) << command.err;
        EXPECT_EQ(xml, command.out) << c.origin << ":" << c.corner;
        // Keeps two empty results from passing as equal; even the corner before its origin gives a
        // document with empty sections.
        EXPECT_FALSE(xml.empty());
    }
    EXPECT_TRUE(f.boxes.boxes().shown.empty());

    // An address without a row number: the reason alone, no document, the dialog closed.
    std::string xml = f.run([&](QWidget* form) {
        // No browsing is needed, as the last case's workbook is still remembered. The address is
        // already refused in the preview, yet Import can be clicked and then reports the same
        // reason in a box.
        type(form, "txtOrigin", "B");
        EXPECT_NE(Child<QLabel>(form, "lblPreview")->text().indexOf("has no row number"), -1);
        click(form, "cmdImport");
    });
    EXPECT_EQ(xml, "");
    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(f.boxes.boxes().shown[0].text, "Type mismatch: cell address \"B\" has no row number");
}

TEST(XlsParser, ThePreviewShowsTheChosenRangeAsItWillBeImported) {
    Fixture f;
    f.run([&](QWidget* form) {
        f.dialogs.dialogs().file = Xlsx;
        click(form, "cmdBrowse");
        auto* table = Child<QTableWidget>(form, "grdPreview");
        // A1:C3 is three rows by three columns. With both label boxes checked, the first row and
        // the first column become headers, which leaves two by two values.
        type(form, "txtCorner", "C3");
        EXPECT_EQ(labels(table->horizontalHeader(), table), (std::vector<QString>{"Q1", "Q2"}));
        EXPECT_EQ(labels(table->verticalHeader(), table), (std::vector<QString>{"North", "South"}));
        EXPECT_EQ(row(table, 0), (std::vector<QString>{"10", "2.5"}));
        EXPECT_EQ(row(table, 1), (std::vector<QString>{"0.3", "-7"}));

        // Column A now counts as data, so its heading "Region" joins the column labels and "South"
        // moves into the cells.
        setChecked(form, "ckFirstCol", false);
        EXPECT_EQ(labels(table->horizontalHeader(), table), (std::vector<QString>{"Region", "Q1", "Q2"}));
        EXPECT_TRUE(table->verticalHeader()->isHidden());
        EXPECT_EQ(row(table, 1), (std::vector<QString>{"South", "0.3", "-7"}));

        // Another sheet, a longer range than is shown.
        Child<QComboBox>(form, "cmbSheets")->setCurrentIndex(2);
        // With no header row, A1:B200 has 200 rows of data, of which the table shows 50. Its last
        // row, index 49, is therefore row 50 of the sheet: 50 and 2500.
        setChecked(form, "ckFirstRow", false);
        type(form, "txtCorner", "B200");
        EXPECT_EQ(table->rowCount(), 50);
        EXPECT_EQ(row(table, 49), (std::vector<QString>{"50", "2500"}));
        EXPECT_EQ(Child<QLabel>(form, "lblPreview")->text(), "Preview (the first 50 rows):");

        // A bad address empties the table, so no rows of the previous range stay beside the error.
        type(form, "txtCorner", "Z");
        EXPECT_EQ(table->rowCount(), 0);
        EXPECT_EQ(Child<QLabel>(form, "lblPreview")->text(),
                  "No preview: Type mismatch: cell address \"Z\" has no row number");

        Child<QComboBox>(form, "cmbSheets")->setCurrentIndex(0);
        setChecked(form, "ckFirstRow", true);
        setChecked(form, "ckFirstCol", true);
        // A1:E4 is four rows by five columns; less the header row and the label column, three by
        // four remain.
        type(form, "txtCorner", "E4");
        EXPECT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->columnCount(), 4);
        pvtest::Grab(form, "frmXlsParser");
        click(form, "cmdCancel");
    });
}
