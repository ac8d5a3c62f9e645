// Commands that use the chart control of a page without a window.

#include "cli/Commands.h"
#include "controls/ChartDTC.h"
#include "controls/ImageGeneration.h"
#include "controls/page/PageHost.h"
#include "platform/MessageBoxes.h"

#include <iostream>
#include <unistd.h>

namespace pv::cli {

namespace {

// Answers the confirmation on a terminal; without one, only --yes confirms.
class ConfirmingBoxes : public ConsoleMessageBoxes {
public:
    explicit ConfirmingBoxes(bool yes) : yes_(yes) {}
    // Handles yes/no questions itself and leaves other button sets to the console boxes. --yes is
    // looked at first, so it confirms without a prompt whether or not there is a terminal.
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon, MsgButtons buttons) override {
        if (buttons != MsgButtons::YesNo) return ConsoleMessageBoxes::show(title, text, icon, buttons);
        if (yes_) return MsgAnswer::Yes;
        if (!::isatty(0)) return MsgAnswer::No;
        // The prompt goes to standard error, which keeps it out of redirected output.
        std::cerr << title << ": " << text << " [y/N] " << std::flush;
        std::string answer;
        std::getline(std::cin, answer);
        // The first character decides: "y" and "Yes" confirm, " y" with a leading blank does not.
        // An empty line or the end of input leaves the answer empty and counts as No, as the
        // capital N in the prompt says.
        return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y') ? MsgAnswer::Yes : MsgAnswer::No;
    }

private:
    bool yes_;
};

} // namespace

void AddChartControlCommands(CLI::App* group, CommandSet& commands) {
    struct Args {
        std::string page, id, format = "png", output, src, href, target, method;
        bool yes = false;
    };
    // Shared by the four commands below. That works because one command runs per call, so fields
    // such as page and id have a single reader.
    auto args = std::make_shared<Args>();

    CLI::App* image = commands.add(group, "image", "Save the image of a page's chart", [args] {
        page::PageHost host(args->page);
        // Declared after the host, so it is released before the host is.
        auto chart = host.chart(args->id);
        if (args->output == StandardOutputName) {
            std::vector<uint8_t> bytes = chart->GetImageBytes(args->format);
            // Built from the byte range, not from a C string, so zero bytes inside a png are kept.
            WriteOut(std::string(bytes.begin(), bytes.end()));
        } else {
            chart->SaveAs(args->output, args->format);
        }
        return int(ExitOk);
    });
    image->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    image->add_option("--id", args->id, "The chart's name on the page")->required();
    image->add_option("--format", args->format, "png or svg")->check(CLI::IsMember({"png", "svg"}, CLI::ignore_case));
    image->add_option("-o,--output", args->output, "Image file; - writes it to standard output")->required();

    CLI::App* tag = commands.add(group, "tag", "Print the image tag (and map) of a page's chart", [args] {
        page::PageHost host(args->page);
        // The id serves twice, to find the control and as the first argument of the tag. Without
        // --href and --target the last two arguments are empty strings.
        WriteOut(host.chart(args->id)->GetImageTag(args->id, args->src, args->href, args->target));
        return int(ExitOk);
    });
    tag->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    tag->add_option("--id", args->id, "The chart's name on the page")->required();
    tag->add_option("--src", args->src, "The image's address")->required()->type_name("URL");
    tag->add_option("--href", args->href, "Link of the image map's areas")->type_name("URL");
    tag->add_option("--target", args->target, "Target frame of the links")->type_name("T");

    CLI::App* markup = commands.add(group, "markup", "Print the markup form of a page's chart", [args] {
        page::PageHost host(args->page);
        WriteOut(host.chart(args->id)->GetValue());
        return int(ExitOk);
    });
    markup->add_option("PAGE", args->page, "HTML page")->required()->check(CLI::ExistingFile);
    markup->add_option("--id", args->id, "The chart's name on the page")->required();

    CLI::App* method = commands.add(group, "method", "Show or switch the image generation method (PV or IS)", [args] {
        // Without METHOD the command just reports the current method; --yes then has no effect.
        if (args->method.empty()) {
            WriteOut(CurrentImageMethod() + "\n");
            return int(ExitOk);
        }
        // Message boxes are set for the whole process, so the confirming ones are put in place
        // just around the switch and the former ones are set again after it.
        auto previous = setMessageBoxes(std::make_shared<ConfirmingBoxes>(args->yes));
        bool switched = SwitchImageMethod(args->method);
        setMessageBoxes(previous);
        if (!switched) std::cerr << "plotvane: the image generation method was not changed\n";
        // A switch that did not happen gives the failure status, so a script can tell it from
        // success without reading the message.
        return switched ? int(ExitOk) : int(ExitFailure);
    });
    // METHOD is not required, which is what makes the plain query possible. Case counts here,
    // unlike in --format: "pv" is refused.
    method->add_option("METHOD", args->method, "PV (charts drawn in the browser) or IS (image server)")
        ->check(CLI::IsMember({"PV", "IS"}));
    method->add_flag("--yes", args->yes, "Confirm the change without asking");
}

} // namespace pv::cli
