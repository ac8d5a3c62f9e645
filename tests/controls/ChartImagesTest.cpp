#include "base/DtcError.h"
#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"
#include "controls/page/DesignedPage.h"
#include "controls/page/PageHost.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <sys/time.h>

using namespace pv;

namespace {

class ChartImages : public ::testing::Test {
protected:
    void SetUp() override {
        IniModule::SaveSettingValue("Default", "PATH", install.path());
        useMethod("PV");
        std::filesystem::create_directories(dir.file("other"));
        page::PageHost host(page(), page::PageAccess::Edit);
        host.insert({"chart", "Sales", 300, 200, "", {{"OnClickChecked", "True"}, {"OnClickSource", "detail.html"},
                                                      {"OnClickTarget", "_top"}}});
        host.insert({"chart", "Trend", std::nullopt, std::nullopt, "", {}});
        host.save();
    }
    // The shipped chart template with the installation's image method.
    void useMethod(const std::string& method) {
        std::string shipped = pvtest::ReadFile(PV_SOURCE_DIR "/install/DTC/DIAGRAM.DAT");
        std::string config = "[TARGETCONFIG]\r\n#DEFINE TARGETCONFIG ";
        size_t at = shipped.find(config);
        ASSERT_NE(at, std::string::npos);
        shipped.replace(at + config.size(), 2, method);
        pvtest::WriteFile(install.path() + "/DTC/DIAGRAM.DAT", shipped);
    }
    void set(const std::string& id, const page::Assignments& values) {
        page::PageHost host(page(), page::PageAccess::Edit);
        host.set(id, values);
        host.save();
    }
    void renderAll() {
        page::PageHost host(page(), page::PageAccess::Edit);
        host.renderAll();
        host.save();
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string page() const { return dir.file("site.html"); }

    pvtest::ScopedSettings settings;
    pvtest::TempDir install, dir;
    pvtest::ScopedMessageBoxes boxes;
};

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    auto big = [&](size_t at) {
        return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
               int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
    };
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    return {big(16), big(20)};
}

} // namespace

TEST_F(ChartImages, AChartShownAsImageIsWrittenBesideThePageWithItsMapAndDescription) {
    set("Sales", {{"DISPLAYAS", "IMAGE"}});
    std::string text = pvtest::ReadFile(page());
    EXPECT_EQ(files(), (std::set<std::string>{"other", "site.html", "site.html.Sales.chart.png"}));
    EXPECT_EQ(pngSize(pvtest::ReadFile(dir.file("site.html.Sales.chart.png"))), std::make_pair(300, 200));

    // The script form stays for the other chart; the picture's tag takes the image form's place.
    EXPECT_NE(text.find("<div id=\"Trend\" class=\"pv-chart\""), std::string::npos);
    EXPECT_EQ(text.find("<div id=\"Sales\""), std::string::npos);
    EXPECT_NE(
        text.find(
            "<img src=\"site.html.Sales.chart.png\" id=\"Sales\" alt=\"Bar "
            "chart: Units by Quarter and Region; series North, South, West; categories Q1, Q2, Q3, Q4\" "
            "usemap=\"#Sales_map\">"),
        std::string::npos);
    EXPECT_NE(text.find("<caption>Bar chart: Units by"), std::string::npos);
    EXPECT_NE(text.find("<th scope=\"row\">Q1</th><td>120</td>"), std::string::npos);
    // A new page's stylesheet hides the table for all but screen readers; the corner names the rows.
    EXPECT_NE(text.find("<table class=\"pv-table pv-data\"><caption>"), std::string::npos);
    EXPECT_NE(text.find("<thead><tr><th scope=\"col\">Quarter</th>"), std::string::npos);

    // The areas are the engine's own map of the chart, linked as the browser run-time links a click.
    page::PageHost reader(page());
    std::string areas = reader.chart("Sales")->ImageMapAreas("detail.html", "_top");
    ASSERT_EQ(areas.rfind("<area shape=\"rect\" coords=\"", 0), 0u) << areas;
    ASSERT_NE(areas.find("href=\"detail.html?row=0&amp;col=0\" target=\"_top\" alt=\"Q1, North: 120\""),
              std::string::npos) << areas;
    EXPECT_NE(text.find("<map name=\"Sales_map\">\r\n" + areas + "</map>\r\n<img "), std::string::npos);

    // Rendering again changes no byte and leaves no stray file.
    std::string image = pvtest::ReadFile(dir.file("site.html.Sales.chart.png"));
    renderAll();
    EXPECT_EQ(pvtest::ReadFile(page()), text);
    EXPECT_EQ(pvtest::ReadFile(dir.file("site.html.Sales.chart.png")), image);
    EXPECT_EQ(files(), (std::set<std::string>{"other", "site.html", "site.html.Sales.chart.png"}));
}

