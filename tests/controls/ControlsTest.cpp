// The button and snippet controls against a recording host and small template files.

#include "base/DtcError.h"
#include "controls/ButtonDTC.h"
#include "controls/SnippetDTC.h"
#include "engine/IniModule.h"
#include "platform/MemoryPropertyStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace pv;

namespace {

// Stands in for the design-time host: the controls reach their name, size and property store
// through it. Its fields are public so that a test can set the host up before building a control
// and look afterwards at what the control stored or announced.
class RecordingSite : public ControlSite {
public:
    MemoryPropertyStore& properties() override { return store; }
    std::string name() override { return hostName; }
    // With refuseNames set it throws before assigning, so hostName stays as it was and the control
    // has to keep the name by itself.
    void setName(const std::string& n) override {
        if (refuseNames) throw DtcError(ErrInvalidArgument, "refused", "host");
        hostName = n;
    }
    std::string displayName() override { return display; }
    bool visible() override { return true; }
    void setVisible(bool) override {}
    bool designMode() override { return false; }
    // Names are kept in order of arrival, repeats included, so a comparison with the whole vector
    // also catches a notification sent twice.
    void propertyChanged(const std::string& p) override { changed.push_back(p); }
    std::shared_ptr<Component> createChild(const std::string&, const std::string& id) override {
        return ComponentFactory::Create(id);
    }
    void removeChild(const std::string&) override {}
    int widthTwips() override { return widthTwipsValue; }
    int heightTwips() override { return heightTwipsValue; }
    int twipsPerPixel() override { return 15; }

    MemoryPropertyStore store;
    std::string hostName, display;
    bool refuseNames = false;
    std::vector<std::string> changed;
    // The height is deliberately no whole number of pixels: 457 / 15 = 30.47, which the templates
    // must show as 30.
    int widthTwipsValue = 1500, heightTwipsValue = 457;  // 100 and 30.47 pixels
};

// Each test gets its own installation folder and host. PATH and both template files are in place
// before a test body builds its first control; a test that needs another template overwrites the
// file before constructing.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        IniModule::SaveSettingValue("Default", "PATH", install.path());
        // BUTTONID, WIDTH and HEIGHT have no #DEFINE here, so their values in the output can come
        // from nothing but the control.
        pvtest::WriteFile(install.path() + "/DTC/BUTTON.DAT",
                          "[PROPERTY]\r\n#DEFINE CHARTID Chart1\r\n#DEFINE ACTION NEXT\r\n#DEFINE LABEL Go\r\n"
                          "#DEFINE ACTIONS NEXT,PREV\r\n#DEFINE NEXT_LABEL Next row\r\n"
                          "[TEMPLATE]\r\n<b id=$(BUTTONID) w=$(WIDTH) h=$(HEIGHT) c=$(CHARTID)>$(LABEL)</b>\r\n");
        // WHO is defined for both Hello and Bye with different defaults, which lets a test tell a
        // carried-over value from a default. WHEN belongs to Bye alone.
        pvtest::WriteFile(install.path() + "/DTC/SNIPPET.DAT",
                          "[SNIPPET.SNIPPET]\r\nnew $(SNIPPETID) $(WIDTH)x$(HEIGHT)\r\n"
                          "[SNIPPET.Hello]\r\nHello $(WHO)$(_HIDDEN) from $(SNIPPETID)\r\n"
                          "[PROPERTY.Hello]\r\n#DEFINE _DESCRIPTION Greets\r\n#DEFINE WHO world\r\n#DEFINE _HIDDEN !\r\n"
                          "[SNIPPET.Bye]\r\nBye $(WHO) $(WHEN)\r\n"
                          "[PROPERTY.Bye]\r\n#DEFINE WHO you\r\n#DEFINE WHEN now\r\n");
    }

    pvtest::ScopedSettings settings;
    pvtest::TempDir install;
    pvtest::ScopedMessageBoxes boxes;
    std::shared_ptr<RecordingSite> site = std::make_shared<RecordingSite>();
};

} // namespace

