/*
 * Drives a DesignedPage as the designer does: controls are inserted, changed, saved and previewed,
 * and the result is read back from disk, often through a separate PageHost. The fixture builds a
 * small installation with templates of known text, so the expected markup can be written out
 * exactly. Saving renders the controls, and that is where a bad template or a file changed in the
 * meantime shows up. A refused save must leave both the file and the unsaved changes as they were.
 */
#include "base/DtcError.h"
#include "controls/ButtonDTC.h"
#include "controls/ChartDTC.h"
#include "controls/page/DesignedPage.h"
#include "controls/page/PageHost.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using namespace pv;

namespace {

// GoogleTest makes a new fixture object for each test, so pages and installation files do not
// carry over from one to the next.
class DesignedPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must point to the temporary installation before a page is made, as the controls take
        // their templates from there.
        IniModule::SaveSettingValue("Default", "PATH", install.path());
        pvtest::WriteFile(install.path() + "/DTC/BUTTON.DAT",
                          "[PROPERTY]\r\n#DEFINE LABEL Go\r\n[TEMPLATE]\r\n<button id=$(BUTTONID)>$(LABEL)</button>\r\n");
        // Broken has a reference that is never closed. It can be inserted, but rendering it fails,
        // which gives a test a save that goes wrong.
        pvtest::WriteFile(install.path() + "/DTC/SNIPPET.DAT",
                          "[SNIPPET.Note]\r\n<p>$(TEXT)</p>\r\n[PROPERTY.Note]\r\n#DEFINE TEXT hello\r\n"
                          "[SNIPPET.Broken]\r\n$(OOPS\r\n[PROPERTY.Broken]\r\n");
        pvtest::WriteFile(install.path() + "/runtime/plotvane.js", "// run-time\n");
        // Charts use the real template, unlike the button and snippet, whose short ones are
        // written above.
        std::filesystem::copy_file(std::string(PV_SOURCE_DIR) + "/install/DTC/DIAGRAM.DAT", install.path() + "/DTC/DIAGRAM.DAT");
    }
    std::string file(const std::string& name = "page.html") const { return dir.file(name); }

    pvtest::ScopedSettings settings;
    pvtest::TempDir install, dir;
    pvtest::ScopedMessageBoxes boxes;
};

} // namespace

TEST_F(DesignedPageTest, ControlsInsertedMovedAndSavedKeepThePagesOwnText) {
    // The \xe9 bytes are not valid UTF-8; they must come through the save unchanged, not converted
    // or replaced.
    const std::string head = "<html><body>\n<p>\xe9t\xe9</p>\n", tail = "</body></html>\n";
    pvtest::WriteFile(file(), head + tail);
    {
        page::DesignedPage page(file());
        page.insert("button");
        page.insert("snippet", "Note");
        page.insert("button");
        EXPECT_EQ(page.at(0).site->name(), "Button1");
        EXPECT_EQ(page.at(2).site->name(), "Button2");
        EXPECT_TRUE(page.at(0).site->designMode());
        EXPECT_TRUE(page.modified());
        // The order becomes Note, Button1, Button2. The indexes below follow it: 2 is renamed to
        // Last, 1 is resized, and removing 0 drops the snippet, leaving Button1 and Last.
        page.swap(0, 1);
        page.rename(2, "Last");
        page.resize(1, 120, 40);
        page.remove(0);
        page.save();
        EXPECT_FALSE(page.modified());
    }
    std::string saved = pvtest::ReadFile(file());
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // head.
    EXPECT_EQ(saved.rfind(head, 0), 0u);
    EXPECT_EQ(saved.substr(saved.size() - tail.size()), tail);
    page::PageHost reread(file());
    ASSERT_EQ(reread.controls().size(), 2u);
    EXPECT_EQ(reread.controls()[0].id, "Button1");
    EXPECT_EQ(reread.controls()[0].width, 120);
    EXPECT_EQ(reread.controls()[1].id, "Last");
    // The template writes the control's name as its id, so the rename has to reach the rendered
    // markup too.
    EXPECT_NE(saved.find("<button id=Last>Go</button>"), std::string::npos);

    // Opened again, the controls are as saved and a further save changes nothing.
    page::DesignedPage again(file());
    ASSERT_EQ(again.count(), 2u);
    again.save();
    EXPECT_EQ(pvtest::ReadFile(file()), saved);
}

// The designer's new page is UTF-8, and so is what its controls write; they go inside <main>.
TEST_F(DesignedPageTest, ANewPageIsUtf8WithItsControlsInsideMain) {
    // An empty path means a page without a file yet, so the save below has to name one. With
    // parentheses instead of braces this line would declare a function.
    page::DesignedPage page{std::string()};
    page::LoadedControl& button = page.insert("button");
    // One letter is a single byte and the other a numeric reference; both must arrive as UTF-8,
    // and the space as &nbsp;.
    button.control->SetValue("LABEL", "Gen\xe8ve &#26481;");
    page.save(file());
    std::string text = pvtest::ReadFile(file());
    EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << text;
    size_t control = text.find("<button id=Button1>Gen\xc3\xa8ve&nbsp;\xe6\x9d\xb1</button>");
    // A missing button or <main> gives npos, the largest size_t, and so fails the comparison.
    EXPECT_TRUE(text.find("<main>") < control && control < text.find("</main>")) << text;
}