// An author's page that does not style ".pv-data" gets the hiding as a style attribute. Data
// whose rows have no title still head them.
TEST_F(ChartImages, APageWithoutTheHidingRuleHidesThePicturesTableItself) {
    const std::string own = dir.file("own.html");
    pvtest::WriteFile(own, "<html><body>\n</body></html>\n");
    page::PageHost host(own, page::PageAccess::Edit);
    host.insert({"chart", "Sales", 300, 200, "", {{"DISPLAYAS", "IMAGE"}},
                 "<xml><rows><row>A</></><cols><col>N</></><data><value>1</></></xml>"});
    host.save();
    std::string text = pvtest::ReadFile(own);
    EXPECT_NE(text.find("<thead><tr><th scope=\"col\">Category</th><th scope=\"col\">N</th>"), std::string::npos) << text;
    EXPECT_NE(text.find("<table class=\"pv-table\" style=\"position:absolute;"), std::string::npos) << text;
    EXPECT_EQ(text.find("pv-data"), std::string::npos);
}

// The chart's texts reach the page as written: never run as template text, whatever they hold.
TEST_F(ChartImages, TheChartsTextsInThePictureTagAreNeverRunAsTemplateText) {
    pvtest::WriteFile(dir.file("private.txt"), "[S]\r\nthe secret\r\n");
    const std::string reads = "$([" + dir.file("private.txt") + " FROM S])";
    const std::string contents = "<xml><rows>$(WIDTH)<row>#(%UPPER north)</><row>" + reads +
                                 "</></><cols><col>Price $(USD</><col>\\$(APPLETID)</></>"
                                 "<data><value>1</><value>2</><value>3</><value>4</></></xml>";
    {
        page::PageHost host(page(), page::PageAccess::Edit);
        host.insert({"chart", "Data", 300, 200, "", {{"DISPLAYAS", "IMAGE"}, {"OnClickChecked", "True"}, {"OnClickSource", "d.html"}},
                     contents});
        host.save();
    }
    const std::string text = pvtest::ReadFile(page());
    for (const std::string& literal : {std::string("<th scope=\"row\">#(%UPPER north)</th>"), "<th scope=\"row\">" + reads + "</th>",
                                       std::string("<th scope=\"col\">Price $(USD</th>"), std::string("<th scope=\"col\">\\$(APPLETID)</th>"),
                                       std::string("title=\"#(%UPPER north), Price $(USD: 1\"")})
        EXPECT_NE(text.find(literal), std::string::npos) << literal;
    EXPECT_EQ(text.find("the secret"), std::string::npos);
    EXPECT_EQ(text.find("NORTH"), std::string::npos);
}

// A page's stored style may name any file as the background: only the page's folder and below and
// the installation are read for the picture; other addresses are left to the browser.
TEST_F(ChartImages, ABackgroundImageOutsideThePagesFolderIsNotReadIntoThePicture) {
    chart::ChartApplet painter;  // a picture red all round will do as a background
    painter.setSize(40, 30);
    painter.getStyles().set("BackgroundColor", "#FF0000");
    const std::string red = chart::ImImageWriter().encode(*painter.getChartImage());
    pvtest::TempDir elsewhere;
    pvtest::WriteFile(elsewhere.file("private.png"), red);
    pvtest::WriteFile(install.file("bg.png"), red);
    pvtest::WriteFile(dir.file("other/bg.png"), red);
    auto picture = [&](const std::string& address) {
        {
            page::DesignedPage designed(page());
            auto& chart = dynamic_cast<ChartDTC&>(*designed.at(designed.indexOf("Sales")).control);
            chart.SetValue("DISPLAYAS", "IMAGE");
            chart.getChart()->setXmlStyle("<XML><CHART CLASS=\"BAR CHART\"/><STYLES BackgroundImage=\"" + address + "\"/></>");
            designed.save();
        }
        renderAll();  // as read back from the page
        return pvtest::ReadFile(dir.file("site.html.Sales.chart.png"));
    };
    const std::string plain = picture("");
    EXPECT_TRUE(picture("other/bg.png") != plain);
    EXPECT_TRUE(picture(install.file("bg.png")) != plain) << "the installation's own";
    for (const std::string& outside : {elsewhere.file("private.png"), "file://" + elsewhere.file("private.png"), std::string("../private.png")})
        EXPECT_TRUE(picture(outside) == plain) << outside;
}

