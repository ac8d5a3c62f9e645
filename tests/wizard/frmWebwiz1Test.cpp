// The wizard's window driven as an author would, with the offscreen platform: its layout for
// zero, one and several site types, Finish and Cancel. Pictures go to build/ui/frmWebwiz1*.png.

#include "wizard/frmWebwiz1.h"
#include "WizardTestSupport.h"
#include "wizard/QtMessages.h"
#include "wizard/SiteWizard.h"
#include "wizard/WIZUTIL.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include <gtest/gtest.h>

using namespace pv::wizard;
using namespace wizardtest;

namespace {

// Searches all descendants by object name and type. A missing control throws with its name, which
// gtest reports as a failure, instead of giving a null that the caller would dereference.
template <class T> T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(name);
    if (!found) throw std::runtime_error(std::string("no child named ") + name);
    return found;
}

// Handles pending events and waits 20 ms so that layout and painting have settled before the
// picture is taken. Whether the picture was saved has no effect on the test's outcome.
void grab(QWidget* window, const std::string& name) {
    QApplication::processEvents();
    QTest::qWait(20);
    QDir().mkpath(PV_GRAB_DIR);
    window->grab().save(QString::fromStdString(std::string(PV_GRAB_DIR) + "/" + name + ".png"));
}

// A window over the fixture with the given file list text, shown.
struct Window {
    // The file list is on disk before the wizard is built over the fixture. Events are processed
    // after show() so that the layout is done and tests can compare geometry at once.
    explicit Window(const std::string& fileListText = FixtureFileList, const std::string& commandLine = "") {
        WriteFile(fixture.fileList, fileListText);
        wizard = std::make_unique<SiteWizard>(fixture.setup(), commandLine, messages);
        window = std::make_unique<frmWebwiz1>(*wizard);
        window->show();
        QApplication::processEvents();
    }
    // Type n counts from 0, so type(1) finds "cbType1", the second button.
    QRadioButton* type(int n) {
        return child<QRadioButton>(window.get(), QString("cbType%1").arg(n).toLatin1());
    }
    QString explanation() { return child<QLabel>(window.get(), "lblMessageText")->text(); }
    QWidget* panel() { return child<QWidget>(window.get(), "lblMessage"); }
    QWidget* frame() { return child<QGroupBox>(window.get(), "frmOptions"); }
    // Clicks a type button on its round indicator, where an author would.
    void choose(int n) { QTest::mouseClick(type(n), Qt::LeftButton, {}, QPoint(8, type(n)->height() / 2)); }

    // The order of these members matters: they are destroyed from the bottom up, so the window
    // goes before the wizard it refers to, and the wizard before the messages and the fixture.
    Fixture fixture;
    RecordingMessages messages;
    std::unique_ptr<SiteWizard> wizard;
    std::unique_ptr<frmWebwiz1> window;
};

} // namespace

TEST(frmWebwiz1, SeveralTypesAreOfferedWithTheExplanationBelowThem) {
    // Only the [info] part is replaced: the fixture's own text is joined on from "[FileList0]"
    // onwards. If the fixture lost that section, find would give npos and substr would throw.
    Window w(
        "[info]\r\nWEB0=Run-time only;Just the run-time.\r\nWEB1=Run-time and samples;The run-time and the "
        "sample pages: open index.html in the new folder.\r\nWEB2=Pages only;Only pages.\r\n" +
        std::string(FixtureFileList).substr(std::string(FixtureFileList).find("[FileList0]")));
    frmWebwiz1& window = *w.window;
    EXPECT_EQ(window.windowTitle(), "Plotvane Wizard");
    EXPECT_EQ(child<QLabel>(&window, "Label2")->text(), "Welcome to Plotvane Wizard ");
    EXPECT_EQ(child<QLineEdit>(&window, "txtBaseDir")->text(), "Plotvane3D");
    EXPECT_EQ(child<QPushButton>(&window, "btnFinish")->text(), "&Finish");
    EXPECT_TRUE(child<QPushButton>(&window, "btnFinish")->isDefault());

    // The window has buttons for six types, 0 to 5. The three named in [info] must be both visible
    // and enabled, and the other three neither.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(w.type(n)->isVisible() && w.type(n)->isEnabled()) << n;
    for (int n = 3; n < 6; ++n)
        EXPECT_FALSE(w.type(n)->isVisible() || w.type(n)->isEnabled()) << n;
    EXPECT_EQ(w.type(1)->text(), "Run-time and samples");
    // The first type is chosen from the start, so its explanation shows before any click.
    EXPECT_TRUE(w.type(0)->isChecked());
    EXPECT_EQ(w.explanation(), "Just the run-time.");
    // geometry() is relative to a widget's parent, so these comparisons mean something only
    // between widgets that share one.
    EXPECT_GE(w.panel()->geometry().top(), w.type(2)->geometry().bottom());
    EXPECT_LE(w.frame()->geometry().bottom(), child<QPushButton>(&window, "btnFinish")->geometry().top());

    w.choose(1);
    EXPECT_EQ(window.selectedType(), 1);
    EXPECT_EQ(w.explanation(), "The run-time and the sample pages: open index.html in the new folder.");
    grab(&window, "frmWebwiz1-three-types");
}

