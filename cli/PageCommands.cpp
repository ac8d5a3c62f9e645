#include "cli/Commands.h"
#include "controls/page/PageHost.h"
#include "engine/DtcError.h"
#include "platform/FileIo.h"

#include <iostream>

namespace pv::cli {

namespace {

page::Assignments assignmentsFrom(const std::vector<std::string>& pairs) { return SplitPairs(pairs, "KEY=VALUE"); }

void checkPairs(CLI::App* command, const std::vector<std::string>& pairs) {
    command->callback([&pairs] { assignmentsFrom(pairs); });
}

// A KEY the control does not define is a mistake on the command line: usage status.
int changePage(const std::function<void()>& change) {
    try {
        change();
    } catch (const DtcError& e) {
        if (e.number() != ErrNoSuchProperty) throw;
        std::cerr << "plotvane: " << e.description() << "\n";
        return ExitUsage;
    }
    return ExitOk;
}

} // namespace

void AddPageCommands(CommandSet& commands) {
    CLI::App* group = commands.group("page", "Keep design-time controls inside HTML pages");

    struct Args {
        std::string page, cls, id, snippet, output, contentsFile, chartClass;
        std::optional<std::string> key;
        int width = 0, height = 0;
        std::vector<std::string> pairs;
    };
    auto args = std::make_shared<Args>();

    CLI::App* insert = commands.add(group, "insert", "Add a new control before </body> (PAGE is created when missing)", [args] {
        page::PageHost host(args->page);
        page::NewControl control{args->cls, args->id, std::nullopt, std::nullopt, args->snippet, assignmentsFrom(args->pairs)};
        if (!args->contentsFile.empty()) control.contents = ReadFileOrThrow(args->contentsFile, "page insert");
        control.chartClass = args->chartClass;
        if (args->width) control.width = args->width;
        if (args->height) control.height = args->height;
        return changePage([&] {
            host.insert(control);
            host.save();
        });
    });
    insert->add_option("PAGE", args->page, "HTML page")->required();
    insert->add_option("--class", args->cls, "button, snippet or chart")->required()->check(CLI::IsMember(page::PageHost::ClassNames()));
    insert->add_option("--id", args->id, "The control's name on the page")->required();
    insert->add_option("--width", args->width, "Width in pixels")->check(CLI::Range(1, 32767));
    insert->add_option("--height", args->height, "Height in pixels")->check(CLI::Range(1, 32767));
    insert->add_option("--snippet", args->snippet, "For a snippet control: the snippet to choose")->type_name("NAME");
    insert->add_option("--contents", args->contentsFile, "For a chart: its content document")->type_name("FILE");
    insert->add_option("--class-name", args->chartClass, "For a chart: its class, such as \"PIE CHART\"")->type_name("NAME");
    insert->add_option("KEY=VALUE", args->pairs, "Values set through the control, in order");
    checkPairs(insert, args->pairs);

    CLI::App* set = commands.add(group, "set", "Set values of a control and regenerate it", [args] {
        page::PageHost host(args->page);
        std::string contents;
        if (args->contentsFile == "-")
            contents = ReadStandardInput();
        else if (!args->contentsFile.empty())
            contents = ReadFileOrThrow(args->contentsFile, "page set");
        return changePage([&] {
            host.set(args->id, assignmentsFrom(args->pairs), contents);
            host.save();
        });
    });
    set->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    set->add_option("--id", args->id, "The control's name on the page")->required();
    set->add_option("--contents", args->contentsFile, "For a chart: a new content document (- reads standard input)")
        ->type_name("FILE");
    set->add_option("KEY=VALUE", args->pairs, "Values set through the control, in order");
    checkPairs(set, args->pairs);

    CLI::App* get = commands.add(group, "get", "Print a control's custom properties, or one value", [args] {
        page::PageHost host(args->page);
        WriteOut(host.get(args->id, args->key));
        return int(ExitOk);
    });
    get->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    get->add_option("--id", args->id, "The control's name on the page")->required();
    get->add_option("KEY", args->key, "Print only this value");

    CLI::App* list = commands.add(group, "list", "Print class, id, width and height of every control", [args] {
        page::PageHost host(args->page);
        std::string out;
        for (const page::Span& span : host.controls())
            out += span.className + " " + span.id + " " + std::to_string(span.width) + " " + std::to_string(span.height) + "\n";
        WriteOut(out);
        return int(ExitOk);
    });
    list->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);

    CLI::App* render = commands.add(group, "render", "Regenerate every control as the editor does on save", [args] {
        page::PageHost host(args->page);
        host.renderAll();
        host.save(args->output);
        return int(ExitOk);
    });
    render->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    render->add_option("-o,--output", args->output, "Write the rendered page here instead of over PAGE");
}

} // namespace pv::cli