TEST_F(DesignedPageTest, TheHostRefusesNamesThatAreTakenOrNoNames) {
    page::DesignedPage page(file());
    page.insert("button");
    page.insert("chart");
    // One name already taken, then an empty one, a leading digit, a space and a hyphen.
    for (const char* bad : {"Button1", "", "1st", "a b", "x-y"}) {
        EXPECT_THROW(page.rename(1, bad), DtcError) << bad;
        EXPECT_EQ(page.at(1).site->name(), "Chart1");
    }
    EXPECT_THROW(page.resize(0, 0, 10), DtcError);
    // The refused resize must leave the width the button was inserted with.
    EXPECT_EQ(page.at(0).site->width(), 100);
}

TEST_F(DesignedPageTest, AFailingControlLeavesTheFileAsItWas) {
    pvtest::WriteFile(file(), "<html><body></body></html>");
    page::DesignedPage page(file());
    page.insert("snippet", "Broken");
    EXPECT_THROW(page.save(), DtcError);
    EXPECT_EQ(pvtest::ReadFile(file()), "<html><body></body></html>");
    // Still modified, so the failed save does not pass for a completed one.
    EXPECT_TRUE(page.modified());
    EXPECT_FALSE(boxes.boxes().shown.empty()) << "the author was told";
}

TEST_F(DesignedPageTest, AChartInTheDesignerShowsSampleDataAndPropertyChangesMarkThePage) {
    page::DesignedPage page(file());
    // The page keeps the control; the cast to a reference throws if it is no chart.
    auto& chart = dynamic_cast<ChartDTC&>(*page.insert("chart").control);
    EXPECT_TRUE(chart.hasDesignTimeChild());
    EXPECT_GT(chart.getDiagram()->rowCount(), 0) << "sample contents while the chart has none";
    // Clears the modified mark, so that the colour change alone can set it again. The listener is
    // added afterwards for the same reason.
    page.save();
    int told = 0;
    page.onChanged([&] { ++told; });
    chart.SetColor("GridColor", 0x0000FF);
    EXPECT_TRUE(page.modified());
    // One change may notify more than once, so the exact count is left open.
    EXPECT_GT(told, 0);
}

TEST_F(DesignedPageTest, APreviewHasThePageAndTheRunTimeBesideIt) {
    page::DesignedPage page(file("shop.html"));
    page.insert("chart");
    pvtest::TempDir preview;
    std::string shown = page.renderPreview(preview.path());
    // The preview keeps the page's file name, though the page itself was never saved.
    EXPECT_EQ(shown, preview.file("shop.html"));
    EXPECT_NE(pvtest::ReadFile(shown).find("plotvane/plotvane.js"), std::string::npos);
    EXPECT_EQ(pvtest::ReadFile(preview.file("plotvane/plotvane.js")), "// run-time\n");
    EXPECT_FALSE(std::filesystem::exists(file("shop.html"))) << "the preview writes nothing beside the page";
}

// The preview is written elsewhere, but its charts read what lies beside the page itself.
TEST_F(DesignedPageTest, APreviewReadsTheChartsDatabaseBesideThePage) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file("data.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(k TEXT, v INT); INSERT INTO t VALUES ('Alpha', 7);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    page::DesignedPage page(file("shop.html"));
    auto& chart = dynamic_cast<ChartDTC&>(*page.insert("chart").control);
    chart.SetValue("DBHTMLCONNECTION", "sqlite:data.db");
    // Makes k the row label and leaves v as data.
    chart.SetValue("DBHTMLROWLABELCTR", "1");
    chart.SetValue("FPDBQUERY", "SELECT k, v FROM t");
    pvtest::TempDir preview;
    std::string shown = page.renderPreview(preview.path());
    // The chart's document sits escaped in the page, so its <row> is searched for in that form.
    EXPECT_NE(pvtest::ReadFile(shown).find("&lt;row&gt;Alpha&lt;/&gt;"), std::string::npos);
}

// A page open in the designer while a command changes it: saving would undo that change, so the
// designer refuses to save over it and keeps its own changes for a save under another name.
TEST_F(DesignedPageTest, AChangeMadeElsewhereSinceOpeningIsNotSavedOver) {
    pvtest::WriteFile(file(), "<html><body></body></html>");
    page::DesignedPage page(file());
    page.insert("button");
    page.save();
    // Left unsaved on purpose: this is the change the refused save must not lose.
    page.insert("button");
    {
        page::PageHost script(file(), page::PageAccess::Edit);
        script.set("Button1", {{"LABEL", "Set by a script"}});
        script.save();
    }
    const std::string changed = pvtest::ReadFile(file());
    try {
        page.save();
        ADD_FAILURE() << "saved over the script's change";
    } catch (const DtcError& e) {
        EXPECT_EQ(e.description(), file() + " was changed by another program since it was opened here, and saving "
                                            "would undo that change; save the page under another name, or open it again");
    }
    // The refusal has to come before anything is written.
    EXPECT_EQ(pvtest::ReadFile(file()), changed);
    EXPECT_TRUE(page.modified());
    page.save(file("copy.html"));
    EXPECT_EQ(page::PageHost(file("copy.html")).controls().size(), 2u);

    // A page whose file has gone is written again; one reached through a link stays a link.
    std::filesystem::remove(file("copy.html"));
    // The save under another name made copy.html the page's file, so a save without a name goes
    // there. A file that is gone holds no foreign change to protect.
    page.save();
    std::filesystem::rename(file("copy.html"), file("real.html"));
    std::filesystem::create_symlink("real.html", file("link.html"));
    page::DesignedPage linked(file("link.html"));
    linked.insert("button");
    linked.save();
    // Replacing the path itself would turn the link into a regular file and leave real.html with
    // the old two controls.
    EXPECT_TRUE(std::filesystem::is_symlink(file("link.html")));
    EXPECT_EQ(page::PageHost(file("real.html")).controls().size(), 3u);
}
