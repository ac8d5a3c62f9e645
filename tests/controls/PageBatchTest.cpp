/*
 * Tests rendering many pages in one call and gathering pages from folders, using files written to
 * a temporary folder. The tests write pages, run RenderPages over their paths, then check the
 * files, the returned summary and the calls made to the failed and progress callbacks in
 * RenderOptions. A page rendered by hand through PageHost often supplies the expected bytes. A
 * test that renders controls must first save the PATH setting, because the control templates are
 * looked up through it.
 */
#include "base/DtcError.h"
#include "base/FileLock.h"
#include "base/TextUtil.h"
#include "controls/page/PageBatch.h"
#include "controls/page/PageHost.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

using namespace pv;

namespace {

// The run-time text of every control blanked out: what a render has to make again.
std::string withoutRuntimeText(const std::string& text) {
    // Copies the stretches between the spans and skips each span's text, so the markers and their
    // property data stay. This relies on FindSpans giving the spans in page order, because copied
    // only moves forward. A page without spans comes back whole.
    std::string out;
    size_t copied = 0;
    for (const page::Span& span : page::FindSpans(text, "page")) {
        out += text.substr(copied, span.textBegin - copied);
        copied = span.textEnd;
    }
    return out + text.substr(copied);
}

// Google Test builds a new fixture for each test, so every test has its own folder and its own
// record of message boxes. settings is declared first, so it already exists when useInstall writes
// PATH.
class Batch : public ::testing::Test {
protected:
    // Control templates are read from the DTC folder below this one, so a test calls this before
    // it makes or renders a control.
    void useInstall(const std::string& folder) { IniModule::SaveSettingValue("Default", "PATH", folder); }

    pvtest::ScopedSettings settings;
    pvtest::TempDir dir;
    pvtest::ScopedMessageBoxes boxes;
};

} // namespace

// Two folders receive the same 192 pages. One is rendered in a plain loop, the other by four jobs,
// so state mixed up between jobs would show as differing bytes.
TEST_F(Batch, PagesRenderedSideBySideEqualPagesRenderedOneByOne) {
    useInstall(std::string(PV_SOURCE_DIR) + "/install");
    // Pages unlike each other (chart data, labels, snippets, sizes), each with a chart of 20 rows
    // and 5 columns, a button and a snippet, their run-time text gone.
    std::vector<std::string> originals;
    for (int i = 0; i < 12; ++i) {
        std::string rows, cols, values;
        for (int r = 0; r < 20; ++r) rows += "<row>R" + std::to_string(r + i) + "</>";
        for (int c = 0; c < 5; ++c) cols += "<col>C" + std::to_string(c) + "</>";
        // The 100 values fill 20 rows by 5 columns. As 7 and 53 share no factor, 53 different
        // numbers pass before one repeats: page 0 runs 0, 7, 14 up to 49 and goes on with 3, while
        // page 1 starts 1, 8, 15.
        for (int v = 0; v < 100; ++v) values += "<value>" + std::to_string((v * 7 + i) % 53) + "</>";
        std::string path = dir.file("make/p" + std::to_string(i) + ".html");
        pvtest::WriteFile(path, "<html><body>\n<h1>Page " + std::to_string(i) + "</h1>\n</body></html>\n");
        page::PageHost host(path);
        page::NewControl chart{"chart", "Sales", 300 + i, 200, "", {}};
        chart.contents = "<xml><rows>" + rows + "</><cols>" + cols + "</><data>" + values + "</></>";
        chart.chartClass = i % 2 ? "LINE CHART" : "BAR CHART";
        host.insert(chart);
        // CHARTID names the chart inserted just before, so the button refers to a control that the
        // page holds.
        host.insert({"button", "Next", std::nullopt, std::nullopt, "", {{"CHARTID", "Sales"}, {"LABEL", "Next " + std::to_string(i)}}});
        host.insert({"snippet", "Mail", std::nullopt, std::nullopt, "MailLink", {{"SUBJECT", "Page & " + std::to_string(i)}}});
        // The host is not saved. Only its text in memory is kept, and that is written out below
        // under new names.
        originals.push_back(withoutRuntimeText(host.text()));
    }
    std::vector<std::string> one, many;
    // 12 pages by 16 copies make 192 files in each folder. Both lists are filled in step, so
    // one[i] and many[i] are the same page under the same file name.
    for (int copy = 0; copy < 16; ++copy)
        for (size_t i = 0; i < originals.size(); ++i) {
            std::string name = "/p" + std::to_string(copy) + "_" + std::to_string(i) + ".html";
            pvtest::WriteFile(dir.file("one") + name, originals[i]);
            pvtest::WriteFile(dir.file("many") + name, originals[i]);
            one.push_back(dir.file("one") + name);
            many.push_back(dir.file("many") + name);
        }

    for (const std::string& path : one) {
        page::PageHost host(path, page::PageAccess::Edit);
        host.renderAll();
        host.save();
    }
    page::RenderOptions options;
    options.jobs = 4;
    page::RenderSummary summary = page::RenderPages(many, options);
    EXPECT_EQ(summary.rendered, many.size());
    EXPECT_EQ(summary.failed, 0u);
    for (size_t i = 0; i < one.size(); ++i) {
        std::string expected = pvtest::ReadFile(one[i]);
        // Equality alone would also hold if neither render had done anything, so the result must
        // differ from its input too. The pages were added 12 at a time, so index 25 belongs to
        // original 1 (25 % 12).
        ASSERT_NE(expected, originals[i % originals.size()]) << "the render made the run-time text";
        ASSERT_EQ(pvtest::ReadFile(many[i]), expected) << many[i];
    }
    EXPECT_TRUE(boxes.boxes().shown.empty());
    EXPECT_EQ(pvtest::ListFolder(dir.file("many")).size(), many.size()) << "no temporary file is left";
}

