// The chart control against the page site (no design mode) and the shipped chart template.

#include "base/DtcError.h"
#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "engine/IniModule.h"
#include "platform/MemoryPropertyStore.h"
#include "platform/SecretStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>

using namespace pv;

namespace {

class Chart : public ::testing::Test {
protected:
    // Runs after the members are built, so the path goes into the scoped settings. The chart
    // template is read from DTC/DIAGRAM.DAT below this folder.
    void SetUp() override { IniModule::SaveSettingValue("Default", "PATH", PV_SOURCE_DIR "/install"); }
    std::shared_ptr<page::PageSite> site(const std::string& name = "Chart1") {
        // The name becomes the control's id, and the width comes back in the run-time text as
        // data-width.
        return std::make_shared<page::PageSite>(name, 400, 300, nullptr);
    }

    pvtest::ScopedSettings settings;
    pvtest::ScopedMessageBoxes boxes;
};

// Two rows, two columns and four values, with a title in each section. "</>" closes whichever
// element is open.
const char* Sample = "<XML><ROWS>Row Title<ROW>A</><ROW>B</></><COLS>Column Title<COL>1</><COL>2</></>"
                     "<DATA>Data Title<VALUE>2</><VALUE>4</><VALUE>5</><VALUE>10</></></>";

} // namespace

TEST_F(Chart, NewControlSavesOnlyItsIdAndStyle) {
    auto chartSite = site();
    ChartDTC chart(chartSite);
    chart.InitNew();
    EXPECT_EQ(chart.appletID(), "Chart1");
    EXPECT_EQ(chart.DiagramClass(), "BAR CHART");
    chart.WriteProperties();
    std::vector<std::string> names;
    // The names are compared as a whole list, so any further property that a new control saved
    // would fail the test.
    for (const auto& [name, value] : chartSite->properties().entries()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"AppletID", "XmlStyle"}));

    // A site without a name makes the control invent an id; its digits are not fixed, so only the
    // pattern is checked.
    auto unnamed = std::make_shared<page::PageSite>("", 400, 300, nullptr);
    ChartDTC generated(unnamed);
    generated.InitNew();
    EXPECT_TRUE(std::regex_match(generated.appletID(), std::regex("Plotvane\\d+"))) << generated.appletID();
}

// One control is filled in and written in two forms, plain hex and page markup; each is read into
// a fresh control that has to show the same values.
TEST_F(Chart, PropertiesComeBackThroughTheStoreHexAndMarkup) {
    ChartDTC chart(site());
    chart.InitNew();
    chart.SetProperty("Contents", Sample);
    chart.XmlContents(Sample);
    // Outside design mode a change of class leaves the contents alone, which the copies confirm by
    // still holding the sample.
    chart.DiagramClass("PIE CHART");
    chart.SetColor("BackColor", 0x0000FF);
    chart.RowSelection(1);
    chart.HeightRatio(50);
    chart.SetBackgroundURL("sky.png");
    chart.SetProperty("NOTINTEMPLATE", "lost on reading");

    std::string hex = chart.GetPropertiesBytes();
    EXPECT_TRUE(std::regex_match(hex, std::regex("[0-9A-F]+")));
    std::string markup = chart.GetValue();
    // Searching backwards from position 0 can match only at the very start, so the markup must
    // begin with the warning line, followed by the same hex inside an HTML comment.
    EXPECT_EQ(markup.rfind("<!-- Warning: Do not modify the following line -->\r\n<!--PV3D" + hex + "-->\r\n", 0), 0u);

    // Form 0 reads the hex and form 1 the markup. The text added after the markup checks that
    // reading ends where the marker closes.
    for (int form = 0; form < 2; ++form) {
        ChartDTC copy(site("Copy"));
        copy.InitObject();
        if (form == 0)
            copy.SetPropertiesBytes(hex);
        else
            copy.SetValue(markup + "<!-- trailing text -->");
        EXPECT_EQ(copy.DiagramClass(), "PIE CHART");
        EXPECT_EQ(copy.GetColor("BackColor"), 0x0000FF);
        EXPECT_EQ(copy.RowSelection(), 1);
        // Never set in the original: -1 means that no column is selected.
        EXPECT_EQ(copy.ColSelection(), -1);
        EXPECT_DOUBLE_EQ(copy.HeightRatio(), 50);
        EXPECT_EQ(copy.XmlContents(), Sample);
        EXPECT_EQ(copy.GetProperty("BGIMAGE"), "sky.png");
        // The style keeps the placeholder and the file name stays in the property, so a new image
        // needs no change to the style.
        EXPECT_NE(copy.xmlStyle().find("$(BGIMAGE)"), std::string::npos);
        EXPECT_EQ(copy.xmlStyle().find("sky.png"), std::string::npos);
        EXPECT_EQ(copy.GetProperty("NOTINTEMPLATE"), "");
    }
    // Text with no marker, or with one that is never closed, must change nothing. The hex of all
    // properties before and after shows it.
    ChartDTC untouched(site("U"));
    untouched.InitObject();
    std::string before = untouched.GetPropertiesBytes();
    untouched.SetValue("no marker here");
    untouched.SetValue("<!--PV3D unclosed");
    EXPECT_EQ(untouched.GetPropertiesBytes(), before);
}

