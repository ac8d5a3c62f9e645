/*
 * Checks the About dialog against a scratch installation: the texts it takes from the .COMPANY
 * section of DIAGRAM.DAT, and the switch of the image generation method, which asks first and then
 * writes to the same file. Fixture bundles the installation, the recorded message boxes and a
 * shown dialog, and templateBytes() rereads the file so that each test can compare it before and
 * after. A write failure is provoked with a process-wide file size limit.
 */
#include "controls/ImageGeneration.h"
#include "engine/IniModule.h"
#include "pages/AboutDialog.h"
#include "ui/UiSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace pv;
using pvtest::Child;

namespace {

const char* const Question =
    "You are about to change the image generation method. Are you sure you want to proceed?";

// Writes beyond `bytes` fail (with EFBIG instead of the signal) for the life of the object; unlike
// file permissions this holds for root too.
class ScopedFileSizeLimit {
  public:
    // Only the soft limit is lowered; the hard one stays, so the destructor may raise it again
    // without privileges. SIGXFSZ would by default end the process, and ignoring it turns the
    // event into a failed write.
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit is lifted before the old handler returns, so no write can meet the default action
    // of the signal in between.
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

struct Fixture {
    Fixture() { dialog.show(); }

    // Reads the file from disk on each call, so two calls show whether it changed in between.
    std::string templateBytes() const { return pvtest::ReadFile(install.templateFile("DIAGRAM.DAT")); }

    // The dialog is declared after install and boxes, so it is built when both are in place and
    // destroyed before them.
    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    pages::AboutDialog dialog;
    QRadioButton* standard = Child<QRadioButton>(&dialog, "rbStandard");
    QRadioButton* imageServer = Child<QRadioButton>(&dialog, "rbImageServer");
};

} // namespace

TEST(AboutDialog, TextsComeFromTheCompanySection) {
    struct Case {
        const char* section;
        const char* product;
        const char* copyright;
        const char* address;
    };
    // The product line joins product and version with a space and has no trailing space when the
    // version is absent. The single byte \xA9 in the section has to arrive as U+00A9.
    const Case cases[] = {
        {"#DEFINE .PRODUCT Chartwell Pro\r\n#DEFINE .VERSION 4.1\r\n#DEFINE .COPYRIGHT \xA9 2001 "
         "Chartwell\r\n"
         "#DEFINE .ADDRESS 1 Main Street",
         "Chartwell Pro 4.1", "\u00A9 2001 Chartwell", "1 Main Street"},
        {"#DEFINE .VERSION 4.1", "Plotvane DTC 4.1", "Copyright (c) Plotvane", ""},
        // An empty value counts as absent.
        {"#DEFINE .PRODUCT \"\"\r\n#DEFINE .VERSION 5", "Plotvane DTC 5", "Copyright (c) Plotvane", ""},
        {";", "Plotvane DTC", "Copyright (c) Plotvane", ""},
    };
    for (const Case& c : cases) {
        pvtest::ScopedInstall install;
        pvtest::ScopedMessageBoxes boxes;
        IniModule::ReplaceSection("DIAGRAM.DAT", ".COMPANY", c.section);
        // The checks sit in the callback and would be skipped unnoticed if no dialog opened; this
        // flag catches that.
        bool seen = false;
        pvtest::WhenModalOpens([&](QWidget* modal) {
            seen = true;
            EXPECT_EQ(modal->objectName(), "About");
            EXPECT_EQ(modal->windowTitle(), "About Plotvane DTC");
            EXPECT_EQ(Child<QLabel>(modal, "lblProduct")->text(), QString::fromUtf8(c.product));
            EXPECT_EQ(Child<QLabel>(modal, "lblCopyright")->text(), QString::fromUtf8(c.copyright));
            EXPECT_EQ(Child<QPlainTextEdit>(modal, "txtAddress")->toPlainText(),
                      QString::fromUtf8(c.address));
            // Once is enough for the nested call: ShowModal() has to return while the first dialog
            // is still open and leave it the active one.
            if (&c == &cases[0]) {
                pvtest::Grab(modal, "About");
                pages::AboutDialog::ShowModal();
                EXPECT_EQ(QApplication::activeModalWidget(), modal)
                    << "a second one opens while one is shown";
            }
            // Closing the dialog is what lets the outer ShowModal() return.
            QTest::mouseClick(Child<QPushButton>(modal, "cmdClose"), Qt::LeftButton);
        });
        pages::AboutDialog::ShowModal();
        EXPECT_TRUE(seen) << c.product;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Close closes";
        EXPECT_TRUE(boxes.boxes().shown.empty());
    }
}

TEST(AboutDialog, TheAuthorSwitchesToTheImageServerAndTheTemplateFileFollows) {
    Fixture f;
    EXPECT_TRUE(f.standard->isChecked());
    // The answer is set before the click, since the question is asked and answered while the click
    // is being handled.
    f.boxes.boxes().answer = MsgAnswer::Yes;
    QTest::mouseClick(f.imageServer, Qt::LeftButton);

    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    const pvtest::ShownBox& box = f.boxes.boxes().shown.front();
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.text, Question);
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_NE(f.templateBytes().find("[TARGETCONFIG]\r\n#DEFINE TARGETCONFIG IS\r\n"), std::string::npos);
    EXPECT_TRUE(f.imageServer->isChecked());

    // A dialog opened later shows the method in force without asking anything.
    pages::AboutDialog again;
    again.show();
    EXPECT_TRUE(Child<QRadioButton>(&again, "rbImageServer")->isChecked());
    // Still one box: setting the button from the stored method does not count as a change by the
    // user.
    EXPECT_EQ(f.boxes.boxes().shown.size(), 1u);
}

TEST(AboutDialog, ARefusedOrFailedSwitchLeavesTheFileAndTheButtonsOnTheMethodInForce) {
    Fixture f;
    const std::string before = f.templateBytes();
    // Taken before any attempt, so that a file left over from the failed write would show up as a
    // difference.
    const std::vector<std::string> files = pvtest::ListFolder(f.install.path() + "/DTC");

    f.boxes.boxes().answer = MsgAnswer::No;
    QTest::mouseClick(f.imageServer, Qt::LeftButton);
    EXPECT_EQ(f.boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(f.templateBytes(), before);
    EXPECT_TRUE(f.standard->isChecked());
    EXPECT_FALSE(f.imageServer->isChecked());

    f.boxes.boxes().answer = MsgAnswer::Yes;
    {
        // The block ends the limit right after the click, because it applies to every file the
        // process writes, including redirected test output.
        ScopedFileSizeLimit tiny(16);
        QTest::mouseClick(f.imageServer, Qt::LeftButton);
    }
    // One question was refused; the second attempt adds another question and then the error, which
    // makes three.
    ASSERT_EQ(f.boxes.boxes().shown.size(), 3u);
    EXPECT_EQ(f.boxes.boxes().shown[1].title, "Warning");
    const std::string& error = f.boxes.boxes().shown[2].text;
    // rfind() with position 0 tests whether the text starts with "Error(".
    EXPECT_EQ(error.rfind("Error(", 0), 0u) << error;
    EXPECT_NE(error.find("DIAGRAM.DAT"), std::string::npos) << error;
    EXPECT_EQ(f.templateBytes(), before);
    EXPECT_EQ(pvtest::ListFolder(f.install.path() + "/DTC"), files) << "no temporary file is left behind";
    // The click had moved the selection, so after the failure the dialog has to set the buttons
    // back to the method still in the file.
    EXPECT_TRUE(f.standard->isChecked());
    EXPECT_FALSE(f.imageServer->isChecked());
}