TEST_F(Batch, EachFailingPageIsReportedWithItsOwnReasonAndTheOthersAreRendered) {
    pvtest::TempDir install;
    useInstall(install.path());
    pvtest::WriteFile(install.path() + "/DTC/BUTTON.DAT",
                      "[PROPERTY]\r\n#DEFINE LABEL Go\r\n[TEMPLATE]\r\n<button id=$(BUTTONID)>$(LABEL)</button>\r\n");
    // Note renders normally. Broken has a "$(" that is never closed, which shows only when its
    // run-time text is made.
    pvtest::WriteFile(install.path() + "/DTC/SNIPPET.DAT",
                      "[SNIPPET.Note]\r\n<p>$(TEXT)</p>\r\n[PROPERTY.Note]\r\n#DEFINE TEXT hello\r\n"
                      "[SNIPPET.Broken]\r\n$(OOPS\r\n[PROPERTY.Broken]\r\n");
    std::string made = dir.file("made.html");
    pvtest::WriteFile(made, "<p>\n");
    {
        page::PageHost host(made, page::PageAccess::Edit);
        host.insert({"button", "B1", std::nullopt, std::nullopt, "", {}});
        host.insert({"snippet", "N1", std::nullopt, std::nullopt, "Note", {}});
        host.save();
    }
    // The rendered page is both the expected result for a good page and the source from which the
    // three kinds of input are cut.
    const std::string good = pvtest::ReadFile(made);
    const std::string stale = withoutRuntimeText(good);
    // A snippet switched to the broken section: its control shows an error box and fails.
    std::string broken = stale;
    // The hex property data holds the section name as a four-byte length, low byte first, followed
    // by its characters. The sizes 8 and 10 are given explicitly because the literals contain zero
    // bytes, at which a plain conversion would stop.
    const std::string note = ToHex(std::string("\x04\0\0\0Note", 8));
    ASSERT_NE(broken.find(note), std::string::npos);
    // Length and name are replaced together: the name grows from 4 to 6 characters, and an old
    // length would misplace everything read after it.
    broken.replace(broken.find(note), note.size(), ToHex(std::string("\x06\0\0\0Broken", 10)));
    // The button's end marker gone: a damaged span, found before any control runs.
    const std::string damaged = "line 1\nline 2\n" + stale.substr(0, stale.find("<!--plotvane:end id=\"B1\""));
    const std::string damagedLine =
        std::to_string(1 + std::count(damaged.begin(), damaged.begin() + damaged.find("<!--plotvane:control"), '\n'));

    enum Kind { Good, Broken, Damaged };
    std::vector<std::string> pages;
    std::map<std::string, Kind> kinds;
    for (int i = 0; i < 60; ++i) {
        // The first condition wins: page 7 meets both (7 % 3 is 1, 7 % 5 is 2) and is Broken. That
        // makes 20 Broken, 8 Damaged and 32 Good pages, mixed through the list.
        Kind kind = i % 3 == 1 ? Broken : i % 5 == 2 ? Damaged : Good;
        std::string path = dir.file("site/p" + std::to_string(i) + ".html");
        pvtest::WriteFile(path, kind == Good ? stale : kind == Broken ? broken : damaged);
        pages.push_back(path);
        kinds[path] = kind;
    }

    std::vector<page::PageFailure> failures;
    page::RenderOptions options;
    options.jobs = 3;
    // The order of the calls is not checked, as three jobs may finish in any order; each failure
    // is matched to its page by path below.
    options.failed = [&](const page::PageFailure& failure) { failures.push_back(failure); };
    page::RenderSummary summary = page::RenderPages(pages, options);

    size_t failing = 0;
    for (const auto& [path, kind] : kinds) {
        if (kind == Good) {
            // Rendering the stale page has to give back exactly what the first insert produced.
            EXPECT_EQ(pvtest::ReadFile(path), good) << path;
            continue;
        }
        ++failing;
        EXPECT_EQ(pvtest::ReadFile(path), kind == Broken ? broken : damaged) << "a failing page stays as it was";
    }
    EXPECT_EQ(summary.failed, failing);
    EXPECT_EQ(summary.rendered, pages.size() - failing);
    // An assertion that ends the test here, so that one callback per failing page, 28 in all, is
    // certain before each is looked at.
    ASSERT_EQ(failures.size(), failing);
    for (const page::PageFailure& failure : failures) {
        ASSERT_TRUE(kinds.count(failure.page)) << failure.page;
        // A damaged page stops while its spans are read, so no control has run and there is no
        // message. A broken one gets exactly the single message of its own snippet.
        if (kinds[failure.page] == Damaged) {
            EXPECT_EQ(failure.description, failure.page + ", line " + damagedLine + ": control \"B1\" has no end marker");
            EXPECT_TRUE(failure.messages.empty()) << "another page's message";
        } else {
            EXPECT_EQ(failure.description, failure.page + ": Control \"N1\" could not make its run-time text");
            ASSERT_EQ(failure.messages.size(), 1u) << failure.page;
            EXPECT_NE(failure.messages[0].find("No closing \")\" for \"$(\" in: $(OOPS"), std::string::npos)
                << failure.messages[0];
        }
    }
    EXPECT_TRUE(boxes.boxes().shown.empty()) << "the boxes went to the pages, not to the shared ones";
}