TEST_F(Chart, RatiosLookupTablesAndKeys) {
    ChartDTC chart(site());
    chart.InitObject();
    // The ratio is stored as text with a percent sign, 50 as "50%". Zero removes the key instead
    // of storing "0%", and a missing key reads as 0.
    chart.HeightRatio(50);
    EXPECT_EQ(chart.GetProperty("HEIGHT"), "50%");
    chart.HeightRatio(0);
    EXPECT_FALSE(chart.CustomProperties()->includes("HEIGHT", true));
    EXPECT_DOUBLE_EQ(chart.HeightRatio(), 0);

    // An unknown prefix gives an empty table, not null, so callers can use the result at once.
    EXPECT_EQ(chart.GetLookupTable("NOSUCHPREFIX")->Count(), 0);
    pv::DictionaryRef types = chart.GetLookupTable("DIAGRAMTYPE");
    // The template's line "DIAGRAMTYPE.PIE PIE CHART,3,Charts" is split at the dot and the first
    // blank: the prefix picks the table, PIE is the key and the rest is the value.
    EXPECT_EQ(types->atGet("PIE"), "PIE CHART,3,Charts");
    EXPECT_EQ(chart.GetLookupTable("PIETYPE")->atGet("Doughnut"), "1");
    for (const std::string& cls : chart.getChart()->getCharts())
        EXPECT_NE(chart.XmlCharts().find("<CHART CLASS=\"" + cls + "\""), std::string::npos) << cls;

    // Setting an empty value takes the key out of the list, as if it had never been set.
    chart.SetProperty("EMPTIED", "x");
    chart.SetProperty("EMPTIED", "");
    auto keys = chart.GetPropertyKeys();
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "EMPTIED"), keys.end());
    EXPECT_EQ(chart.GetCustomTemplate(), "SOURCE");
}

TEST_F(Chart, RuntimeTextAndImages) {
    ChartDTC chart(site());
    chart.InitObject();
    chart.XmlContents(Sample);
    // The contents use the same placeholder form as the style. SECRET gets a value so that an
    // expansion would show up in the page.
    chart.SetProperty("Contents", "<xml>$(SECRET)</xml>");
    chart.SetProperty("SECRET", "password");
    chart.ColSelection(1);
    std::string html = chart.IProvideRuntimeText_GetRuntimeText();
    // The message after the check is built only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(boxes.boxes().shown.empty()) << boxes.boxes().shown.front().text;
    EXPECT_NE(html.find("id=\"Chart1\""), std::string::npos) << html;
    EXPECT_NE(html.find("data-width=\"400\""), std::string::npos);
    EXPECT_NE(html.find("data-col=\"1\""), std::string::npos);
    EXPECT_EQ(html.find("password"), std::string::npos);  // contents stay inert

    EXPECT_EQ(chart.GetImageMap("Chart1", "", ""), "");
    // With a link target, the map comes first and the image refers to it as "#Chart1_map". With
    // the last two arguments empty, as in the second call, the image stands alone without map,
    // usemap or border.
    std::string tag = chart.GetImageTag("Chart1", "chart.png", "d.html", "");
    EXPECT_EQ(tag.rfind("<MAP name=Chart1_map>\r\n<AREA", 0), 0u);
    EXPECT_NE(tag.find("</MAP>\r\n<IMG SRC=\"chart.png\" id=Chart1 name=Chart1 usemap=\"#Chart1_map\" border=0>\r\n"),
              std::string::npos);
    EXPECT_EQ(chart.GetImageTag("C", "c.png", "", ""), "<IMG SRC=\"c.png\" id=C name=C>\r\n");
    std::vector<uint8_t> png = chart.GetImageBytes("PNG");
    // Stops the test before the index below can run past a short result. A PNG file opens with an
    // eight-byte signature whose first byte is 0x89.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[0], 0x89);
    pvtest::TempDir dir;
    chart.SaveAs(dir.file("c.svg"), "SVG");
    EXPECT_EQ(pvtest::ReadFile(dir.file("c.svg")).rfind("<?xml", 0), 0u);
    // Once destroyed, the control has no diagram left, and asking for an image throws instead of
    // using a null pointer.
    chart.DestroyObject();
    EXPECT_EQ(chart.getDiagram(), nullptr);
    EXPECT_THROW(chart.GetImageBytes("PNG"), DtcError);
}