// A chart too large to show says so, naming the page and the chart, and the page stays as it was.
TEST_F(ChartImages, AChartTooLargeToShowIsRefusedByPageAndName) {
    const std::string before = pvtest::ReadFile(page());
    auto insert = [&](const std::string& contents, page::Assignments values) {
        try {
            page::PageHost host(page(), page::PageAccess::Edit);
            host.insert({"chart", "Big", std::nullopt, std::nullopt, "", std::move(values), contents});
            host.save();
        } catch (const DtcError& e) {
            return e.description();
        }
        return std::string("taken");
    };
    std::string wide = "<xml><rows><row>a</></><cols>";
    for (int c = 0; c < 1100; ++c) wide += "<col>s" + std::to_string(c) + "</>";
    wide += "</><data>";
    for (int c = 0; c < 1100; ++c) wide += "<value>1</>";
    wide += "</></xml>";
    EXPECT_EQ(insert(wide, {{"DISPLAYAS", "IMAGE"}}),
              page() + ": Control \"Big\": The chart has 1100 series; at most 1024 can be drawn");

    // Quotes take six bytes each in the page.
    const std::string quoted = "<xml><rows><row>" + std::string(6 << 20, '"') + "</></><cols><col>c</></><data><value>1</></></xml>";
    EXPECT_EQ(insert(quoted, {}), page() + ": Control \"Big\" could not make its run-time text");
    ASSERT_EQ(boxes.boxes().shown.size(), 1u);
    EXPECT_NE(boxes.boxes().shown[0].text.find("The chart's content document is too large for a page"), std::string::npos)
        << boxes.boxes().shown[0].text;
    EXPECT_EQ(pvtest::ReadFile(page()), before);
}

TEST_F(ChartImages, PicturesNoLongerShownAreRemovedAndNothingElse) {
    set("Sales", {{"DISPLAYAS", "IMAGE"}});
    set("Trend", {{"DISPLAYAS", "IMAGE"}, {"IMAGEFORMAT", "SVG"}});
    EXPECT_NE(pvtest::ReadFile(dir.file("site.html.Trend.chart.svg")).find("<svg"), std::string::npos);
    // An author's files and another page's pictures, named much alike.
    for (const char* name : {"site.logo.png", "site.x.Sales.chart.png", "site.Gone.chart.txt", "sitemap.Sales.chart.png"})
        pvtest::WriteFile(dir.file(name), "mine");

    set("Trend", {{"IMAGEFORMAT", "PNG"}});  // the SVG gives way to the PNG
    set("Sales", {{"DISPLAYAS", "APPLET"}});  // back to the script form
    std::set<std::string> expected{"other",
                                   "site.html",
                                   "site.html.Trend.chart.png",
                                   "site.logo.png",
                                   "site.x.Sales.chart.png",
                                   "site.Gone.chart.txt",
                                   "sitemap.Sales.chart.png"};
    EXPECT_EQ(files(), expected);
    EXPECT_NE(pvtest::ReadFile(page()).find("<div id=\"Sales\" class=\"pv-chart\""), std::string::npos);

    // A picture whose chart is gone from the page goes at the next whole render.
    pvtest::WriteFile(dir.file("site.html.Gone.chart.png"), "old");
    renderAll();
    EXPECT_EQ(files(), expected);
}

