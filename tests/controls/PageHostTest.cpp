#include "controls/page/PageHost.h"
#include "engine/DtcError.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pv;

namespace {

class Page : public ::testing::Test {
protected:
    void SetUp() override {
        IniModule::SaveSettingValue("Default", "PATH", install.path());
        pvtest::WriteFile(install.path() + "/DTC/BUTTON.DAT",
                          "[PROPERTY]\r\n#DEFINE LABEL Go\r\n#DEFINE CHARTID C1\r\n[TEMPLATE]\r\n<button id=$(BUTTONID)>$(LABEL)</button>\r\n");
        pvtest::WriteFile(install.path() + "/DTC/SNIPPET.DAT",
                          "[SNIPPET.Note]\r\n<p>$(TEXT)</p>\r\n[PROPERTY.Note]\r\n#DEFINE TEXT hello\r\n"
                          "[SNIPPET.Broken]\r\n$(OOPS\r\n[PROPERTY.Broken]\r\n");
    }
    std::string page(const std::string& name = "page.html") const { return dir.file(name); }

    pvtest::ScopedSettings settings;
    pvtest::TempDir install, dir;
    pvtest::ScopedMessageBoxes boxes;
};

} // namespace

TEST_F(Page, InsertedControlsSitBeforeTheBodyEndAndTheRestOfThePageStays) {
    const std::string before = "<html>\r\n<body>\n\xe9\xff odd bytes <!-- a comment -->\r\n";
    const std::string after = "</BODY>\r\n</html>";
    pvtest::WriteFile(page(), before + after);
    page::PageHost host(page());
    host.insert({"button", "Go1", std::nullopt, std::nullopt, "", {{"LABEL", "Go now"}}});
    host.insert({"snippet", "N1", 200, 40, "Note", {}});
    host.save();
    std::string text = pvtest::ReadFile(page());
    EXPECT_EQ(text.rfind(before, 0), 0u);
    EXPECT_EQ(text.substr(text.size() - after.size()), after);
    EXPECT_NE(text.find("<button id=Go1>Go&nbsp;now</button>"), std::string::npos);
    EXPECT_NE(text.find("<p>hello</p>"), std::string::npos);

    page::PageHost reread(page());
    ASSERT_EQ(reread.controls().size(), 2u);
    EXPECT_EQ(reread.controls()[1].className, "snippet");
    EXPECT_EQ(reread.controls()[1].width, 200);
    EXPECT_EQ(reread.get("Go1", std::string("LABEL")), "Go now\n");
    EXPECT_EQ(reread.get("N1", std::nullopt), "TEXT=\"hello\"\r\n");
}

TEST_F(Page, EveryByteOfAValueSurvivesThePage) {
    const std::string value = "a\x02" "b\x03" "c\x04" "d\r\n\"q\" -- --> <!-- \xe9\xff";
    page::PageHost host(page());
    host.insert({"snippet", "N1", std::nullopt, std::nullopt, "Note", {{"TEXT", value}}});
    host.save();
    page::PageHost reread(page());
    // The control characters come back as the content document's tags.
    EXPECT_EQ(reread.get("N1", std::string("TEXT")),
              std::string("a<row>b<col>c<value>d\r\n\"q\" -- --> <!-- \xe9\xff\n"));
    reread.renderAll();
    reread.save();
    std::string once = pvtest::ReadFile(page());
    page::PageHost again(page());
    again.renderAll();
    again.save();
    EXPECT_EQ(pvtest::ReadFile(page()), once);  // rendering a rendered page changes nothing
}

TEST_F(Page, DamagedSpansAreErrorsNamingThePageAndLine) {
    pvtest::WriteFile(page(), "");  // the control alone on line 1
    page::PageHost host(page());
    host.insert({"button", "B1", std::nullopt, std::nullopt, "", {}});
    host.save();
    const std::string good = pvtest::ReadFile(page());
    size_t props = good.find("props=\"") + 7;
    struct Case {
        std::string text, message;
    } cases[] = {
        {"line one\n" + good.substr(0, good.find("<!--plotvane:end")), "line 2: control \"B1\" has no end marker"},
        {good.substr(0, props) + "ZZ" + good.substr(props + 2), "line 1: the property data of control \"B1\" is damaged"},
        {good.substr(0, props) + "00" + good.substr(props + 2), "Damaged property data"},
        {std::string(good).replace(good.find("button"), 6, "slider"), "unknown control class \"slider\""},
        {good + good, "two controls are named \"B1\""},
    };
    for (const Case& c : cases) {
        pvtest::WriteFile(page(), c.text);
        try {
            page::PageHost damaged(page());
            damaged.renderAll();
            damaged.save();
            ADD_FAILURE() << c.message;
        } catch (const DtcError& e) {
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
            EXPECT_NE(e.description().find(page()), std::string::npos) << e.description();
        }
        EXPECT_EQ(pvtest::ReadFile(page()), c.text);
    }
}

TEST_F(Page, AControlThatFailsStopsTheRenderAndNothingIsWritten) {
    page::PageHost host(page());
    host.insert({"snippet", "N1", std::nullopt, std::nullopt, "Note", {}});
    host.save();
    const std::string saved = pvtest::ReadFile(page());
    page::PageHost failing(page());
    EXPECT_THROW(failing.insert({"snippet", "N2", std::nullopt, std::nullopt, "Broken", {}}), DtcError);
    EXPECT_THROW(failing.insert({"button", "N1", std::nullopt, std::nullopt, "", {}}), DtcError);  // name taken
    EXPECT_THROW(failing.insert({"button", "bad name", std::nullopt, std::nullopt, "", {}}), DtcError);
    EXPECT_EQ(pvtest::ReadFile(page()), saved);
    EXPECT_EQ(pvtest::ListFolder(dir.path()), std::vector<std::string>{"page.html"});
}

TEST_F(Page, AFirstInsertMakesAPageABrowserShowsInStandardsMode) {
    page::PageHost host(page("a<b>&c.html"));
    host.insert({"button", "Go1", std::nullopt, std::nullopt, "", {}});
    host.save();
    std::string text = pvtest::ReadFile(page("a<b>&c.html"));
    EXPECT_EQ(text.rfind("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n<title>a&lt;b&gt;&amp;c</title>", 0), 0u)
        << text;
    size_t control = text.find("<!--plotvane:control"), body = text.find("<body>"), end = text.find("</body>");
    EXPECT_TRUE(body < control && control < end) << text;
}