TEST_F(Batch, ProgressCountsUpToEveryPage) {
    useInstall(std::string(PV_SOURCE_DIR) + "/install");
    std::vector<std::string> pages;
    for (int i = 0; i < 40; ++i) {
        pages.push_back(dir.file("p" + std::to_string(i) + ".htm"));
        // Page 7 has a start marker without id, size or property data, so it fails, yet the count
        // must still reach 40.
        pvtest::WriteFile(pages.back(), i == 7 ? "<!--plotvane:control class=\"button\"-->" : "<p>nothing to do</p>");
    }
    std::vector<std::pair<size_t, size_t>> seen;
    page::RenderOptions options;
    options.progressInterval = std::chrono::milliseconds(0);
    options.progress = [&](size_t done, size_t total) { seen.emplace_back(done, total); };
    page::RenderPages(pages, options);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(pages.size(), pages.size())) << "failed pages count as finished";
    // Strictly rising counts mean that no report repeats an earlier one or arrives behind it.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1].first, seen[i].first);

    seen.clear();
    EXPECT_EQ(page::RenderPages({}, options).rendered, 0u);
    // An empty list still gives one report, 0 of 0, so a caller showing progress sees an end.
    EXPECT_EQ(seen, (std::vector<std::pair<size_t, size_t>>{{0, 0}}));
}

