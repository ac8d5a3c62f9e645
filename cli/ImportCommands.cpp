#include "base/DtcError.h"
#include "base/FileIo.h"
#include "cli/Commands.h"
#include "cli/TerminalText.h"
#include "content/SheetImport.h"
#include "content/TextImport.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>
#include <unistd.h>

namespace pv::cli {

namespace {

const char* const RawHelp =
    "On a terminal too, print the document's bytes (windows-1252 with &#N; references), as a pipe or file gets them";

// The separators the text import names; any other single character stands for itself.
const std::map<std::string, char> NamedSeparators = {{"comma", ','}, {"tab", '\t'}, {"semicolon", ';'}, {"blank", ' '}};

// The document goes out as it is produced, so memory stays the same whatever the file's size; a
// write that fails (a full disk, a closed pipe) fails the import. The writer's blocks are large,
// so they go straight to the descriptor rather than through the stream's small buffer.
class StandardOutputSink : public content::DocumentSink {
public:
    StandardOutputSink() { std::fflush(stdout); }
    void write(std::string_view bytes) override {
        while (!bytes.empty()) {
            ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ThrowFileError(n < 0 ? errno : EIO, "write", "standard output", "plotvane");
            bytes.remove_prefix(size_t(n));
        }
    }
};

// What goes to a terminal is shown in its character set, as `page get` shows values; a pipe or
// a file gets the document's bytes (windows-1252 with references), which is what pages keep.
bool ShownOnTerminal(bool raw) { return !raw && ::isatty(STDOUT_FILENO) == 1; }

// Converts for the terminal as the document goes through: the import writes each field's text,
// references and all, into one block, so no reference is cut by a block's end.
class TerminalSink : public content::DocumentSink {
public:
    explicit TerminalSink(content::DocumentSink& out) : out_(out) {}
    void write(std::string_view bytes) override { out_.write(ToTerminal(bytes)); }

private:
    content::DocumentSink& out_;
};

// A sheet by its name; else, for a number, by its position from 1.
Worksheet& ChooseSheet(Workbook& book, const std::string& sheet) {
    if (sheet.empty()) return book.worksheet(1);
    for (int i = 1; i <= book.worksheetCount(); ++i)
        if (book.worksheet(i).name() == sheet) return book.worksheet(i);
    if (sheet.find_first_not_of("0123456789") == std::string::npos && sheet.size() <= 9)
        return book.worksheet(std::stoi(sheet));
    return book.worksheet(std::string_view(sheet));
}

void AddSheetImport(CommandSet& commands, CLI::App* group) {
    struct Args {
        std::string file, sheet;
        content::SheetImportOptions options;
        bool listSheets = false, raw = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* sheet = commands.add(group, "sheet", "Print the content document of a range of a workbook sheet", [args] {
        std::string document;
        try {
            std::unique_ptr<Workbook> book = LoadWorkbook(args->file);
            if (args->listSheets)
                for (int i = 1; i <= book->worksheetCount(); ++i) document += book->worksheet(i).name() + "\n";
            else
                document = content::GetXML(ChooseSheet(*book, args->sheet), args->options);
            book->close();
        } catch (const DtcError& e) {
            std::cerr << e.description() << "\n";
            return int(ExitFailure);
        }
        WriteOut(ShownOnTerminal(args->raw) ? ToTerminal(document) : document);
        return int(ExitOk);
    });
    sheet->add_option("FILE", args->file, "Workbook (.xls or .xlsx, told apart by content)")->required();
    sheet->add_option("--sheet", args->sheet, "The sheet: its name, or its position from 1 (default: the first)");
    sheet->add_option("--origin", args->options.origin, "Top-left cell of the range, such as A1 (default A1)");
    sheet->add_option("--corner", args->options.corner, "Bottom-right cell of the range, such as D12 (default A1)");
    sheet->add_flag("--header", args->options.firstRowLabels, "The first row contains column labels");
    sheet->add_flag("--row-labels", args->options.firstColLabels, "The first column contains row labels");
    sheet->add_flag("--list-sheets", args->listSheets, "Print the sheet names, one a line, in workbook order");
    sheet->add_flag("--raw", args->raw, RawHelp);
}

} // namespace

void AddImportCommands(CommandSet& commands) {
    CLI::App* group = commands.group("import", "Turn data files into chart content documents");

    struct Args {
        std::string file, separator = "comma", qualifier = "none", encoding = "auto";
        bool header = false, rowLabels = false, raw = false;
    };
    auto args = std::make_shared<Args>();
    CLI::App* text = commands.add(group, "text", "Print the content document of a delimited text file", [args] {
        content::TextImportOptions options;
        auto named = NamedSeparators.find(args->separator);
        options.separator = named != NamedSeparators.end() ? named->second : args->separator[0];
        if (args->qualifier == "double") options.qualifier = '"';
        if (args->qualifier == "single") options.qualifier = '\'';
        options.firstRowLabels = args->header;
        options.firstColLabels = args->rowLabels;
        options.encoding = args->encoding;
        StandardOutputSink out;
        if (!ShownOnTerminal(args->raw)) return int(content::ImportTextFile(args->file, options, out) ? ExitOk : ExitFailure);
        TerminalSink shown(out);
        return int(content::ImportTextFile(args->file, options, shown) ? ExitOk : ExitFailure);
    });
    text->add_option("FILE", args->file, "Delimited text file")->required();
    text->add_option("--separator", args->separator, "comma, tab, semicolon, blank or one character")
        ->check([](const std::string& value) {
            return NamedSeparators.count(value) || value.size() == 1 ? std::string() : std::string("a named separator or one character");
        });
    text->add_option("--qualifier", args->qualifier, "none, double or single")
        ->check(CLI::IsMember({"none", "double", "single"}));
    text->add_flag("--header", args->header, "The first row contains column labels");
    text->add_flag("--row-labels", args->rowLabels, "The first column contains row labels");
    text->add_option("--encoding", args->encoding,
                     "auto (default: a byte-order mark, or UTF-8 when the file is valid UTF-8 beyond ASCII, "
                     "else windows-1252), utf-8, windows-1252 or any name iconv knows (UTF-16, ISO-8859-2, ...); "
                     "characters windows-1252 lacks become &#N; references");
    text->add_flag("--raw", args->raw, RawHelp);

    AddSheetImport(commands, group);
}

} // namespace pv::cli
