/*
 * Tests one page at a time through PageHost: inserting controls, reading and setting their values,
 * rendering, saving and converting the character set. A typical test opens a page for editing,
 * changes it, saves, and opens it again to see what was really stored. Refused changes are checked
 * twice, for the message of the thrown DtcError and for a file that kept its bytes. The templates
 * are two small files written before each test, so the expected run-time text is short and known.
 */
#include "base/DtcError.h"
#include "controls/page/PageHost.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pv;

namespace {

// page() only builds a path and creates nothing, so a test that writes no file first starts from a
// page that does not exist, and the first insert has to make it.
class Page : public ::testing::Test {
protected:
    // Runs before each test, since PATH must lead to the templates before a control is made.
    void SetUp() override {
        IniModule::SaveSettingValue("Default", "PATH", install.path());
        // The defined keys and their order matter: messages about unknown keys list them as LABEL,
        // CHARTID.
        pvtest::WriteFile(install.path() + "/DTC/BUTTON.DAT",
                          "[PROPERTY]\r\n#DEFINE LABEL Go\r\n#DEFINE CHARTID C1\r\n[TEMPLATE]\r\n<button id=$(BUTTONID)>$(LABEL)</button>\r\n");
        // Note has one key with a default. Broken defines no key and has an unclosed "$(", so it
        // fails as soon as its run-time text is made.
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
    // Mixed line ends and bytes that are not valid UTF-8 show that the page is kept as bytes and
    // not tidied. The closing body tag is in capitals and must still be found.
    const std::string before = "<html>\r\n<body>\n\xe9\xff odd bytes <!-- a comment -->\r\n";
    const std::string after = "</BODY>\r\n</html>";
    pvtest::WriteFile(page(), before + after);
    page::PageHost host(page(), page::PageAccess::Edit);
    host.insert({"button", "Go1", std::nullopt, std::nullopt, "", {{"LABEL", "Go now"}}});
    host.insert({"snippet", "N1", 200, 40, "Note", {}});
    host.save();
    std::string text = pvtest::ReadFile(page());
    // The page has to start and end with the original bytes, so the controls can only have gone in
    // between.
    EXPECT_EQ(text.rfind(before, 0), 0u);
    EXPECT_EQ(text.substr(text.size() - after.size()), after);
    // The space becomes a non-breaking one in the run-time text only; the stored value read back
    // below keeps the plain space.
    EXPECT_NE(text.find("<button id=Go1>Go&nbsp;now</button>"), std::string::npos);
    EXPECT_NE(text.find("<p>hello</p>"), std::string::npos);

    // Opened afresh, so the values come from the saved file and not from the first host's memory.
    // With a key, get returns the value and a newline; without one it returns a line of key and
    // quoted value for each key.
    page::PageHost reread(page());
    ASSERT_EQ(reread.controls().size(), 2u);
    EXPECT_EQ(reread.controls()[1].className, "snippet");
    EXPECT_EQ(reread.controls()[1].width, 200);
    EXPECT_EQ(reread.get("Go1", std::string("LABEL")), "Go now\n");
    EXPECT_EQ(reread.get("N1", std::nullopt), "TEXT=\"hello\"\r\n");
}

TEST_F(Page, EveryByteOfAValueSurvivesThePage) {
    // Holds what could break the storage: control characters, quotes, comment ends and bytes
    // beyond ASCII. The literal is split after each escape, because a following b, c or d would be
    // read as a further hex digit. Bytes 2, 3 and 4 come back as the row, col and value tags.
    const std::string value = "a\x02" "b\x03" "c\x04" "d\r\n\"q\" -- --> <!-- \xe9\xff";
    {
        page::PageHost host(page(), page::PageAccess::Edit);
        host.insert({"snippet", "N1", std::nullopt, std::nullopt, "Note", {{"TEXT", value}}});
        host.save();
    }
    {
        page::PageHost reread(page(), page::PageAccess::Edit);
        // The control characters come back as the content document's tags.
        EXPECT_EQ(reread.get("N1", std::string("TEXT")),
                  std::string("a<row>b<col>c<value>d\r\n\"q\" -- --> <!-- \xe9\xff\n"));
        reread.renderAll();
        reread.save();
    }
    std::string once = pvtest::ReadFile(page());
    // The file has been rendered and saved once more by now, so this compares one render with the
    // next.
    page::PageHost again(page(), page::PageAccess::Edit);
    again.renderAll();
    again.save();
    EXPECT_EQ(pvtest::ReadFile(page()), once);  // rendering a rendered page changes nothing
}

// A damaged span stops whoever reads the page, before any control is loaded or anything written:
// a name that is no control name never reaches run-time text.
TEST_F(Page, DamagedSpansAreErrorsNamingThePageAndLine) {
    pvtest::WriteFile(page(), "<p>\n");  // the control on line 2
    {
        page::PageHost host(page(), page::PageAccess::Edit);
        host.insert({"button", "B1", std::nullopt, std::nullopt, "", {}});
        host.save();
    }
    const std::string good = pvtest::ReadFile(page());
    // Skips the seven characters of the attribute's name, equals sign and opening quote, and so
    // points at the first hex digit of the property data.
    size_t props = good.find("props=\"") + 7;
    // Replaces every occurrence, so that start and end markers stay in step. The search starts
    // over each time, so the new text must not contain the old, or the loop would not end.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
        return text;
    };
    const std::string script = "<img src=x onerror=alert(1)>";
    struct Case {
        std::string text, message;
    } cases[] = {
        {"line one\n" + good.substr(0, good.find("<!--plotvane:end")), "line 3: control \"B1\" has no end marker"},
        {good.substr(0, props) + "ZZ" + good.substr(props + 2), "line 2: the property data of control \"B1\" is damaged"},
        {good.substr(0, props) + "00" + good.substr(props + 2),
         "line 2: the property data of control \"B1\" is damaged: Damaged property data: it does not start with PVPB1"},
        {replaced("class=\"button\"", "class=\"slider\""), "line 2: unknown control class \"slider\""},
        {good + good, "two controls are named \"B1\""},
        {replaced("B1", script), "line 2: the control name \"" + script + "\" is not letters, digits and _"},
        {replaced("B1", "1B"), "the control name \"1B\" is not letters"},
        {replaced("B1", ""), "the control name \"\" is not letters"},
        {replaced("width=\"100\"", "width=\"0\""), "line 2: the width \"0\" of control \"B1\" is no size in pixels"},
        {replaced("width=\"100\"", "width=\"0100\""), "the width \"0100\" of control \"B1\" is no size in pixels"},
        {replaced("height=\"30\"", "height=\"-3\""), "the height \"-3\" of control \"B1\" is no size in pixels"},
        {replaced("height=\"30\"", "height=\"32768\""),
         "line 2: the height \"32768\" of control \"B1\" does not fit 16 bits (at most 32767 pixels)"},
        {replaced("width=\"100\"", "width=\"99999999999\""), "the width \"99999999999\" of control \"B1\" is no size"},
        {replaced(" height=\"30\"", ""), "line 2: a control's start marker lacks its class, id, width, height or props"},
        {replaced(" id=\"B1\"", "\nid=\"B1\""), "line 2: a control's start marker runs over more than one line"},
    };
    // The whole sequence stands in the try block, so a case passes whichever step throws, provided
    // that the file is unchanged afterwards.
    for (const Case& c : cases) {
        pvtest::WriteFile(page(), c.text);
        try {
            page::PageHost damaged(page(), page::PageAccess::Edit);
            damaged.renderAll();
            damaged.save();
            ADD_FAILURE() << c.message;
        } catch (const DtcError& e) {
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
            // Every message must begin with the page and a line, even where the case above spells
            // out only a later part.
            EXPECT_EQ(e.description().rfind(page() + ", line ", 0), 0u) << e.description();
        }
        EXPECT_EQ(pvtest::ReadFile(page()), c.text);
    }
    // The largest size passes.
    pvtest::WriteFile(page(), replaced("width=\"100\"", "width=\"32767\""));
    // One pixel below the refused 32768, so the limit itself is allowed.
    EXPECT_EQ(page::PageHost(page()).controls().at(0).width, 32767);
}

TEST_F(Page, AControlThatFailsStopsTheRenderAndNothingIsWritten) {
    page::PageHost host(page(), page::PageAccess::Edit);
    host.insert({"snippet", "N1", std::nullopt, std::nullopt, "Note", {}});
    host.save();
    const std::string saved = pvtest::ReadFile(page());
    page::PageHost failing(page());
    // The three inserts fail for different reasons: a template that cannot be rendered, a name
    // already on the page and a name with a space.
    EXPECT_THROW(failing.insert({"snippet", "N2", std::nullopt, std::nullopt, "Broken", {}}), DtcError);
    EXPECT_THROW(failing.insert({"button", "N1", std::nullopt, std::nullopt, "", {}}), DtcError);  // name taken
    EXPECT_THROW(failing.insert({"button", "bad name", std::nullopt, std::nullopt, "", {}}), DtcError);
    EXPECT_EQ(pvtest::ReadFile(page()), saved);
    // The page must be the only file in the folder, so neither the save nor the failed inserts
    // left one behind.
    EXPECT_EQ(pvtest::ListFolder(dir.path()), std::vector<std::string>{"page.html"});
}

TEST_F(Page, ARefusedNameSaysWhatIsWrongWithIt) {
    // The name of 70 letters is cut to 64 and three dots in the message, yet its true length is
    // still given.
    const struct {
        std::string id, message;
    } cases[] = {
        {std::string(70, 'A'), "\"" + std::string(64, 'A') + "...\" is no control name: it is too long (at most 64 characters, this one has 70)"},
        {"1st", "\"1st\" is no control name: it starts with a digit"},
        {"bad name", "\"bad name\" is no control name: only letters, digits and _ may be in it"},
        {"", "\"\" is no control name: it is empty"},
    };
    // One host serves all cases, which also shows that a refused name leaves it usable: the insert
    // after the loop succeeds on it.
    page::PageHost host(page(), page::PageAccess::Edit);
    for (const auto& c : cases) {
        try {
            host.insert({"button", c.id, std::nullopt, std::nullopt, "", {}});
            ADD_FAILURE() << c.id << " was taken";
        } catch (const DtcError& e) {
            EXPECT_EQ(e.description(), c.message);
        }
    }
    // Exactly 64 characters are allowed; the limit is inclusive.
    host.insert({"button", std::string(64, 'A'), std::nullopt, std::nullopt, "", {}});  // the longest there is
}

TEST_F(Page, AFirstInsertMakesAPageABrowserShowsInStandardsMode) {
    // The file does not exist yet, so the first insert builds the page around the control. The
    // name holds markup characters because the title is made from it, without the ending, and has
    // to escape them.
    page::PageHost host(page("a<b>&c.html"), page::PageAccess::Edit);
    host.insert({"button", "Go1", std::nullopt, std::nullopt, "", {}});
    host.insert({"button", "Go2", std::nullopt, std::nullopt, "", {}});
    host.save();
    std::string text = pvtest::ReadFile(page("a<b>&c.html"));
    EXPECT_EQ(text.rfind("<!DOCTYPE html>\n<html lang=\"", 0), 0u) << text;
    EXPECT_NE(text.find("<head>\n<meta charset=\"utf-8\">\n"), std::string::npos) << text;
    EXPECT_NE(text.find("<title>a&lt;b&gt;&amp;c</title>"), std::string::npos) << text;
    // The controls follow the heading inside <main>, in the order they were put there.
    size_t heading = text.find("<h1>"), first = text.find("id=Go1"), second = text.find("id=Go2"),
           end = text.find("</main>");
    // The positions must rise in this order, which also shows that the second insert went after
    // the first one and not before it.
    EXPECT_TRUE(text.find("<main>") < heading && heading < first && first < second && second < end) << text;
}

TEST_F(Page, KeysTheTemplateDoesNotDefineAreRefusedWithTheControlsKeys) {
    page::PageHost host(page(), page::PageAccess::Edit);
    host.insert({"button", "B1", std::nullopt, std::nullopt, "", {}});
    host.insert({"snippet", "N1", std::nullopt, std::nullopt, "Note", {}});
    host.save();
    const std::string saved = pvtest::ReadFile(page());
    // Keys are matched by exact case. In the first case LABEL is valid and label is not, and the
    // valid change must not be kept either. In the last the snippet could not be rendered anyway,
    // but the unknown key is what gets reported.
    struct Case {
        std::function<void(page::PageHost&)> change;
        std::string message;
    } cases[] = {
        {[](page::PageHost& h) { h.set("B1", {{"LABEL", "ok"}, {"label", "x"}}); },
         "Control \"B1\" has no key \"label\"; its keys are: LABEL, CHARTID"},
        {[](page::PageHost& h) { h.set("N1", {{"TITLE", "x"}}); }, "Control \"N1\" has no key \"TITLE\"; its keys are: TEXT"},
        {[](page::PageHost& h) { h.insert({"button", "B2", std::nullopt, std::nullopt, "", {{"COLOR", "red"}}}); },
         "Control \"B2\" has no key \"COLOR\"; its keys are: LABEL, CHARTID"},
        {[](page::PageHost& h) { h.insert({"snippet", "N2", std::nullopt, std::nullopt, "Broken", {{"TEXT", "x"}}}); },
         "Control \"N2\" has no key \"TEXT\"; its keys are: (none)"},
    };
    for (const Case& c : cases) {
        // A new host for each case, so that one refused change cannot affect the next.
        page::PageHost changing(page());
        try {
            c.change(changing);
            ADD_FAILURE() << c.message;
        } catch (const DtcError& e) {
            EXPECT_EQ(e.number(), ErrNoSuchProperty);
            EXPECT_EQ(e.description(), c.message);
        }
        // The page in memory is checked as well as the file, because a caller could go on to save
        // this host after catching the error.
        EXPECT_EQ(changing.text(), saved);
    }
    EXPECT_EQ(pvtest::ReadFile(page()), saved);
}

// A control sized beyond 16 bits by its host fails its run-time text as an overflow.
TEST_F(Page, AControlSizedBeyondSixteenBitsFailsItsRunTimeText) {
    // Made directly and not read from a page, since a page with this width is refused while its
    // markers are read. 40000 is above the 16-bit limit of 32767.
    page::LoadedControl loaded = page::MakeControl("button", "B1", 40000, 30, nullptr);
    // A control made from nothing needs its initial properties before it can make run-time text.
    loaded.control->InitNew();
    page::PageImages images;
    EXPECT_THROW(page::RegenerateSpan(loaded, images), DtcError);
    // The thrown error does not stand alone: the control also shows exactly one box, and the cause
    // is in its text.
    ASSERT_EQ(boxes.boxes().shown.size(), 1u);
    EXPECT_NE(boxes.boxes().shown[0].text.find("Error(6):Overflow: a width of 40000 pixels does not fit 16 bits"),
              std::string::npos)
        << boxes.boxes().shown[0].text;
}

namespace {

// A control whose template file is nowhere to be found.
class Unfound : public DesignTimeControl {
public:
    using DesignTimeControl::DesignTimeControl;
    void InitNew() override {}
    void ReadPropertiesFrom(PropertyStore&) override {}
    void WritePropertiesTo(PropertyStore&) override {}
    std::vector<std::string> PropertyPages() const override { return {}; }
    // Returns an HTML comment and does not throw, so RegenerateSpan has to recognise the missing
    // template itself, or this text would pass for a finished span.
    std::string GetRuntimeText() override { return "<!-- ERROR: NO TEMPLATE FILE NOSUCH.DAT-->\r\n"; }
    std::string templateFile() const override { return "NOSUCH.DAT"; }
    std::vector<std::string> definedKeys() const override { return {}; }
    std::string GetValue(const std::string&) override { return {}; }
    void SetValue(const std::string&, const std::string&) override {}
};

} // namespace

TEST_F(Page, AControlWhoseTemplateFileIsMissingIsNoSuccess) {
    // Put together by hand because Unfound is no class that a page can name. loaded and the
    // control share one site, from which the name U1 in the message comes.
    page::LoadedControl loaded;
    loaded.className = "button";
    loaded.site = std::make_shared<page::PageSite>("U1", 100, 30, nullptr);
    loaded.control = std::make_unique<Unfound>(loaded.site, "PVButton", "ButtonID");
    try {
        page::PageImages images;
        page::RegenerateSpan(loaded, images);
        ADD_FAILURE() << "a span without its template";
    } catch (const DtcError& e) {
        const std::string& text = e.description();
        // The message lists the searched places in order: the DTC folder below PATH, the module
        // folder and the current folder.
        EXPECT_NE(text.find("Control \"U1\" cannot make its run-time text: its template file NOSUCH.DAT is in none of " +
                            install.path() + "/DTC/, " + IniModule::ModuleFolder() + ", the current folder "),
                  std::string::npos)
            << text;
    }
}

// Controls write into a page in the set it declares; the stored properties keep their bytes.
TEST_F(Page, ControlsWriteInThePagesCharacterSet) {
    // The label is stored as windows-1252 bytes plus reference 26481. In UTF-8 both become
    // characters; in Shift_JIS the accented letters turn into references and 26481 into two bytes.
    // The literals are split before "es" because the e would otherwise be read as part of the hex
    // escape.
    struct Case {
        const char* meta;
        std::string label;  // "Données café 東" as the page holds it
    } cases[] = {
        {"<meta charset=\"utf-8\">", "Donn\xc3\xa9" "es&nbsp;caf\xc3\xa9&nbsp;\xe6\x9d\xb1"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-15\">", "Donn\xe9" "es&nbsp;caf\xe9&nbsp;&#26481;"},
        {"<meta charset=\"shift_jis\">", "Donn&#233;es&nbsp;caf&#233;&nbsp;\x93\x8c"},
        {"<meta charset=\"windows-1252\">", "Donn\xe9" "es&nbsp;caf\xe9&nbsp;&#26481;"},  // byte for byte as the control wrote it
        {"", "Donn\xe9" "es&nbsp;caf\xe9&nbsp;&#26481;"},  // no declaration: windows-1252, as always
    };
    for (const Case& c : cases) {
        const std::string head = std::string("<html><head>") + c.meta + "</head><body>\n";
        pvtest::WriteFile(page(), head + "</body></html>\n");
        {
            page::PageHost host(page(), page::PageAccess::Edit);
            host.insert({"button", "B1", std::nullopt, std::nullopt, "", {{"LABEL", "Donn\xe9" "es caf\xe9 &#26481;"}}});
            host.save();
        }
        std::string text = pvtest::ReadFile(page());
        EXPECT_NE(text.find("<button id=B1>" + c.label + "</button>"), std::string::npos) << c.meta << "\n" << text;
        page::PageHost reread(page());
        // The stored label is the same in all five cases, so only the run-time text depends on the
        // page's set.
        EXPECT_EQ(reread.get("B1", std::string("LABEL")), "Donn\xe9" "es caf\xe9 &#26481;\n") << c.meta;
    }
}

TEST_F(Page, AUtf8PageGarbledByAnEarlierVersionIsMendedWhenRendered) {
    pvtest::WriteFile(page(), "<meta charset=utf-8><body>\n<h1>Caf\xc3\xa9</h1>\n</body>\n");
    {
        page::PageHost host(page(), page::PageAccess::Edit);
        host.insert({"button", "B1", std::nullopt, std::nullopt, "", {{"LABEL", "Z\xfcrich"}}});
        // Basel is plain ASCII and looks the same in both sets, so this control must not be
        // reported along with B1.
        host.insert({"button", "B2", std::nullopt, std::nullopt, "", {{"LABEL", "Basel"}}});
        host.save();
    }
    // As an earlier version wrote it: windows-1252 inside the UTF-8 page.
    const std::string utf8 = "Z\xc3\xbcrich";
    std::string garbled = pvtest::ReadFile(page());
    // The first match is the button's visible text, since the property data is in hex and the
    // heading has another word. One byte now stands where UTF-8 needs two.
    garbled.replace(garbled.find(utf8), utf8.size(), "Z\xfcrich");
    pvtest::WriteFile(page(), garbled);

    // The mismatch is found on opening, before anything is rendered. renderAll makes the text
    // again from the stored properties, and mended then names the controls that this put right.
    page::PageHost host(page(), page::PageAccess::Edit);
    EXPECT_EQ(host.controlsInOtherCharset(), std::vector<std::string>{"B1"});
    host.renderAll();
    EXPECT_EQ(host.mended(), std::vector<std::string>{"B1"});
    host.save();
    std::string mended = pvtest::ReadFile(page());
    EXPECT_NE(mended.find(">Z\xc3\xbcrich</button>"), std::string::npos) << mended;
    // A new host reads the saved file, so this shows that the repair was written and not just held
    // in memory.
    EXPECT_TRUE(page::PageHost(page()).controlsInOtherCharset().empty());
}

TEST_F(Page, APageIsConvertedToUtf8AndBackWithItsControls) {
    const std::string original = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n<title>Caf\xe9</title>\n"
                                 "</head>\n<body>\n<p>Z\xfcrich &#26481;</p>\n</body>\n</html>\n";
    pvtest::WriteFile(page(), original);
    {
        page::PageHost host(page(), page::PageAccess::Edit);
        host.insert({"button", "B1", std::nullopt, std::nullopt, "", {{"LABEL", "Gen\xe8ve"}}});
        host.save();
    }
    // Taken after the insert, so the way back is compared with a page that includes the control's
    // span.
    const std::string cp1252 = pvtest::ReadFile(page());
    {
        page::PageHost host(page(), page::PageAccess::Edit);
        // The result says whether anything changed: true for the first call, false for the second,
        // as the page is UTF-8 by then.
        EXPECT_TRUE(host.convertTo("UTF-8"));
        EXPECT_FALSE(host.convertTo("UTF-8"));
        host.save();
    }
    std::string utf8 = pvtest::ReadFile(page());
    // The declaration, the author's text and the control's text all change together. The author's
    // reference 26481 stays as written although UTF-8 could hold the character, which is what lets
    // the way back match.
    for (const char* part : {"<meta charset=\"utf-8\">", "<title>Caf\xc3\xa9</title>", "<p>Z\xc3\xbcrich &#26481;</p>",
                             ">Gen\xc3\xa8ve</button>"})
        EXPECT_NE(utf8.find(part), std::string::npos) << part << "\n" << utf8;
    {
        page::PageHost host(page(), page::PageAccess::Edit);
        EXPECT_TRUE(host.convertTo("windows-1252"));
        host.save();
    }
    // Every byte must return, including the declaration's spelling.
    EXPECT_EQ(pvtest::ReadFile(page()), cp1252);

    // A character windows-1252 lacks in the author's script would change it: nothing is written.
    pvtest::WriteFile(page(), "<meta charset=utf-8>\n<script>let city = '\xe6\x9d\xb1';</script>\n");
    page::PageHost host(page(), page::PageAccess::Edit);
    // In text the character could become a reference, but a script would take that reference
    // literally, so the conversion is refused.
    EXPECT_THROW(host.convertTo("windows-1252"), DtcError);
}
