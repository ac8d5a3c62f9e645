/*
 * Drives the import dialog for separated text, frmCsvParser, as a user would, and checks its
 * preview, its remembered choices and the document it returns. Fixture writes the sample files,
 * and its run() opens a new dialog, lets a callback act while exec() blocks, and returns the
 * dialog's xml, which is empty unless an import succeeded. The dialog's choices outlive the dialog
 * object, so a Fixture forgets them first, while several run() calls in one test share them. Some
 * results are also compared with the output of the command line program for the same file and
 * options.
 */
#include "content/ImportPreview.h"
#include "content/frmCsvParser.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace pv;
using pvtest::Child;

namespace {

// Three ways to split the same lines: by comma, by semicolon and by tab, with quoted fields.
const char* const Mixed = "\"Name\";Q1,Q2\t'x'\r\n"
                          "\"A;B\",1;2\tz\r\n"
                          "'C,D';\"3\",4\n"
                          "E|5|6\r";

// The constructor's body runs after the members below are built, so the folder and both paths are
// ready when the files are written.
struct Fixture {
    Fixture() {
        content::frmCsvParser::ForgetChoices();
        pvtest::WriteFile(mixed, Mixed);
        // The quoted 11,5 holds a comma: it is one field when double quotes qualify and two when
        // nothing does.
        pvtest::WriteFile(sales, ",North,South\r\nQ1,10,12\r\nQ2,\"11,5\",13\r\n");
    }

    // Opens a dialog, does `act` while it is shown modally and gives what its caller reads.
    std::string run(const std::function<void(QWidget*)>& act) {
        // A new dialog for each call, so whatever the next call finds set was not kept in the
        // object.
        content::frmCsvParser dialog;
        pvtest::WhenModalOpens(
            [&](QWidget* shown) {
                shown->activateWindow();
                // Key events need the window to be active, or focus and typing may not reach its
                // boxes.
                EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
                act(shown);
                // exec() returns only when the dialog closes. If act forgot to close it the test
                // would hang, so it is closed here and reported as a failure.
                if (shown->isVisible()) {
                    ADD_FAILURE() << "the dialog was left open";
                    dialog.reject();
                }
            },
            "frmCsvParser");
        dialog.exec();
        return dialog.xml;
    }