TEST(frmWebwiz1, TheShippedFileListOffersTheRunTimeAloneOrWithTheSamplePages) {
    // Reads the installed list from the source tree, so a changed caption in that file must be
    // changed here too.
    Window w(ReadFile(PV_SOURCE_DIR "/install/Plotvane3D.inf"));
    EXPECT_EQ(w.type(0)->text(), "Chart run-time only");
    EXPECT_EQ(w.type(1)->text(), "Chart run-time and sample pages");
    EXPECT_FALSE(w.type(2)->isVisible());
    w.choose(1);
    EXPECT_TRUE(w.explanation().contains("index.html"));
    grab(w.window.get(), "frmWebwiz1");
}

TEST(frmWebwiz1, OneTypeIsUsedWithoutAChoiceAndNoTypeHidesTheFrame) {
    // A single type leaves nothing to choose: its button is hidden, but the frame stays for the
    // explanation.
    Window one("[info]\r\nWEB0=Only;The only site "
               "type.\r\n[FileList0]\r\n$(ROOT)\\runtime\\*.js=$(BASE)/plotvane/*.js\r\n");
    EXPECT_FALSE(one.type(0)->isVisible());
    EXPECT_TRUE(one.frame()->isVisible());
    EXPECT_EQ(one.explanation(), "The only site type.");
    // The hidden button's own geometry would say little, so its size hint serves as the measure:
    // the panel must start less than one button's height from the top.
    EXPECT_LT(one.panel()->geometry().top(), one.type(0)->sizeHint().height())
        << "the explanation moves to the top";
    grab(one.window.get(), "frmWebwiz1-one-type");

    // With no [info] section and a plain [FileList], there is no type to offer or explain.
    Window none("[FileList]\r\n$(ROOT)\\runtime\\*.js=$(BASE)/*.js\r\n");
    EXPECT_FALSE(none.frame()->isVisible());
    EXPECT_LT(none.window->height(), one.window->height()) << "the hidden frame takes no room";
    grab(none.window.get(), "frmWebwiz1-no-type");

    QTest::mouseClick(child<QPushButton>(none.window.get(), "btnFinish"), Qt::LeftButton);
    EXPECT_FALSE(none.window->isVisible());
    EXPECT_EQ(Tree(none.fixture.web), (std::vector<std::string>{"Plotvane3D/", "Plotvane3D/plotvane.js"}));
}

TEST(frmWebwiz1, FinishCreatesTheChosenSiteUnderTheTypedBaseAndCloses) {
    Window w;
    w.choose(1);
    QLineEdit* base = child<QLineEdit>(w.window.get(), "txtBaseDir");
    // The box already holds the preset base, and typed keys would only add to it.
    base->clear();
    QTest::keyClicks(base, "Charts");
    QTest::mouseClick(child<QPushButton>(w.window.get(), "btnFinish"), Qt::LeftButton);

    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_EQ(w.window->result(), QDialog::Accepted);
    // Both sample pages land directly under the typed base, and the script in a folder below it.
    EXPECT_EQ(Tree(w.fixture.web),
              (std::vector<std::string>{"Charts/", "Charts/bar.html", "Charts/index.html", "Charts/plotvane/",
                                        "Charts/plotvane/plotvane.js"}));
    // Null means that no override cursor is left, so one set during the work must have been taken
    // back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(frmWebwiz1, AFailedFinishLeavesTheWindowOpenAndReady) {
    struct Case {
        const char* name;
        std::string fileList;
        bool removeWeb;
        const char* message; // how the message begins
    };
    // The second case has two types with empty sections. The first is preselected, so Finish meets
    // a [FileList0] without entries.
    const Case cases[] = {
        {"no web open", FixtureFileList, true, "There is no web open in the Explorer."},
        {"no documents for the type", "[info]\r\nWEB0=A;a\r\nWEB1=B;b\r\n[FileList0]\r\n[FileList1]\r\n",
         false, "The file list "},
    };
    for (const Case& c : cases) {
        Window w(c.fileList);
        // remove() deletes a folder only when it is empty and throws otherwise, so the fixture's
        // web must still be empty here.
        if (c.removeWeb) std::filesystem::remove(w.fixture.web);
        QPushButton* finish = child<QPushButton>(w.window.get(), "btnFinish");
        QTest::mouseClick(finish, Qt::LeftButton);
        // ASSERT rather than EXPECT, because the next check reads shown[0], which must exist.
        ASSERT_EQ(w.messages.shown.size(), 1u) << c.name;
        // rfind with position 0 can match only at the start, so a result of 0 means that the text
        // begins with the message.
        EXPECT_EQ(w.messages.shown[0].text.rfind(c.message, 0), 0u)
            << c.name << ": " << w.messages.shown[0].text;
        EXPECT_TRUE(w.window->isVisible()) << c.name;
        EXPECT_TRUE(finish->isEnabled()) << c.name;
        EXPECT_TRUE(child<QPushButton>(w.window.get(), "btnCancel")->isEnabled()) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    }
}