TEST_F(Batch, FoldersGiveTheirPagesInNameOrder) {
    // The ending is matched without regard to case and must come last: a.HTM counts, c.html.bak
    // does not.
    for (const char* name : {"b.html", "a.HTM", "notes.txt", "c.html.bak", "sub/d.html", "sub/deeper/e.htm", "sub/x.css"})
        pvtest::WriteFile(dir.file(name), "");
    std::filesystem::create_directories(dir.file("folder.html"));  // a folder, whatever its name
    std::string top = dir.path();

    EXPECT_EQ(page::CollectPages({top}, true),
              (std::vector<std::string>{top + "/a.HTM", top + "/b.html", top + "/sub/d.html", top + "/sub/deeper/e.htm"}));
    // Files are taken as named; a page named again, however, is rendered once.
    EXPECT_EQ(page::CollectPages({top + "/notes.txt", top + "/sub", top + "/./sub/d.html", top + "/b.html"}, true),
              (std::vector<std::string>{top + "/notes.txt", top + "/sub/d.html", top + "/sub/deeper/e.htm", top + "/b.html"}));

    // Each case must throw for the whole call. In the first, b.html is a valid page, but the
    // folder beside it is refused without the recursive flag.
    struct Case {
        std::vector<std::string> arguments;
        bool recursive;
        std::string message;
    } cases[] = {
        {{top + "/b.html", top + "/sub"}, false, "\"" + top + "/sub\" is a folder (--recursive renders the pages in it)"},
        {{top + "/missing.html"}, true, "No page or folder \"" + top + "/missing.html\""},
    };
    for (const Case& c : cases) {
        try {
            page::CollectPages(c.arguments, c.recursive);
            ADD_FAILURE() << c.message;
        } catch (const DtcError& e) {
            EXPECT_EQ(e.description(), c.message);
        }
    }
}

// A page is locked from before it is read until it is written, as a single render locks it: a
// change made meanwhile by whoever holds the page is rendered, not overwritten.
TEST_F(Batch, APageIsRenderedUnderItsLock) {
    useInstall(std::string(PV_SOURCE_DIR) + "/install");
    const std::string path = dir.file("p.html");
    pvtest::WriteFile(path, "<p>before</p>\n");
    {
        page::PageHost host(path, page::PageAccess::Edit);
        host.insert({"button", "Next", std::nullopt, std::nullopt, "", {{"LABEL", "Next"}}});
        host.save();
    }
    const std::string rendered = pvtest::ReadFile(path);
    // Declared outside the block so that it can be joined after the lock is gone. Joining inside
    // would wait forever, as the render waits for the lock that the block holds.
    std::thread batch;
    {
        FileLock held(path, "test");
        batch = std::thread([&] { page::RenderPages({path}); });
        // Gives the thread time to reach the lock. If it is slower than that, it reads the changed
        // page anyway and the test still passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Only the first line changes; the control's span after it is kept as it was.
        pvtest::WriteFile(path, "<p>after</p>\n" + rendered.substr(rendered.find('\n') + 1));
    }
    batch.join();
    // rfind with position 0 tests for a prefix: the new first line must be followed directly by
    // the control's marker.
    EXPECT_EQ(pvtest::ReadFile(path).rfind("<p>after</p>\n<!--plotvane:control", 0), 0u) << pvtest::ReadFile(path);
}