    pvtest::ScopedMessageBoxes boxes;
    pvtest::ScopedDialogs dialogs;
    pvtest::TempDir dir;
    // Both paths are made from dir, which therefore has to be declared above them.
    std::string mixed = dir.file("mixed.txt");
    std::string sales = dir.file("sales.csv");
};

// An option button is clicked on its circle: the button may be wider than its text.
void click(QWidget* form, const char* name) {
    // Looked up by the common base class, so one helper serves push buttons and option buttons;
    // the cast below tells which kind it is.
    auto* button = Child<QAbstractButton>(form, name);
    QPoint at =
        qobject_cast<QRadioButton*>(button) ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// A click toggles, so it is sent only when the box is not yet in the wanted state. Calling this
// twice with the same value is harmless.
void setChecked(QWidget* form, const char* name, bool checked) {
    auto* box = Child<QCheckBox>(form, name);
    // On its box: the check box is as wide as the dialog, its text is not.
    if (box->isChecked() != checked) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void chooseFile(pvtest::ScopedDialogs& dialogs, QWidget* form, const std::string& path) {
    // The file dialog's answer has to be set first, because the click asks for it at once.
    dialogs.dialogs().file = path;
    click(form, "cmdBrowse");
}

bool checked(QWidget* form, const char* name) {
    return Child<QAbstractButton>(form, name)->isChecked();
}

// A cell without an item gives "-", which keeps it apart from a cell whose text is empty.
std::vector<QString> row(QTableWidget* table, int r) {
    std::vector<QString> cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells.push_back(table->item(r, c) ? table->item(r, c)->text() : "-");
    return cells;
}

// Needs a header item in each column, so call it while the first row supplies the labels. A column
// beyond the labels has an item with empty text.
std::vector<QString> columnLabels(QTableWidget* table) {
    std::vector<QString> labels;
    for (int c = 0; c < table->columnCount(); ++c)
        labels.push_back(table->horizontalHeaderItem(c)->text());
    return labels;
}

} // namespace

TEST(CsvParser, ChoicesAreRememberedFromOneOpeningToTheNextButTheCheckBoxesStartChecked) {
    Fixture f;
    // The first of three openings: it finds the defaults, changes them and cancels. Cancelling
    // gives no document but still keeps the choices.
    std::string xml = f.run([&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), "Import File");
        EXPECT_TRUE(checked(form, "rbComma"));
        EXPECT_TRUE(checked(form, "rbNone"));
        EXPECT_EQ(Child<QLineEdit>(form, "txtOther")->text(), ",");
        EXPECT_TRUE(checked(form, "ckFirstRow"));
        EXPECT_TRUE(checked(form, "ckFirstCol"));
        EXPECT_EQ(Child<QLineEdit>(form, "txtFileName")->text(), "");
        EXPECT_EQ(Child<QComboBox>(form, "cmbCharset")->currentText(), "Automatic");

        chooseFile(f.dialogs, form, f.sales);
        click(form, "rbSemicolon");
        click(form, "rbDoubleQuote");
        setChecked(form, "ckFirstRow", false);
        Child<QComboBox>(form, "cmbCharset")->setCurrentIndex(content::frmCsvParser::Utf8Charset);
        click(form, "cmdCancel");
    });
    EXPECT_EQ(xml, "");
    // One entry means that the file dialog was opened once, with the title Import.
    EXPECT_EQ(f.dialogs.dialogs().asked, std::vector<std::string>{"Import"});
    EXPECT_EQ(f.dialogs.dialogs().filters,
              std::vector<std::string>{"Text Files (*.csv *.txt *.tab *.asc);;All (*)"});

    f.run([&](QWidget* form) {
        EXPECT_EQ(Child<QLineEdit>(form, "txtFileName")->text(), QString::fromStdString(f.sales));
        EXPECT_TRUE(checked(form, "rbSemicolon"));
        EXPECT_TRUE(checked(form, "rbDoubleQuote"));
        EXPECT_TRUE(checked(form, "ckFirstRow")) << "the check boxes are not remembered";
        EXPECT_EQ(Child<QComboBox>(form, "cmbCharset")->currentIndex(), content::frmCsvParser::Utf8Charset);

        // A cancelled file dialog keeps the file; a separator typed after "Other:" is remembered too.
        f.dialogs.dialogs().file.reset();
        click(form, "cmdBrowse");
        EXPECT_EQ(Child<QLineEdit>(form, "txtFileName")->text(), QString::fromStdString(f.sales));
        click(form, "rbSingleQuote");
        auto* other = Child<QLineEdit>(form, "txtOther");
        // Clicking into the box also selects the option beside it, which the third opening finds
        // checked.
        QTest::mouseClick(other, Qt::LeftButton);
        other->selectAll();
        QTest::keyClicks(other, "|");
        // Closing the window, like cancelling, keeps the choices.
        form->close();
    });

    f.run([&](QWidget* form) {
        EXPECT_TRUE(checked(form, "rbOther"));
        EXPECT_EQ(Child<QLineEdit>(form, "txtOther")->text(), "|");
        EXPECT_TRUE(checked(form, "rbSingleQuote"));
        click(form, "rbComma");
        click(form, "rbDoubleQuote");
        pvtest::Grab(form, "frmCsvParser");
        click(form, "cmdCancel");
    });
}