namespace {
// A site in design mode that records its children.
class DesignSite : public page::PageSite {
public:
    // The size differs from the 400 by 300 of the other tests, so the width checked later can only
    // have come from this site.
    DesignSite() : PageSite("Designed", 300, 200, nullptr) {}
    bool designMode() override { return true; }
    std::shared_ptr<Component> createChild(const std::string& name, const std::string& classId) override {
        // Records the name, then lets the base class build the child, so the control works with a
        // real engine.
        children.push_back(name);
        return PageSite::createChild(name, classId);
    }
    // Only records the name; the base class is not called.
    void removeChild(const std::string& name) override { removed.push_back(name); }
    std::vector<std::string> children, removed;
};
} // namespace

TEST_F(Chart, WhileDesignedTheEngineIsAChildShowingSamples) {
    auto designSite = std::make_shared<DesignSite>();
    ChartDTC chart(designSite);
    chart.InitNew();
    EXPECT_EQ(designSite->children, std::vector<std::string>{"diagram"});
    EXPECT_TRUE(chart.hasDesignTimeChild());
    EXPECT_EQ(chart.getDiagram()->width(), 300);
    // Sets contents of the test's own first, so that their replacement by the new class's sample
    // can be seen.
    chart.XmlContents(Sample);
    chart.DiagramClass("PIE CHART");  // designing: the new class shows its own sample data
    EXPECT_NE(chart.XmlContents(), Sample);
    EXPECT_TRUE(chart.getDiagram()->Visible());
    EXPECT_EQ(designSite->changedProperties().back(), "DiagramClass");
    // Only the growth of the count matters, since the steps before have already caused refreshes.
    int refreshes = chart.getDiagram()->refreshCount();
    chart.SetColor("GridColor", 0x00FF00);
    EXPECT_GT(chart.getDiagram()->refreshCount(), refreshes);
    chart.DestroyObject();
    EXPECT_EQ(designSite->removed, std::vector<std::string>{"diagram"});
    EXPECT_EQ(chart.getDiagram(), nullptr);
}

TEST_F(Chart, ACatalogueEntryWithoutClassValueAndGroupFailsTheRuntimeText) {
    pvtest::TempDir install;
    std::string shipped = pvtest::ReadFile(PV_SOURCE_DIR "/install/DTC/DIAGRAM.DAT");
    const std::string entry = "DIAGRAMTYPE.PIE PIE CHART,3,Charts\r\n";
    // The entry is searched for again in each case and replaced at the position found, so the test
    // has to stop here if the template no longer holds it.
    ASSERT_NE(shipped.find(entry), std::string::npos);
    // Replaces the path set in SetUp, so the controls below read the altered template from the
    // temporary folder.
    IniModule::SaveSettingValue("Default", "PATH", install.path());
    // An entry is cut at its commas into class, value and group. A fourth part is ignored and
    // empty parts count, so ",," has its three; "PIE CHART,3" has only two and is an error.
    struct Case {
        std::string value, element;  // no element: an error
    } cases[] = {
        {"PIE CHART,3,Charts,more", "<CHART CLASS=\"PIE CHART\" VALUE=\"3\" GROUP=\"Charts\"/>"},
        {",,", "<CHART CLASS=\"\" VALUE=\"\" GROUP=\"\"/>"},
        {"PIE CHART,3", ""},
        {"PIE CHART", ""},
    };
    for (const Case& c : cases) {
        // Starts from the shipped text each time, so no case inherits the change of the one
        // before.
        std::string text = shipped;
        text.replace(text.find(entry), entry.size(), "DIAGRAMTYPE.PIE " + c.value + "\r\n");
        pvtest::WriteFile(install.path() + "/DTC/DIAGRAM.DAT", text);
        ChartDTC chart(site());
        chart.InitObject();
        // Drops the boxes of the previous case and of InitObject, so those counted below come from
        // the run-time text.
        boxes.boxes().shown.clear();
        std::string runtime = chart.IProvideRuntimeText_GetRuntimeText();
        if (!c.element.empty()) {
            EXPECT_NE(chart.XmlCharts().find(c.element), std::string::npos) << c.value;
            EXPECT_TRUE(boxes.boxes().shown.empty()) << c.value;
            continue;
        }
        // The failure does not reach the caller as an exception: it gets an empty text, and one
        // box names the key, the section and the faulty value.
        EXPECT_EQ(runtime, "") << c.value;
        ASSERT_EQ(boxes.boxes().shown.size(), 1u) << c.value;
        EXPECT_EQ(boxes.boxes().shown[0].text.rfind("Error(9):Subscript out of range: the chart class catalogue entry "
                                                     "\"PIE\" (section \"CONSTANT\" of DIAGRAM.DAT) is \"" + c.value + "\"", 0),
                  0u)
            << boxes.boxes().shown[0].text;
    }
}