TEST(frmWebwiz1, TheAuthorReadsWhyFinishFailedInAMessageBox) {
    struct Case {
        const char* name;
        std::string fileList;
        std::string base;
        const char* grabName;
        QString reason; // on the box's last line
    };
    // The base "Site/" ends in a slash, so the folder below it comes out as "Site//plotvane", and
    // that name is refused.
    const Case cases[] = {
        {"no documents", "[info]\r\nWEB0=A;a\r\nWEB1=B;b\r\n[FileList0]\r\n", "Plotvane3D",
         "frmWebwiz1-no-documents", "You might need to reinstall Plotvane ."},
        {"a refused base", FixtureFileList, "Site/", "frmWebwiz1-refused-base",
         "Reason: \"Site//plotvane\" is refused"},
    };
    // The objects are built by hand because Window records its messages, while this test needs the
    // real boxes of QtMessages.
    for (const Case& c : cases) {
        Fixture fixture;
        WriteFile(fixture.fileList, c.fileList);
        QtMessages messages;
        SiteWizard wizard(fixture.setup(), "", messages);
        frmWebwiz1 window(wizard);
        window.show();
        child<QLineEdit>(&window, "txtBaseDir")->setText(QString::fromStdString(c.base));
        // Stays empty if no box appears, and the check of the last line then fails.
        QString shown;
        // The box is modal: it is read, pictured and closed from inside its own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = box->text();
            grab(box, c.grabName);
            box->button(QMessageBox::Ok)->click();
        });
        // The click returns only once the box is closed, so the timer has to be set before it.
        QTest::mouseClick(child<QPushButton>(&window, "btnFinish"), Qt::LeftButton);
        EXPECT_FALSE(shown.contains('\r')) << c.name << ": " << shown.toStdString();
        // Section -1 is the text after the last line break.
        EXPECT_TRUE(shown.section('\n', -1).startsWith(c.reason)) << c.name << ": " << shown.toStdString();
        EXPECT_TRUE(window.isVisible()) << c.name;
        // A failed Finish must leave no file or folder behind in the web.
        EXPECT_TRUE(Tree(fixture.web).empty()) << c.name;
    }
}

TEST(frmWebwiz1, CancelAndEscapeWriteCancelWhenTheHostWaits) {
    for (bool escape : {false, true}) {
        // This fixture only supplies the exchange file. It is declared before the window, so it
        // outlives it; the window works over a fixture of its own.
        Fixture exchangeOwner;
        std::string file = exchangeOwner.exchange("Blocking=1\r\n");
        Window w(FixtureFileList, file);
        if (escape)
            QTest::keyClick(w.window.get(), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>(w.window.get(), "btnCancel"), Qt::LeftButton);
        EXPECT_FALSE(w.window->isVisible()) << escape;
        EXPECT_EQ(pv::wizard::WIZUTIL::ReadProfileValue(file, "Output", "ExitStatus"), "cancel") << escape;
        // Cancelling reports a status but leaves the web untouched.
        EXPECT_TRUE(Tree(w.fixture.web).empty());
    }
}

TEST(frmWebwiz1, TheCloseBoxClosesWithoutAStatus) {
    Fixture exchangeOwner;
    std::string file = exchangeOwner.exchange("Blocking=1\r\n");
    Window w(FixtureFileList, file);
    // The host waits here as well, yet close() must leave ExitStatus empty, unlike the Cancel
    // button and Escape, which write "cancel".
    w.window->close();
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_EQ(pv::wizard::WIZUTIL::ReadProfileValue(file, "Output", "ExitStatus"), "");
}