TEST_F(ChartImages, TheImageMethodShowsEveryChartAsAPictureAndAnAddressSetWins) {
    useMethod("IS");
    set("Sales", {{"IMAGEURL", "http://charts.example/sales.png?a=1&b=2"}});
    renderAll();
    std::string text = pvtest::ReadFile(page());
    EXPECT_EQ(text.find("class=\"pv-chart\""), std::string::npos) << "no script form";
    EXPECT_EQ(text.find("<script src=\"plotvane/plotvane.js\"></script>"), std::string::npos) << "no chart's script tag";
    EXPECT_NE(text.find("<img src=\"http://charts.example/sales.png?a=1&amp;b=2\" id=\"Sales\""), std::string::npos);
    EXPECT_NE(text.find("<img src=\"site.html.Trend.chart.png\" id=\"Trend\" alt="), std::string::npos)
        << "no map when a click goes nowhere";
    EXPECT_EQ(files(), (std::set<std::string>{"other", "site.html", "site.html.Trend.chart.png"}));

    // A page written elsewhere has its pictures beside it.
    page::PageHost host(page());
    host.renderAll();
    host.save(dir.file("other/copy.html"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("other/site.html.Trend.chart.png")));
}

TEST_F(ChartImages, TheDesignerSavesPicturesAndDropsThoseOfRemovedCharts) {
    set("Sales", {{"DISPLAYAS", "IMAGE"}});
    {
        page::DesignedPage designed(page());
        designed.at(designed.indexOf("Trend")).control->SetValue("DISPLAYAS", "IMAGE");
        designed.save();
    }
    EXPECT_EQ(files(), (std::set<std::string>{"other", "site.html", "site.html.Sales.chart.png",
                                              "site.html.Trend.chart.png"}));
    {
        page::DesignedPage designed(page());
        designed.remove(designed.indexOf("Sales"));
        designed.save();
    }
    EXPECT_EQ(files(), (std::set<std::string>{"other", "site.html", "site.html.Trend.chart.png"}));
}

TEST_F(ChartImages, PagesOfOneStemHaveTheirOwnPictures) {
    {
        page::PageHost host(dir.file("site.htm"), page::PageAccess::Edit);
        host.insert({"chart", "Sales", 120, 80, "", {{"DISPLAYAS", "IMAGE"}}});
        host.save();
    }
    set("Sales", {{"DISPLAYAS", "IMAGE"}}); // site.html's, 300 by 200
    EXPECT_EQ(pngSize(pvtest::ReadFile(dir.file("site.html.Sales.chart.png"))), std::make_pair(300, 200));
    EXPECT_EQ(pngSize(pvtest::ReadFile(dir.file("site.htm.Sales.chart.png"))), std::make_pair(120, 80));
    EXPECT_NE(pvtest::ReadFile(dir.file("site.htm")).find("<img src=\"site.htm.Sales.chart.png\""),
              std::string::npos);
}

// Pictures named as before ("p.Sales.chart.png", of "p.html" and "p.htm" alike) go when their
// page is rendered whole, unless another file beside it may be the page they are of; those of
// this naming likewise ("p.html.Gone.chart.png" would be the old naming's of "p.html.en").
TEST_F(ChartImages, PicturesOfTheNamingBeforeGoOnlyWhenNoOtherPageMayOwnThem) {
    struct Case {
        std::vector<std::string> beside;
        bool oldGo, staleGoes;
    } cases[] = {
        {{}, true, true},
        {{"p.htm"}, false, true},
        {{"p.asp"}, false, true},
        {{"p"}, false, true},
        {{"p.html.en"}, true, false},
        {{"pp.html", "p.x.html", "p.Sales.chart.png.txt"}, true, true},
    };
    for (const Case& c : cases) {
        pvtest::TempDir folder;
        const std::string html = folder.file("p.html");
        {
            page::PageHost host(html, page::PageAccess::Edit);
            host.insert({"chart", "Sales", std::nullopt, std::nullopt, "", {{"DISPLAYAS", "IMAGE"}}});
            host.save();
        }
        const std::vector<std::string> left{"p.Sales.chart.png", "p.Gone.chart.svg", "p.html.Gone.chart.png"};
        for (const std::string& name : left)
            pvtest::WriteFile(folder.file(name), "before");
        for (const std::string& name : c.beside)
            pvtest::WriteFile(folder.file(name), "beside");
        page::PageHost host(html, page::PageAccess::Edit);
        host.renderAll();
        host.save();
        std::string shown = c.beside.empty() ? "(alone)" : c.beside[0];
        EXPECT_EQ(std::filesystem::exists(folder.file("p.Sales.chart.png")), !c.oldGo) << shown;
        EXPECT_EQ(std::filesystem::exists(folder.file("p.Gone.chart.svg")), !c.oldGo) << shown;
        EXPECT_EQ(std::filesystem::exists(folder.file("p.html.Gone.chart.png")), !c.staleGoes) << shown;
        EXPECT_TRUE(std::filesystem::exists(folder.file("p.html.Sales.chart.png"))) << shown;
        for (const std::string& name : c.beside)
            EXPECT_EQ(pvtest::ReadFile(folder.file(name)), "beside");
    }
}

