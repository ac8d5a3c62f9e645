// The template files the installation ships must run without template errors.

#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Points the lookup at the install folder of the source tree and records message boxes. A template
// error appears as a box, so an empty list at the end of a test means that its templates ran
// without one.
class Installed : public ::testing::Test {
protected:
    void SetUp() override { pv::IniModule::SaveSettingValue("Default", "PATH", PV_SOURCE_DIR "/install"); }
    pvtest::ScopedSettings settings;
    pvtest::ScopedMessageBoxes boxes;
};

// Keeps empty parts: n commas give n + 1 parts, and empty text gives one empty part, so the result
// is never an empty list.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

TEST_F(Installed, TheLanguageTourRuns) {
    pv::IniSection tour;
    // Defined before the text is read, so the template meets a COMMENT that already has a value.
    tour.Define("COMMENT", "provisional");
    tour.Read("EXAMPLE.DAT", "TEMPLATE");
    const std::string& page = tour.GetContents();
    EXPECT_TRUE(boxes.boxes().shown.empty()) << boxes.boxes().shown.front().text;
    EXPECT_NE(page.find("<h1>SALES BY REGION</h1>"), std::string::npos) << page;
    EXPECT_NE(page.find("<p class=\"note\">provisional</p>"), std::string::npos);
    // Equal positions mean that the first "$(" in the page is the one in "$(NAME)"; an unexpanded
    // reference before it would make them differ.
    EXPECT_EQ(page.find("$("), page.find("$(NAME)"));  // only the escaped example is left
}

TEST_F(Installed, EverySnippetRunsWithItsDefaults) {
    std::vector<std::string> names = splitCommas(pv::IniModule::ListSections("SNIPPET.DAT", "SNIPPET."));
    // Stops here if the list is too short, since the loop below would otherwise prove little.
    ASSERT_GE(names.size(), 3u);
    for (const std::string& name : names) {
        // Each snippet has a companion section, "PROPERTY." plus its name, whose definitions serve
        // as its default variables.
        pv::DictionaryRef defaults = pv::IniModule::LoadSectionVariables("SNIPPET.DAT", "PROPERTY." + name);
        EXPECT_FALSE(defaults->atGet("_DESCRIPTION").empty()) << name;
        pv::IniSection snippet;
        snippet.SetVariables(*defaults);
        snippet.Read("SNIPPET.DAT", "SNIPPET." + name);
        // Works after Read because the text is processed only when GetContents asks for it.
        snippet.Define("SNIPPETID", "PVSNIPPET1");
        EXPECT_FALSE(snippet.GetContents().empty()) << name;
        // A "$(" left in the output would be a reference that was not expanded.
        EXPECT_EQ(snippet.GetContents().find("$("), std::string::npos) << name;
    }
    EXPECT_TRUE(boxes.boxes().shown.empty()) << boxes.boxes().shown.front().text;
}

TEST_F(Installed, TheChartTemplateFitsItsDictionariesAndRuns) {
    pv::DictionaryRef properties = pv::IniModule::LoadSectionVariables("DIAGRAM.DAT", "PROPERTY");
    pv::DictionaryRef constants = pv::IniModule::LoadSectionVariables("DIAGRAM.DAT", "CONSTANT");
    // The run-time text adds about a dozen variables of its own to the custom properties.
    EXPECT_LE(properties->Count(), 100);
    EXPECT_LE(constants->Count(), 100);
    for (const char* key : {"Contents", "WIDTH", "HEIGHT", "APPLETID", "BGIMAGE", "MENU", "USEMENU", "DSPROGID",
                            "DISPLAYAS", "MAYSCRIPT", "DBHTMLCONNECTION", "FPDBQUERY"})
        EXPECT_TRUE(properties->includes(key, true)) << key;
    EXPECT_EQ(properties->atGet("DISPLAYAS"), "APPLET");
    // Each class needs at least one constant whose name starts with DIAGRAMTYPE and whose value
    // starts with the class name and a comma. rfind with position 0 tests only the start of the
    // text, and the comma keeps a longer class name from matching.
    for (const char* cls : {"BAR CHART", "LINE CHART", "AREA CHART", "PIE CHART", "SCATTER CHART", "STOCK CHART", "TABLE"}) {
        bool found = false;
        for (int i = 0; i < constants->Count(); ++i)
            found = found || (constants->keyAtIndex(i).rfind("DIAGRAMTYPE", 0) == 0 &&
                              constants->valueAtIndex(i).rfind(std::string(cls) + ",", 0) == 0);
        EXPECT_TRUE(found) << cls;
    }
    EXPECT_EQ(pv::IniModule::LookupSectionValue("DIAGRAM.DAT", "TARGETCONFIG", "TARGETCONFIG"), "PV");
    EXPECT_TRUE(boxes.boxes().shown.empty());
}

