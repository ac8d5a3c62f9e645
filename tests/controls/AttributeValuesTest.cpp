// Whatever a chart's or a button's property holds, the run-time text keeps it inside its attribute:
// a quote never ends the attribute, so nothing after it becomes an attribute or a tag.

#include "controls/page/PageHost.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pv;

TEST(AttributeValues, AQuoteOrAnAngleBracketNeverLeavesItsAttribute) {
    pvtest::ScopedSettings settings;
    pvtest::ScopedMessageBoxes boxes;
    pvtest::TempDir dir;
    IniModule::SaveSettingValue("Default", "PATH", PV_SOURCE_DIR "/install");
    const std::string hostile = "x\" onfocus=\"alert(1)\"><script>alert(2)</script>";
    struct Case {
        const char* className;
        const char* key;
    } cases[] = {
        {"chart", "RUNTIMEPATH"}, {"chart", "MENU"},   {"chart", "USEMENU"}, {"chart", "HASMENU"},
        {"chart", "MAYSCRIPT"},   {"button", "TOOLTIP"}, {"button", "CHARTID"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.file(std::string(c.className) + c.key + ".html");
        pvtest::WriteFile(file, "<html><body>\n</body></html>\n");
        page::PageHost host(file, page::PageAccess::Edit);
        host.insert({c.className, "C", std::nullopt, std::nullopt, "", {{c.key, hostile}}});
        const page::Span& span = host.controls().front();
        const std::string text = host.text().substr(span.textBegin, span.textEnd - span.textBegin);
        EXPECT_EQ(text.find("onfocus=\""), std::string::npos) << c.key << ":\n" << text;
        EXPECT_EQ(text.find("\"><script>alert"), std::string::npos) << c.key << ":\n" << text;
    }
}