TEST(CsvParser, ImportIsEnabledOnlyForAReadableFileAndAnOtherSeparatorThatIsThere) {
    Fixture f;
    f.run([&](QWidget* form) {
        auto* import = Child<QPushButton>(form, "cmdImport");
        auto* file = Child<QLineEdit>(form, "txtFileName");
        EXPECT_FALSE(import->isEnabled()) << "no file";
        // Two paths that cannot be read as a file: one that does not exist and one that is a
        // folder.
        for (const std::string& path : {f.dir.file("missing.csv"), f.dir.path()}) {
            file->clear();
            QTest::keyClicks(file, QString::fromStdString(path));
            EXPECT_FALSE(import->isEnabled()) << path;
        }
        file->clear();
        QTest::keyClicks(file, QString::fromStdString(f.sales));
        EXPECT_TRUE(import->isEnabled());

        // Going into the box beside "Other:" chooses it; emptied, it leaves nothing to split at.
        auto* other = Child<QLineEdit>(form, "txtOther");
        QTest::mouseClick(other, Qt::LeftButton);
        EXPECT_TRUE(checked(form, "rbOther"));
        // The click may leave the cursor in front of the separator, where Backspace would delete
        // nothing, so the cursor goes to the end first.
        QTest::keyClick(other, Qt::Key_End);
        QTest::keyClick(other, Qt::Key_Backspace);
        EXPECT_EQ(other->text(), "");
        EXPECT_FALSE(import->isEnabled());
        // The preview's caption tells the user which box is keeping the import disabled.
        EXPECT_NE(Child<QLabel>(form, "lblPreview")->text().indexOf("Other:"), -1);
        QTest::keyClicks(other, ";");
        EXPECT_TRUE(import->isEnabled());
        click(form, "rbTab");
        EXPECT_TRUE(import->isEnabled());
        click(form, "cmdCancel");
    });
}

TEST(CsvParser, ImportGivesWhatTheCommandGivesForTheSameChoices) {
    // Each entry pairs the dialog's buttons with the command's words for the same choice. The five
    // entries cover the five separators, the three qualifiers and all four combinations of labels.
    struct Case {
        const char* option;
        const char* separator; // as the command names it
        const char* quote;
        const char* qualifier;
        bool header, rowLabels;
    } cases[] = {
        {"rbComma", "comma", "rbNone", "none", true, true},
        {"rbSemicolon", "semicolon", "rbDoubleQuote", "double", true, false},
        {"rbTab", "tab", "rbSingleQuote", "single", false, true},
        {"rbBlank", "blank", "rbNone", "none", false, false},
        {"rbOther", "|", "rbDoubleQuote", "double", true, true},
    };
    Fixture f;
    for (const Case& c : cases) {
        std::string xml = f.run([&](QWidget* form) {
            chooseFile(f.dialogs, form, f.mixed);
            // This option needs its character typed, and going into the box selects it. The
            // std::string makes this a comparison of text, not of pointers.
            if (std::string(c.option) == "rbOther") {
                auto* other = Child<QLineEdit>(form, "txtOther");
                QTest::mouseClick(other, Qt::LeftButton);
                other->selectAll();
                QTest::keyClicks(other, c.separator);
            } else {
                click(form, c.option);
            }
            click(form, c.quote);
            // Both boxes are set in each round, and so are separator and qualifier, because the
            // last round's options are remembered.
            setChecked(form, "ckFirstRow", c.header);
            setChecked(form, "ckFirstCol", c.rowLabels);
            click(form, "cmdImport");
        });
        std::vector<std::string> args = {PLOTVANE_BIN,  "import",    "text",        f.mixed,
                                         "--separator", c.separator, "--qualifier", c.qualifier};
        // These switches have no value: leaving one out is how the command is told no.
        if (c.header) args.push_back("--header");
        if (c.rowLabels) args.push_back("--row-labels");
        pvtest::RunResult command = pvtest::Run(args);
        ASSERT_EQ(command.status, 0) << command.err;
        EXPECT_EQ(xml, command.out) << c.option;
        // Two empty results would also be equal, so the comparison above needs this check beside
        // it.
        EXPECT_FALSE(xml.empty());
    }
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}

