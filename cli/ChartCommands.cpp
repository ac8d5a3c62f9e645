/*
 * Draws content documents as png or svg images from the command line. AddChartCommands ties the
 * options to one shared DrawArgs, and the callback hands it to draw once parsing is done. There
 * the format is set on the writer, and style, class and size on the engine, a single time; the
 * documents then pass one by one through that same pair, so they share these settings. The inputs
 * are checked ahead of the first drawing, so one bad document ends the run with no image written.
 */
#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/TextUtil.h"
#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"
#include "cli/Commands.h"
#include "platform/Component.h"

#include <filesystem>
#include <iostream>

namespace pv::cli {

namespace {

struct DrawArgs {
    std::vector<std::string> inputs;
    std::string chartClass, styleFile, format = "png", output, mapHref, target;
    int width = 400, height = 300;
};

int draw(const DrawArgs& args) {
    // Refused before the engine is made or a file is read, so this usage error leaves nothing
    // behind.
    if (args.output == StandardOutputName && (args.inputs.size() > 1 || !args.mapHref.empty())) {
        // Standard output holds one image, and nothing besides it.
        std::cerr << "plotvane: -o - writes one image to standard output: "
                  << (args.inputs.size() > 1 ? "several inputs need a folder\n"
                                             : "--map-href prints its map there too\n");
        return ExitUsage;
    }
    auto engine = ComponentFactory::CreateAs<chart::ChartApplet>(chart::ChartApplet::ClassId);
    auto writer = ComponentFactory::CreateAs<chart::ImImageWriter>(chart::ImImageWriter::ClassId);
    writer->setImageFormat(args.format);
    if (!args.styleFile.empty()) {
        // The style goes in first, so that class and size from the command line are applied on top
        // of it.
        engine->setXmlStyle(ReadFileOrThrow(args.styleFile, "chart draw"));
        // A local background image is read from beside the style document, and from below it.
        std::string folder = std::filesystem::path(args.styleFile).parent_path().string();
        // A bare name such as style.xml has an empty parent path, and "." then stands for the
        // current folder; styles/bar.xml gives "styles".
        engine->setImageFolders({folder.empty() ? "." : folder});
    }
    if (!args.chartClass.empty()) {
        const auto classes = engine->getCharts();
        bool known = false;
        std::string list;
        // The loop runs on after a match because the error message needs the full list. Case is
        // ignored, so "bar chart" finds "BAR CHART".
        for (const std::string& c : classes) {
            known = known || EqualsNoCase(c, args.chartClass);
            list += (list.empty() ? "" : ", ") + c;
        }
        if (!known) throw DtcError(ErrInvalidArgument, "Unknown chart class \"" + args.chartClass + "\" (" + list + ")", "chart draw");
        engine->SetDiagramClass(args.chartClass);
    }
    // Runs without --width and --height too; the engine then gets 400 by 300.
    engine->setSize(args.width, args.height);

    // Every input is read and checked before anything is written.
    std::vector<std::string> documents;
    for (const std::string& input : args.inputs) {
        std::string text = ReadFileOrThrow(input, "chart draw");
        std::string error;
        if (!chart::ParseContentDocument(text, &error))
            throw DtcError(ErrInvalidArgument, input + ": not a content document: " + error, "chart draw");
        documents.push_back(std::move(text));
    }
    // OUT is a folder from two inputs on; with one input it is the image file itself. An existing
    // folder is accepted, and missing parents are made.
    bool several = documents.size() > 1;
    if (several) std::filesystem::create_directories(args.output);
    std::string extension = "." + AsciiLower(args.format);
    for (size_t i = 0; i < documents.size(); ++i) {
        engine->setXmlContents(documents[i]);
        // With OUT charts and format PNG, data/sales.xml becomes charts/sales.png: the input's
        // folder and last extension are dropped.
        std::string out = several ? (std::filesystem::path(args.output) /
                                     (std::filesystem::path(args.inputs[i]).stem().string() + extension))
                                        .string()
                                  : args.output;
        if (out == StandardOutputName)
            WriteOut(writer->encode(*engine->getChartImage()));
        else
            writer->SaveToFile(*engine->getChartImage(), out);
        // The map belongs to the document set at the top of this pass, so it is printed before the
        // next one replaces it.
        if (!args.mapHref.empty()) WriteOut(engine->GetImageMap(args.mapHref, args.target));
    }
    return ExitOk;
}

} // namespace

void AddChartCommands(CommandSet& commands) {
    CLI::App* group = commands.group("chart", "Draw charts with the chart engine");
    // The callback runs after this function has returned; its copy of the pointer keeps alive the
    // fields that the parser writes into.
    auto args = std::make_shared<DrawArgs>();
    CLI::App* drawCommand = commands.add(group, "draw", "Draw content documents as chart images", [args] { return draw(*args); });
    drawCommand->add_option("CONTENTS_FILE", args->inputs, "Content documents; with several, OUT is a folder")
        ->required();
    drawCommand->add_option("--class", args->chartClass, "Chart class, such as \"BAR CHART\" or TABLE");
    drawCommand->add_option("--style", args->styleFile, "Style document to start from")->type_name("STYLE_FILE");
    drawCommand->add_option("--width", args->width, "Width in pixels (1 to 8000)")->check(CLI::Range(1, 8000));
    drawCommand->add_option("--height", args->height, "Height in pixels (1 to 8000)")->check(CLI::Range(1, 8000));
    drawCommand->add_option("--format", args->format, "png or svg")->check(CLI::IsMember({"png", "svg"}, CLI::ignore_case));
    drawCommand
        ->add_option("-o,--output", args->output,
                     "Image file (or folder for several inputs); - writes the image to standard output")
        ->required();
    drawCommand->add_option("--map-href", args->mapHref, "Also print the image map's areas, linking to URL")->type_name("URL");
    drawCommand->add_option("--target", args->target, "Target frame of the image map's links")->type_name("T");
    AddChartControlCommands(group, commands);
}

} // namespace pv::cli