TEST_F(Chart, APasswordInClearLeavesThePageForTheSecretStoreOnTheNextWrite) {
    MemoryPropertyStore page;
    page.WriteProperty("AppletID", "Sales", "");
    page.WriteProperty("DBHTMLCONNECTION", "host=db", "");
    page.WriteProperty("DBHTMLUSERNAME", "report", "");
    page.WriteProperty(ChartDTC::PasswordKey, "old-Pa55", "");  // as pages made before kept it
    ChartDTC chart(site());
    chart.ReadPropertiesFrom(page);
    // Printing masks the password even now, while the control still holds it in clear and nothing
    // has been written.
    EXPECT_EQ(chart.PrintableValue(ChartDTC::PasswordKey), "********");
    EXPECT_EQ(chart.PrintableProperties().find("old-Pa55"), std::string::npos);

    MemoryPropertyStore written;
    chart.WritePropertiesTo(written);
    EXPECT_EQ(written.toBytes().find("old-Pa55"), std::string::npos);
    // The page keeps a reference under the same key. The store gives the password back for that
    // reference together with the connection and the user name.
    std::string reference = written.ReadProperty(ChartDTC::PasswordKey, "");
    EXPECT_EQ(SecretStore::Get(reference, "host=db", "report"), "old-Pa55");
    ASSERT_EQ(boxes.boxes().shown.size(), 1u) << "the author is told once";
    EXPECT_NE(boxes.boxes().shown[0].text.find("was in the page"), std::string::npos);
    EXPECT_EQ(boxes.boxes().shown[0].text.find("old-Pa55"), std::string::npos);

    chart.SetProperty(ChartDTC::PasswordKey, "new-Pa55");  // typed in by the author: moved silently
    // Writes a second time for the same login: the stored password is replaced, and the count of
    // boxes stays at one.
    chart.WritePropertiesTo(written);
    EXPECT_EQ(boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(SecretStore::Get(written.ReadProperty(ChartDTC::PasswordKey, ""), "host=db", "report"), "new-Pa55");

    // A page's password in clear never replaces another one stored for the same login: the author chooses.
    ChartDTC other(site());
    // The first page was never rewritten, so it still holds "old-Pa55", while the store now has
    // "new-Pa55" for the same connection and user. The two differ, so the write has to throw.
    other.ReadPropertiesFrom(page);
    MemoryPropertyStore refused;
    try {
        other.WritePropertiesTo(refused);
        ADD_FAILURE() << "the page's password was taken";
    } catch (const DtcError& e) {
        EXPECT_NE(e.description().find("differs from the one the secret store keeps"), std::string::npos) << e.description();
        // The message explains the conflict without quoting the password itself.
        EXPECT_EQ(e.description().find("old-Pa55"), std::string::npos);
    }
    // The refused write left the stored password as it was.
    EXPECT_EQ(SecretStore::Get(written.ReadProperty(ChartDTC::PasswordKey, ""), "host=db", "report"), "new-Pa55");
}
