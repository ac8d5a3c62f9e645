#include "cli/Commands.h"
#include "content/TextImport.h"

namespace pv::cli {

void AddImportCommands(CommandSet& commands) {
    CLI::App* group = commands.group("import", "Turn data files into chart content documents");

    struct Args {
        std::string file, separator = "comma", qualifier = "none";
        bool header = false, rowLabels = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* text = commands.add(group, "text", "Print the content document of a delimited text file", [args] {
        content::TextImportOptions options;
        const std::string& s = args->separator;
        options.separator = s == "comma" ? ',' : s == "tab" ? '\t' : s == "semicolon" ? ';' : s == "blank" ? ' ' : s[0];
        if (args->qualifier == "double") options.qualifier = '"';
        if (args->qualifier == "single") options.qualifier = '\'';
        options.firstRowLabels = args->header;
        options.firstColLabels = args->rowLabels;
        std::string document = content::ImportTextFile(args->file, options);
        if (document.empty()) return int(ExitFailure);
        WriteOut(document);
        return int(ExitOk);
    });
    text->add_option("FILE", args->file, "Delimited text file")->required();
    text->add_option("--separator", args->separator, "comma, tab, semicolon, blank or one character")
        ->check([](const std::string& value) {
            bool named = value == "comma" || value == "tab" || value == "semicolon" || value == "blank";
            return named || value.size() == 1 ? std::string() : std::string("a named separator or one character");
        });
    text->add_option("--qualifier", args->qualifier, "none, double or single")
        ->check(CLI::IsMember({"none", "double", "single"}));
    text->add_flag("--header", args->header, "The first row contains column labels");
    text->add_flag("--row-labels", args->rowLabels, "The first column contains row labels");
}

} // namespace pv::cli