TEST_F(Installed, TheChartTemplateChoosesTheDataEditor) {
    // The chart's query decides, unless the Contents page hands in the author's choice.
    const std::string document = "PlotvaneDTC3D.DsContentsComponent", database = "PlotvaneDTC3D.DsDatabaseComponent";
    // With no choice given, an empty query leads to the document editor and any other to the
    // database editor. In the last two rows the choice contradicts the query and wins.
    const struct {
        const char* query;
        const char* choice;
        std::string editor;
    } cases[] = {
        {"", "", document},           {"SELECT * FROM Sales", "", database},
        {"", "DATABASE", database},   {"SELECT * FROM Sales", "DOCUMENT", document},
    };
    for (const auto& c : cases) {
        pv::Dictionary chartSettings;
        chartSettings.atPut("FPDBQUERY", c.query);
        chartSettings.atPut("DATASOURCE", c.choice);
        EXPECT_EQ(pv::IniModule::LookupSectionValue("DIAGRAM.DAT", "DSPROGID", "DSPROGID", &chartSettings), c.editor)
            << c.query << " / " << c.choice;
    }
    pv::DictionaryRef events = pv::IniModule::LoadSectionVariables("DIAGRAM.DAT", "EVENTS");
    pv::DictionaryRef properties = pv::IniModule::LoadSectionVariables("DIAGRAM.DAT", "PROPERTY");
    // Without this check, an empty EVENTS section would let the loop pass without testing
    // anything.
    ASSERT_GT(events->Count(), 0);
    // For each event key the properties must hold four names: the key itself and the key followed
    // by Checked, Source and Target.
    for (int i = 0; i < events->Count(); ++i)
        for (const char* suffix : {"", "Checked", "Source", "Target"})
            EXPECT_TRUE(properties->includes(events->keyAtIndex(i) + suffix, true)) << events->keyAtIndex(i) << suffix;
    EXPECT_TRUE(boxes.boxes().shown.empty());
}

TEST_F(Installed, TheChartTemplatesOtherSectionsRun) {
    // A section that is missing or defines nothing would load as an empty dictionary without an
    // error box, so the count is checked.
    for (const char* section : {"ADVANCED_SPEC", "MENUITEMS", ".COMPANY"})
        EXPECT_GT(pv::IniModule::LoadSectionVariables("DIAGRAM.DAT", section)->Count(), 0) << section;
    pv::IniSection markup;
    markup.Read("DIAGRAM.DAT", "CF.4.5");
    markup.Define("TEXT", "<div>chart</div>");
    markup.Define("DATA", "5056");
    // DATA becomes part of the opening marker and TEXT stands on a line of its own between the
    // markers. The exact comparison also fixes the CR LF line ends.
    EXPECT_EQ(markup.GetContents(), "<!--PV3D5056-->\r\n<div>chart</div>\r\n<!--/PV3D-->\r\n");
    EXPECT_TRUE(boxes.boxes().shown.empty());
}