TEST_F(Controls, NewButtonKeepsTheHostsNameOrTakesAGeneratedOne) {
    site->hostName = "Named";
    ButtonDTC named(site);
    named.InitNew();
    EXPECT_EQ(named.buttonID(), "Named");
    // A name taken over from the host is no change, so nothing is announced.
    EXPECT_TRUE(site->changed.empty());

    auto unnamed = std::make_shared<RecordingSite>();
    ButtonDTC button(unnamed);
    button.InitNew();
    EXPECT_TRUE(std::regex_match(unnamed->hostName, std::regex("PVButton(\\d{1,3}|1000)"))) << unnamed->hostName;
    EXPECT_EQ(unnamed->changed, std::vector<std::string>{"ButtonID"});
    // The caption of a new button is the control's own; the template's LABEL is "Go".
    EXPECT_EQ(button.caption(), "Update");

    auto refusing = std::make_shared<RecordingSite>();
    refusing->refuseNames = true;
    refusing->display = "";
    ButtonDTC kept(refusing);
    // The host's setName throws for the generated name, and again for "Other" below. Neither error
    // may leave the control.
    kept.InitNew();
    EXPECT_EQ(kept.buttonID().rfind("PVButton", 0), 0u);  // kept in the control itself
    kept.buttonID("Other");
    EXPECT_EQ(kept.buttonID(), "Other");
}

TEST_F(Controls, ButtonLabelSpacesAreStoredAsNbsp) {
    site->hostName = "B1";
    ButtonDTC button(site);
    button.InitNew();
    button.SetValue("LABEL", "Next row");
    EXPECT_EQ(button.caption(), "Next row");
    EXPECT_EQ(button.CustomProperties()->atGet("LABEL"), "Next&nbsp;row");
    EXPECT_EQ(button.GetValue("LABEL"), "Next row");
    // An empty value for a name that is not there must not create an entry.
    button.SetValue("UNDEFINED", "");
    EXPECT_FALSE(button.CustomProperties()->includes("UNDEFINED", true));
    // The text carries the stored form of the label, with its &nbsp;, while width and height are
    // the host's twips in pixels: 1500 / 15 = 100.
    EXPECT_EQ(button.GetRuntimeText(), "<b id=B1 w=100 h=30 c=Chart1>Next&nbsp;row</b>\r\n");

    // A custom WIDTH wins over the size; BUTTONID is always the resolved identifier.
    button.CustomProperties()->atPut("WIDTH", "77");
    button.CustomProperties()->atPut("BUTTONID", "ignored");
    EXPECT_EQ(button.GetRuntimeText(), "<b id=B1 w=77 h=30 c=Chart1>Next&nbsp;row</b>\r\n");
}

TEST_F(Controls, ButtonPersistsOnlyWhatDiffersFromTheTemplate) {
    site->hostName = "B1";
    ButtonDTC button(site);
    button.InitNew();
    button.WriteProperties();
    EXPECT_EQ(site->store.entries().size(), 1u);
    EXPECT_TRUE(site->store.contains("ButtonID"));

    button.SetValue("LABEL", "Two words");
    button.SetValue("CHARTID", "Sales");
    // Emptied so that the next check sees this write alone and not what the first one left.
    site->store.clear();
    button.WriteProperties();
    EXPECT_EQ(site->store.ReadProperty("LABEL", "?"), "Two&nbsp;words");

    // This host has no name of its own, so "B1" at the end can come from nowhere but the stored
    // ButtonID.
    auto reading = std::make_shared<RecordingSite>();
    reading->store = site->store;
    ButtonDTC read(reading);
    read.ReadProperties();
    EXPECT_EQ(read.caption(), "Two words");
    EXPECT_EQ(read.GetValue("CHARTID"), "Sales");
    EXPECT_EQ(read.GetValue("ACTION"), "NEXT");  // template default
    EXPECT_EQ(read.buttonID(), "B1");
}