// A page that may not be written keeps its pictures as they were: none written, none removed.
TEST_F(ChartImages, APageThatIsRefusedLeavesItsPicturesAsTheyWere) {
    set("Sales", {{"DISPLAYAS", "IMAGE"}});
    pvtest::WriteFile(dir.file("site.html.Gone.chart.png"), "stale");
    const std::set<std::string> before = files();
    const std::string picture = pvtest::ReadFile(dir.file("site.html.Sales.chart.png"));
    struct Case {
        const char* refusal;
        std::function<void()> make, undo;
    } refusals[] = {
        {"read-only", [&] { ::chmod(page().c_str(), 0444); }, [&] { ::chmod(page().c_str(), 0644); }},
        {"hard-linked", [&] { std::filesystem::create_hard_link(page(), dir.file("other/twin.html")); },
         [&] { std::filesystem::remove(dir.file("other/twin.html")); }},
    };
    for (const Case& c : refusals) {
        c.make();
        EXPECT_THROW(set("Trend", {{"DISPLAYAS", "IMAGE"}}), DtcError) << c.refusal;
        EXPECT_THROW(set("Sales", {{"DISPLAYAS", "APPLET"}}), DtcError) << c.refusal;
        EXPECT_THROW(renderAll(), DtcError) << c.refusal;
        EXPECT_THROW(
            {
                page::DesignedPage designed(page());
                designed.at(designed.indexOf("Trend")).control->SetValue("DISPLAYAS", "IMAGE");
                designed.save();
            },
            DtcError)
            << c.refusal;
        EXPECT_EQ(files(), before) << c.refusal;
        EXPECT_EQ(pvtest::ReadFile(dir.file("site.html.Sales.chart.png")), picture) << c.refusal;
        c.undo();
    }
}

// Temporary files of pictures that a killed write left behind go at the next write of the page,
// whichever chart they were for, gone or not, and in either naming.
TEST_F(ChartImages, TemporaryFilesOfPicturesLeftBehindGoWithTheNextWriteOfThePage) {
    pvtest::TempDir folder; // not yet looked at by any write
    struct Left {
        std::string name;
        int ageSeconds;
        bool stays;
    } left[] = {
        {".p.html.Gone.chart.png.tmp-Ab3xYz", 120, false},
        {".p.html.Sales.chart.svg.tmp-Cd4xYz", 120, false},
        {".p.Old.chart.png.tmp-Ef5xYz", 120, false},
        {".p.html.Sales.chart.png.tmp-Fresh1", 5, true},   // may still be written
        {".q.html.Sales.chart.png.tmp-Ab3xYz", 120, true}, // another page's
        {".p.html.notes.txt.tmp-Ab3xYz", 120, true},       // not a picture's
    };
    for (const Left& l : left) {
        pvtest::WriteFile(folder.file(l.name), "partial");
        timeval times[2];
        ::gettimeofday(&times[0], nullptr);
        times[0].tv_sec -= l.ageSeconds;
        times[1] = times[0];
        ASSERT_EQ(::utimes(folder.file(l.name).c_str(), times), 0);
    }
    page::PageHost host(folder.file("p.html"), page::PageAccess::Edit);
    host.insert({"chart", "Sales", std::nullopt, std::nullopt, "", {}}); // drawn in the browser: no picture
    host.save();
    for (const Left& l : left)
        EXPECT_EQ(std::filesystem::exists(folder.file(l.name)), l.stays) << l.name;
}