TEST(CsvParser, AFailedImportSaysWhyClosesAndGivesNothing) {
    Fixture f;
    // With row labels, the empty line in the middle has none to give.
    pvtest::WriteFile(f.dir.file("gap.csv"), "a,b\r\n\r\nc,d\r\n");
    std::string xml = f.run([&](QWidget* form) {
        chooseFile(f.dialogs, form, f.dir.file("gap.csv"));
        // The preview already names the line before anything is imported, yet the import button
        // can still be pressed.
        EXPECT_NE(Child<QLabel>(form, "lblPreview")->text().indexOf("Line 2 has no fields"), -1)
            << Child<QLabel>(form, "lblPreview")->text().toStdString();
        click(form, "cmdImport");
    });
    EXPECT_EQ(xml, "");
    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(f.boxes.boxes().shown[0].text.rfind("Cannot Import File: ", 0), 0u)
        << f.boxes.boxes().shown[0].text;
}

TEST(CsvParser, ClosingWithTheCloseBoxHandsBackNoEarlierImport) {
    Fixture f;
    // One dialog is shown twice here, unlike in run(), which makes a new one each time: the result
    // of the first showing must not survive into the second.
    content::frmCsvParser dialog;
    pvtest::WhenModalOpens([&](QWidget* form) {
        chooseFile(f.dialogs, form, f.sales);
        click(form, "cmdImport");
    });
    dialog.exec();
    // Without a document from the first showing, the empty text at the end would prove nothing.
    ASSERT_FALSE(dialog.xml.empty());
    pvtest::WhenModalOpens([](QWidget* form) { form->close(); });
    dialog.exec();
    EXPECT_EQ(dialog.xml, "");
}

TEST(CsvParser, ThePreviewShowsTheLinesAsTheChoicesSplitThem) {
    Fixture f;
    f.run([&](QWidget* form) {
        chooseFile(f.dialogs, form, f.mixed);
        // The same table is refilled after each choice, so this pointer serves for the whole test.
        auto* table = Child<QTableWidget>(form, "grdPreview");
        // Comma, no qualifier, both kinds of labels.
        // A line with more values than there are labels makes a column without one.
        EXPECT_EQ(columnLabels(table), (std::vector<QString>{"Q2\t'x'", ""}));
        EXPECT_EQ(table->verticalHeaderItem(0)->text(), "\"A;B\"");
        EXPECT_EQ(row(table, 0), (std::vector<QString>{"1;2\tz", "-"}));
        // The third line splits at its two commas into 'C, then D';"3" and then 4. The first part
        // is the row label, which leaves two values for only one column label.
        EXPECT_EQ(row(table, 1), (std::vector<QString>{"D';\"3\"", "4"}));

        click(form, "rbSemicolon");
        click(form, "rbDoubleQuote");
        EXPECT_EQ(columnLabels(table), (std::vector<QString>{"Q1,Q2\t'x'"}));
        // Four lines less the header. They end in CR LF, LF and a lone CR, and each of these
        // counts as a line end.
        EXPECT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->verticalHeaderItem(0)->text(), "A;B") << "the qualifier keeps the separator";
        // The second line starts with a quoted A;B. The text between the closing quote and the
        // next semicolon, a comma and a 1, is dropped, which leaves 2, a tab and z as the only
        // value.
        EXPECT_EQ(row(table, 0), (std::vector<QString>{"2\tz"}));
        EXPECT_EQ(table->verticalHeaderItem(1)->text(), "'C,D'");
        EXPECT_EQ(row(table, 1), (std::vector<QString>{"3"}))
            << "text after the closing qualifier is dropped";

        // Without labels every field is a value and the headers are hidden.
        setChecked(form, "ckFirstRow", false);
        setChecked(form, "ckFirstCol", false);
        EXPECT_TRUE(table->horizontalHeader()->isHidden());
        EXPECT_TRUE(table->verticalHeader()->isHidden());
        EXPECT_EQ(table->rowCount(), 4);
        // With both boxes off, the corner field Name and the first line's other field become
        // values, so there is one row more than before.
        EXPECT_EQ(row(table, 0), (std::vector<QString>{"Name", "Q1,Q2\t'x'"}));
        EXPECT_EQ(Child<QLabel>(form, "lblPreview")->text(), "Preview:");

        // A long file shows its first rows; a line longer than the preview reads shows none.
        std::string many, wide(content::PreviewBytes + 10, 'x');
        for (int i = 1; i <= 120; ++i)
            many += std::to_string(i) + "\n";
        pvtest::WriteFile(f.dir.file("many.csv"), many);
        pvtest::WriteFile(f.dir.file("wide.csv"), wide + "\n1\n");
        chooseFile(f.dialogs, form, f.dir.file("many.csv"));
        EXPECT_EQ(table->rowCount(), content::PreviewRows);
        EXPECT_EQ(Child<QLabel>(form, "lblPreview")->text(), "Preview (the first 50 rows):");
        chooseFile(f.dialogs, form, f.dir.file("wide.csv"));
        // The rows of the file shown before must not stay behind when there is no preview.
        EXPECT_EQ(table->rowCount(), 0);
        EXPECT_TRUE(
            Child<QLabel>(form, "lblPreview")->text().startsWith("No preview: The first line is longer"));
        click(form, "cmdCancel");
    });
}