TEST_F(Controls, RuntimeTextFailuresShowTheErrorAndGiveEmptyText) {
    // The unclosed "$(" makes expanding the template fail; the file must be replaced before the
    // button is built.
    pvtest::WriteFile(install.path() + "/DTC/BUTTON.DAT", "[PROPERTY]\r\n[TEMPLATE]\r\n$(BROKEN\r\n");
    site->hostName = "B1";
    ButtonDTC button(site);
    button.InitNew();
    EXPECT_EQ(button.IProvideRuntimeText_GetRuntimeText(), "");
    ASSERT_EQ(boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(boxes.boxes().shown[0].title, "Template Build Internal Error");
}

TEST_F(Controls, NewSnippetProducesTheDefaultSection) {
    site->hostName = "S1";
    SnippetDTC snippet(site);
    EXPECT_EQ(snippet.caption(), "Empty Snippet");
    snippet.InitNew();
    EXPECT_EQ(snippet.caption(), "[SNIPPET]");
    EXPECT_EQ(snippet.GetRuntimeText(), "new S1 100x30\r\n");
    // Sections are listed in file order without their "SNIPPET." prefix; the PROPERTY sections are
    // left out.
    EXPECT_EQ(SnippetDTC::GetSnippets(), "SNIPPET,Hello,Bye");
}

TEST_F(Controls, ChoosingASnippetKeepsValuesForSharedNames) {
    site->hostName = "S1";
    SnippetDTC snippet(site);
    snippet.InitNew();
    // Choosing takes two steps in this order: hand over the working values, then name the snippet
    // they are for.
    snippet.SetVars(snippet.variablesForSnippet("Hello"));
    snippet.Snippet("Hello");
    snippet.SetValue("WHO", "Ada");
    EXPECT_EQ(snippet.GetRuntimeText(), "Hello Ada! from S1\r\n");

    pv::DictionaryRef working = snippet.variablesForSnippet("Bye");
    // Bye's own default for WHO is "you", so "Ada" shows that the value applied to Hello was
    // carried over.
    EXPECT_EQ(working->atGet("WHO"), "Ada");   // shared name: the applied value
    EXPECT_EQ(working->atGet("WHEN"), "now");  // the rest: defaults
    snippet.SetVars(working);
    working->atPut("WHEN", "later");  // shared, not copied
    snippet.Snippet("Bye");
    EXPECT_EQ(snippet.GetRuntimeText(), "Bye Ada later\r\n");
}

TEST_F(Controls, SnippetSavesOnlyItsIdNameAndChangedValues) {
    site->hostName = "S1";
    SnippetDTC snippet(site);
    snippet.InitNew();
    snippet.SetVars(snippet.variablesForSnippet("Hello"));
    snippet.Snippet("Hello");
    snippet.WriteProperties();
    // WHO and _HIDDEN still equal their defaults and are not written.
    EXPECT_EQ(site->store.entries().size(), 2u);
    snippet.SetValue("WHO", "Ada");
    site->store.clear();
    snippet.WriteProperties();
    EXPECT_EQ(site->store.ReadProperty("WHO", "?"), "Ada");

    auto reading = std::make_shared<RecordingSite>();
    reading->store = site->store;
    SnippetDTC read(reading);
    read.ReadProperties();
    EXPECT_EQ(read.Snippet(), "Hello");
    EXPECT_EQ(read.caption(), "[Hello]");
    EXPECT_EQ(read.GetValue("WHO"), "Ada");
    // Not in the store, since it was never changed; reading fills it in from the template's
    // defaults.
    EXPECT_EQ(read.GetValue("_HIDDEN"), "!");
    EXPECT_EQ(read.SNIPPETID(), "S1");
}

TEST_F(Controls, AnErrorWhileBuildingTheTextIsShownAsTheHostEntryPointShowsIt) {
    site->hostName = "B1";
    ButtonDTC button(site);
    button.InitNew();
    // Counting from the present size fills the dictionary to exactly 129 entries however many
    // names the template defines. The next new name fails, and that happens inside the building of
    // the text.
    for (int i = button.CustomProperties()->Count(); i < 129; ++i)
        button.CustomProperties()->atPut("K" + std::to_string(i), "v");  // no room left for WIDTH
    EXPECT_EQ(button.IProvideRuntimeText_GetRuntimeText(), "");
    ASSERT_EQ(boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(boxes.boxes().shown[0].buttons, MsgButtons::OK);
    // The box gives the error's number and description first and then its source, so a failure
    // deep in the dictionary can still be traced from the message.
    EXPECT_EQ(boxes.boxes().shown[0].text.rfind("Error(9):Subscript out of range", 0), 0u) << boxes.boxes().shown[0].text;
    EXPECT_NE(boxes.boxes().shown[0].text.find("\r\nSource: String Dictionary.atPut"), std::string::npos);
}
