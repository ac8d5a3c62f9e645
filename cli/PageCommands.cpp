/*
 * Creates, changes, prints, renders and converts HTML pages that hold controls. The commands share
 * one Args and work through a PageHost: changes are made on the host, and save() writes them, so
 * an error before that call leaves the page unwritten. Warnings and the placing of run-time files
 * come after the save. Text from the command line is converted with FromTerminal on its way in,
 * and what is shown goes through ToTerminal on its way out. Rendering more than one page goes
 * through RenderPages, which reports back through callbacks.
 */
#include "base/DtcError.h"
#include "base/Charsets.h"
#include "base/FileIo.h"
#include "base/TextUtil.h"
#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "controls/page/PageBatch.h"
#include "controls/page/NewPage.h"
#include "controls/page/PageHost.h"
#include "controls/page/RuntimeFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace pv::cli {

namespace {

// Values typed in the terminal's character set, kept in the page's (TerminalText.h).
page::Assignments assignmentsFrom(const std::vector<std::string>& pairs, const std::string& label = "KEY=VALUE") {
    // The label matters just for the error about an argument without "=". The split is at the
    // first one, so Title=a=b gives the key Title and the value a=b.
    page::Assignments assignments = SplitPairs(pairs, label);
    // Values alone are converted; keys stay as typed.
    for (auto& [key, value] : assignments) value = FromTerminal(value);
    return assignments;
}

// Differs from assignmentsFrom in the label, so that the error for a malformed style names --style
// and not KEY=VALUE.
page::Assignments stylesFrom(const std::vector<std::string>& pairs) { return assignmentsFrom(pairs, "--style"); }

// Checks the pairs during parsing, so a missing "=" is reported as a parse error before the
// command opens a page or waits for standard input. The converted results are dropped, and the
// command builds them again when it runs. Both vectors must outlive the parser's callback; here
// they are fields of the shared Args, which the command's own callback keeps alive.
void checkPairs(CLI::App* command, const std::vector<std::string>& pairs, const std::vector<std::string>& styles) {
    // Captured by reference because the vectors are still empty at this point; the parser fills
    // them before it calls this.
    command->callback([&pairs, &styles] {
        assignmentsFrom(pairs);
        stylesFrom(styles);
    });
}

const char* const StyleHelp =
    "For a chart: set a style member, such as yAxis.Title=Units, series[0].ForeColor=#D62728 or bIsRotated=true "
    "(repeatable; see \"Style members\" in the manual)";

// A KEY the control does not define, or a value it does not take, is a mistake on the command
// line: usage status.
int changePage(const std::function<void()>& change) {
    try {
        change();
    } catch (const DtcError& e) {
        // Other errors, such as a failed write, are passed on to the caller and do not get the
        // usage status.
        if (e.number() != ErrNoSuchProperty && e.number() != ErrInvalidPropertyValue) throw;
        std::cerr << "plotvane: " << e.description() << "\n";
        return ExitUsage;
    }
    return ExitOk;
}

// A button that drives a chart the page does not hold does nothing: said, though the page is
// written (the chart may be added next).
void WarnOfMissingChart(page::PageHost& host, const std::string& id) {
    // One pass over the controls finds out both whether the id is a button and which charts there
    // are.
    bool isButton = false;
    std::vector<std::string> charts;
    for (const page::Span& span : host.controls()) {
        isButton |= span.id == id && span.className == "button";
        if (span.className == "chart") charts.push_back(span.id);
    }
    // Commands call this after changing a control of whatever class, so charts and snippets leave
    // here in silence.
    if (!isButton) return;
    std::string chart = host.get(id, "CHARTID");
    // A line end behind the value would keep it from matching a control's id, so one is taken off.
    if (!chart.empty() && chart.back() == '\n') chart.pop_back();
    // The comparison is exact, case included. A button with an empty CHARTID goes on to the
    // warning unless a chart has an empty id.
    if (std::find(charts.begin(), charts.end(), chart) != charts.end()) return;
    std::cerr << "plotvane: warning: button \"" << ToTerminal(id) << "\" drives the chart \"" << ToTerminal(chart)
              << "\", which is not on the page" << (charts.empty() ? " (it has no chart)" : " (its charts: " + JoinTexts(charts) + ")")
              << "\n";
}

// The run-time the page's charts and buttons load, put beside it when it is not there yet.
void PlaceRuntimeFor(const page::PageHost& host, const std::string& path) {
    // Prints one line for each name that comes back; when there is none, nothing is said.
    for (const std::string& file : page::PlaceRuntimeBeside(path, host.text()))
        WriteOut("Put the chart run-time beside the page: " + ToTerminal(file) + "\n");
}

// What a render wrote anew in the page's set (PageHost::mended), said where the page is not printed.
std::string MendedNote(const page::MendedPage& mended) {
    // Takes its singular or plural from the number of controls: one gives "mended control A: its
    // text", two give "mended controls" and "their text".
    return ToTerminal(mended.page) + ": mended control" + (mended.controls.size() == 1 ? " " : "s ") +
           ToTerminal(JoinTexts(mended.controls)) + ": " + (mended.controls.size() == 1 ? "its" : "their") +
           " text was not " + mended.charset + " (as earlier versions wrote it into such pages); written in " +
           mended.charset + " now\n";
}

// Controls that still hold text in another set than the page's after one control was written.
void WarnOfOtherCharset(const page::PageHost& host, const std::string& path) {
    // Asked of the host after the save, so it covers the controls that the command itself did not
    // rewrite.
    std::vector<std::string> others = host.controlsInOtherCharset();
    if (others.empty()) return;
    std::cerr << "plotvane: warning: " << ToTerminal(path) << ": control" << (others.size() == 1 ? " " : "s ")
              << ToTerminal(JoinTexts(others)) << (others.size() == 1 ? " holds" : " hold") << " text that is not " << host.declaration().charset
              << "; \"plotvane page render " << ToTerminal(path) << "\" writes " << (others.size() == 1 ? "it" : "them")
              << " in " << host.declaration().charset << "\n";
}

// Follows the parser's rule for validators: an empty string accepts the value, and other text is
// the error shown to the user.
const CLI::Validator LanguageTag(
    [](std::string& tag) -> std::string {
        if (page::IsLanguageTag(tag)) return {};
        return "\"" + tag + "\" is no language tag (such as en, de-CH or zh-Hant)";
    },
    "TAG");

// A page, or a folder of pages for --recursive; anything else is refused as a single page is.
const CLI::Validator PageOrFolder(
    [](std::string& path) -> std::string {
        // With the error code this call does not throw. A path that cannot be looked up counts as
        // no folder, and the file check below then words the refusal.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) return {};
        return CLI::ExistingFile(path);
    },
    "PATH");

// Progress on a terminal only: a line rewritten in place, ended when the run ends.
class ProgressLine {
public:
    // Decided once, when the object is made; without a terminal show() returns at once and drawn_
    // stays false.
    ProgressLine() : shown_(::isatty(STDERR_FILENO) == 1) {}
    // Ends the line just when one is standing. After clear() there is none, so no empty line
    // appears.
    ~ProgressLine() {
        if (drawn_) std::fputs("\n", stderr);
    }
    void show(size_t done, size_t total) {
        if (!shown_) return;
        // The carriage return moves back to the start of the line, so each call writes over the
        // one before. No line feed follows, which is why the destructor has to add one.
        std::fprintf(stderr, "\rRendered %zu of %zu pages", done, total);
        std::fflush(stderr);
        drawn_ = true;
    }
    // Makes room for a line of its own; the next progress draws the line again.
    void clear() {
        if (!drawn_) return;
        // Returns to the start of the line and erases from there to its end, so a shorter message
        // leaves no remains of the progress text behind it.
        std::fputs("\r\x1b[K", stderr);
        drawn_ = false;
    }

private:
    bool shown_;
    bool drawn_ = false;
};

void reportFailure(const page::PageFailure& failure) {
    // The report and the messages that belong to it are joined first and written in one call,
    // which keeps the lines of one failure together.
    std::string text = FailureReport(failure.description, failure.number, failure.source);
    for (const std::string& message : failure.messages) text += message + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// Several pages, or folders of them: rendered side by side, each failure reported as it comes.
int renderMany(const std::vector<std::string>& arguments, bool recursive, unsigned jobs) {
    std::vector<std::string> pages;
    try {
        // The list of pages is complete before the first one is rendered. A bad argument is
        // therefore a usage error, and no page has been changed by then.
        pages = page::CollectPages(arguments, recursive);
    } catch (const DtcError& e) {
        std::cerr << "plotvane: " << e.description() << "\n";
        return ExitUsage;
    }
    page::RenderSummary summary;
    {
        // Lives in a block of its own: its destructor ends the progress line when the block is
        // left, so the notes and the totals below start on a fresh line.
        ProgressLine progress;
        page::RenderOptions options;
        // Stays 0 when --jobs is not given, which stands for the default of one job per core.
        options.jobs = jobs;
        options.progress = [&](size_t done, size_t total) { progress.show(done, total); };
        options.failed = [&](const page::PageFailure& failure) {
            // The progress line must go first, or the report would begin in the middle of it. The
            // next progress call draws it again.
            progress.clear();
            reportFailure(failure);
        };
        summary = page::RenderPages(pages, options);
    }
    for (const page::MendedPage& mended : summary.mended) WriteOut(MendedNote(mended));
    WriteOut("Rendered " + std::to_string(summary.rendered) + " pages, " + std::to_string(summary.failed) + " failed\n");
    // One failed page is enough for the failure status, even when the others were written: 9
    // rendered and 1 failed ends with ExitFailure.
    return summary.failed ? ExitFailure : ExitOk;
}

} // namespace

void AddPageCommands(CommandSet& commands) {
    CLI::App* group = commands.group("page", "Keep design-time controls inside HTML pages");

    struct Args {
        std::string page, cls, id, snippet, output, contentsFile, chartClass, title, language, charset;
        // Optional, so that page get can tell a missing KEY, which prints all properties, from an
        // empty one.
        std::optional<std::string> key;
        // Zero means not given; the range checks on the options start at 1, so a user cannot enter
        // it.
        int width = 0, height = 0;
        bool raw = false;
        std::vector<std::string> pairs, styles;
        bool listStyles = false;
        std::vector<std::string> pages;  // page render: pages and folders
        bool recursive = false;
        unsigned jobs = 0;
    };
    auto args = std::make_shared<Args>();

    CLI::App* insert = commands.add(group, "insert", "Add a new control at the end of the page's <main>, else before </body> (PAGE is created when missing)", [args] {
        // The sizes start out unset and are filled in below when their options were given, so the
        // control can tell "no width" from a number.
        page::NewControl control{args->cls, args->id, std::nullopt, std::nullopt, args->snippet, assignmentsFrom(args->pairs)};
        // "-" stands for standard input here, as it stands for standard output in --output.
        // Without --contents the field stays unset.
        if (args->contentsFile == "-")
            control.contents = FromTerminalInput(ReadStandardInput());
        else if (!args->contentsFile.empty())
            control.contents = FromTerminalInput(ReadFileOrThrow(args->contentsFile, "page insert"));
        control.chartClass = args->chartClass;
        control.styles = stylesFrom(args->styles);
        if (args->width) control.width = args->width;
        if (args->height) control.height = args->height;
        // Opened after the contents are read and the pairs are converted, so a missing contents
        // file ends the command before the page is touched.
        page::PageHost host(args->page, page::PageAccess::Edit);
        // A page that does not exist yet needs its own document before a control can be put into
        // it. On an existing page --title and --lang have no effect.
        if (host.isNew()) host.startNew(FromTerminal(args->title), args->language);
        // If the control refuses a key or value, insert() throws and the steps after it are
        // skipped: nothing is saved, no run-time is placed, and the usage status is returned.
        return changePage([&] {
            host.insert(control);
            host.save();
            WarnOfMissingChart(host, control.id);
            WarnOfOtherCharset(host, args->page);
            PlaceRuntimeFor(host, args->page);
        });
    });
    // No check for an existing file here, unlike in page set and page get, because a missing page
    // is made.
    insert->add_option("PAGE", args->page, "HTML page")->required();
    insert->add_option("--class", args->cls, "button, snippet or chart")->required()->check(CLI::IsMember(page::PageHost::ClassNames()));
    insert->add_option("--id", args->id, "The control's name on the page")->required();
    insert->add_option("--width", args->width, "Width in pixels")->check(CLI::Range(1, 32767));
    insert->add_option("--height", args->height, "Height in pixels")->check(CLI::Range(1, 32767));
    insert->add_option("--snippet", args->snippet, "For a snippet control: the snippet to choose")->type_name("NAME");
    insert->add_option("--contents", args->contentsFile, "For a chart: its content document (- reads standard input)")
        ->type_name("FILE");
    insert->add_option("--title", args->title, "For a page that is made: its title and heading (default: the file's name)")
        ->type_name("TEXT");
    insert->add_option("--lang", args->language, "For a page that is made: the language of its text (default: the locale's, else en)")
        ->check(LanguageTag);
    insert->add_option("--class-name", args->chartClass, "For a chart: its class, such as \"PIE CHART\"")->type_name("NAME");
    insert->add_option("KEY=VALUE", args->pairs,
                       "Values set through the control, in order (in the terminal's character set; characters "
                       "windows-1252 lacks are kept as &#N; references)");
    // Each --style takes one value. Without this limit the repeatable option would also take the
    // bare KEY=VALUE words that follow it.
    insert->add_option("--style", args->styles, StyleHelp)->type_name("PATH=VALUE")->allow_extra_args(false);
    checkPairs(insert, args->pairs, args->styles);

    CLI::App* fresh = commands.add(group, "new", "Make a new page to put controls into, with the chart run-time beside it", [args] {
        page::PageHost host(args->page, page::PageAccess::Edit);
        // Opening the page is how the command learns whether it exists. An existing one is refused
        // before startNew() or save() can replace its text.
        if (!host.isNew()) {
            std::cerr << "plotvane: " << ToTerminal(args->page) << " is there already; page new makes new pages only\n";
            return int(ExitUsage);
        }
        host.startNew(FromTerminal(args->title), args->language);
        host.save();
        PlaceRuntimeFor(host, args->page);
        return int(ExitOk);
    });
    fresh->add_option("PAGE", args->page, "HTML page to make (UTF-8)")->required();
    fresh->add_option("--lang", args->language, "The language of its text (default: the locale's, else en)")->check(LanguageTag);
    fresh->add_option("--title", args->title, "Its title and heading (default: the file's name without extension)")
        ->type_name("TEXT");

    CLI::App* set = commands.add(group, "set", "Set values of a control and regenerate it", [args] {
        // Stays empty without --contents and is passed on like that, so an empty document and no
        // document look the same to set().
        std::string contents;
        if (args->contentsFile == "-")
            contents = FromTerminalInput(ReadStandardInput());
        else if (!args->contentsFile.empty())
            contents = FromTerminalInput(ReadFileOrThrow(args->contentsFile, "page set"));
        // The page is locked once the inputs are read: a slow pipe would hold up other commands.
        page::PageHost host(args->page, page::PageAccess::Edit);
        return changePage([&] {
            // Values, contents and styles go in with one call, and the page is saved after all of
            // them were accepted.
            host.set(args->id, assignmentsFrom(args->pairs), contents, stylesFrom(args->styles));
            host.save();
            WarnOfMissingChart(host, args->id);
            WarnOfOtherCharset(host, args->page);
        });
    });
    set->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    set->add_option("--id", args->id, "The control's name on the page")->required();
    set->add_option("--contents", args->contentsFile, "For a chart: a new content document (- reads standard input)")
        ->type_name("FILE");
    set->add_option("KEY=VALUE", args->pairs,
                    "Values set through the control, in order (in the terminal's character set; characters "
                    "windows-1252 lacks are kept as &#N; references)");
    set->add_option("--style", args->styles, StyleHelp)->type_name("PATH=VALUE")->allow_extra_args(false);
    checkPairs(set, args->pairs, args->styles);

    CLI::App* get = commands.add(group, "get", "Print a control's custom properties, or one value", [args] {
        page::PageHost host(args->page);
        // The two ask for different things, a list of style members and a single value, so the
        // pair is refused and KEY is not silently ignored.
        if (args->listStyles && args->key) {
            std::cerr << "plotvane: page get: --styles lists every member that was set; it takes no KEY\n";
            return int(ExitUsage);
        }
        // An unset key prints all custom properties; a given one prints its value alone.
        std::string values = args->listStyles ? host.styles(args->id) : host.get(args->id, args->key);
        WriteOut(args->raw ? values : ToTerminal(values));
        return int(ExitOk);
    });
    get->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    get->add_option("--id", args->id, "The control's name on the page")->required();
    get->add_option("KEY", args->key, "Print only this value");
    get->add_flag("--raw", args->raw, "Print the stored bytes (windows-1252, with &#N; references) as they are");
    get->add_flag("--styles", args->listStyles, "For a chart: print its style members that differ from their defaults (PATH=VALUE)");

    CLI::App* list = commands.add(group, "list", "Print class, id, width and height of every control", [args] {
        page::PageHost host(args->page);
        std::string out;
        // One line per control, such as "chart Sales 400 300": class, id, width, height, separated
        // by blanks.
        for (const page::Span& span : host.controls())
            out += span.className + " " + span.id + " " + std::to_string(span.width) + " " + std::to_string(span.height) + "\n";
        WriteOut(args->raw ? out : ToTerminal(out));
        return int(ExitOk);
    });
    list->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    list->add_flag("--raw", args->raw, "Print the stored bytes as they are");

    CLI::App* render = commands.add(group, "render", "Regenerate every control as the editor does on save", [args] {
        // A single folder is not a single page: it takes the path through renderMany, with its
        // progress and totals, even if it holds one file.
        bool single = args->pages.size() == 1 && !std::filesystem::is_directory(args->pages.front());
        if (!single) {
            // One output name cannot take several pages, so this is refused before any of them is
            // rendered.
            if (!args->output.empty()) {
                std::cerr << "plotvane: --output goes with a single page only\n";
                return int(ExitUsage);
            }
            return renderMany(args->pages, args->recursive, args->jobs);
        }
        // With --output the result goes elsewhere and read access is enough; without it the page
        // itself is written over, which needs edit access.
        page::PageHost host(args->pages.front(), args->output.empty() ? page::PageAccess::Edit : page::PageAccess::Read);
        host.renderAll();
        std::string note;
        // Filled just when the render rewrote text in another character set; otherwise the note
        // stays empty and printing it adds nothing.
        if (!host.mended().empty()) note = MendedNote({args->pages.front(), host.declaration().charset, host.mended()});
        if (args->output == StandardOutputName) {
            // Standard output carries the page alone, so the pictures it refers to have to be
            // written separately here.
            host.writePictures();
            WriteOut(host.text());
            // Goes to standard error, since on standard output it would end up inside the printed
            // page.
            std::cerr << note;
        } else {
            // Without --output the name is empty, and the page is written in its own place.
            host.save(args->output);
            WriteOut(note);
        }
        return int(ExitOk);
    });
    render->add_option("PAGE", args->pages, "HTML pages, and folders of pages with --recursive")
        ->required()
        ->check(PageOrFolder);
    render->add_option("-o,--output", args->output,
                       "Write the rendered page here instead of over PAGE (one page only); - prints it, its "
                       "pictures going beside PAGE");
    render->add_flag("-r,--recursive", args->recursive, "Render the .htm and .html pages in folders and their subfolders");
    render->add_option("-j,--jobs", args->jobs, "Pages rendered at once (default: one per core)")
        ->check(CLI::Range(1, 1024));

    CLI::App* convert = commands.add(group, "convert", "Write a page in another character set, its controls and all", [args] {
        std::optional<std::string> charset = CharsetForLabel(args->charset);
        // Two conditions: the label must be known, and pages must be writable in that set. Both
        // are tested before the page is opened, so a wrong name does not touch it.
        if (!charset || !IsWritableCharset(*charset)) {
            std::cerr << "plotvane: page convert: \"" << args->charset
                      << "\" is no character set pages are written in here (such as utf-8 or windows-1252)\n";
            return int(ExitUsage);
        }
        page::PageHost host(args->page, page::PageAccess::Edit);
        // Copied before the conversion, so that the closing message can still name the set the
        // page came from.
        std::string from = host.declaration().charset;
        // False means that the page is in this set already. It is then not saved, and the status
        // is still success, so the command can be repeated.
        if (!host.convertTo(*charset)) {
            WriteOut(ToTerminal(args->page) + " is in " + *charset + " already\n");
            return int(ExitOk);
        }
        host.save();
        WriteOut("Converted " + ToTerminal(args->page) + " from " + from + " to " + *charset + "\n");
        return int(ExitOk);
    });
    convert->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    convert->add_option("--to", args->charset, "The character set to write it in: utf-8, windows-1252, or another an HTML page may declare")
        ->required()
        ->type_name("CHARSET");
}

} // namespace pv::cli