// Picks a character set from the list with the keyboard, as a person would.
void chooseCharset(QWidget* form, const QString& caption) {
    auto* list = Child<QComboBox>(form, "cmbCharset");
    int wanted = list->findText(caption);
    // Without this check an unknown caption would give -1, and the loop below would press Up at
    // the first entry for ever. A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_GE(wanted, 0) << caption.toStdString();
    list->setFocus();
    // Each key moves the list by one entry, so the direction is worked out again until the wanted
    // one is reached.
    while (list->currentIndex() != wanted)
        QTest::keyClick(list, list->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
}

TEST(CsvParser, TheCharacterSetDecidesHowTheTextReads) {
    Fixture f;
    // The byte-order mark for little-endian UTF-16, which the automatic choice goes by.
    std::string utf16 = "\xff\xfe";
    // Writes each unit with its low byte first, as the mark announces: U+6771 becomes 71 67.
    for (char16_t c : std::u16string(u"City,Pop\r\n\u6771\u4eac,1\r\n\u0141\u00f3d\u017a,2\r\n"))
        utf16 += std::string{char(c & 0xff), char(c >> 8)};
    std::string path = f.dir.file("cities.csv");
    pvtest::WriteFile(path, utf16);
    std::string xml = f.run([&](QWidget* form) {
        chooseFile(f.dialogs, form, path);
        auto* table = Child<QTableWidget>(form, "grdPreview");
        EXPECT_EQ(table->verticalHeaderItem(0)->text(), QString::fromUtf8("東京")) << "found by its byte-order mark";
        EXPECT_EQ(table->verticalHeaderItem(1)->text(), QString::fromUtf8("Łódź"));
        chooseCharset(form, "Western Europe (Windows-1252)");
        // As Windows-1252 the same bytes are read one by one, so the label can no longer be the
        // two characters.
        EXPECT_NE(table->verticalHeaderItem(0)->text(), QString::fromUtf8("東京"));
        chooseCharset(form, "Unicode (UTF-16)");
        EXPECT_EQ(table->verticalHeaderItem(0)->text(), QString::fromUtf8("東京"));
        click(form, "cmdImport");
    });
    // The o-acute fits the code page and stays one byte, while its neighbours become references
    // 321 and 378. The literal is split after \xf3 because the d that follows is a hex digit and
    // would be taken into the escape. The byte-order mark leaves no trace before City.
    EXPECT_EQ(xml, "<xml><rows>City<row>&#26481;&#20140;</><row>&#321;\xf3" "d&#378;</></><cols><col>Pop</></>"
                   "<data><value>1</><value>2</></></xml>");
    pvtest::RunResult command =
        pvtest::Run({PLOTVANE_BIN, "import", "text", path, "--header", "--row-labels", "--encoding", "UTF-16"});
    EXPECT_EQ(xml, command.out) << command.err;
}
