// Whatever the two importers can write, the chart engine reads back cell for cell and draws.
// Random fields go through the text import (by way of a file) and random cell texts through the
// spreadsheet import (by way of a worksheet made in memory); the seed is fixed, so a failure
// repeats, and its message carries the document.

#include "base/DtcError.h"
#include "chart/ChartApplet.h"
#include "content/SheetImport.h"
#include "content/TextImport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>

using namespace pv;
using chart::ChartApplet;
using chart::UnescapeContentText;
using Texts = std::vector<std::string>;

namespace {

// The pieces texts are made of: markup look-alikes, escapes and half escapes, separators,
// blanks and bytes of every range, numbers so that some charts have bars to draw.
const char* const Pieces[] = {"<",     ">",     "/",    "</",      "&",    "&lt;",   "&amp",   ";",
                              "&tab;", " ",     "\t",   "'",       "\"",   ",",      "|",      "row",
                              "ROW",   "value", "col",  "rows",    "x",    "<East>", "<row/>", "</rows>",
                              "</x>",  "< />",  "<!--", "<value>", "\xe9", "\x80",   "\xff",   "\x01",
                              "7",     "-2.5",  "1e3",  "0"};

struct Random {
    std::mt19937 engine{20260613};
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine); }
    bool chance(int percent) { return below(100) < percent; }
    std::string text(int maxPieces) {
        std::string out;
        for (int n = below(maxPieces + 1); n > 0; --n)
            out += Pieces[below(std::size(Pieces))];
        return out;
    }
};

// A label or value that holds its own closing tag cannot be told from the tag, in any reader.
bool holdsClosingTag(const std::string& text) {
    static const std::regex closing("</(row|col|value)? *>", std::regex::icase);
    return std::regex_search(text, closing);
}

// The engine takes the document, gives back what was written, and draws it in every class.
void expectReadAndDrawn(ChartApplet& engine, const std::string& document, const Texts& rows,
                        const Texts& cols, const Texts& values) {
    std::string error;
    ASSERT_TRUE(engine.trySetXmlContents(document, &error)) << error << "\n" << document;
    EXPECT_TRUE(engine.isValidXmlContents(document));
    EXPECT_EQ(engine.contents().rowLabels, rows) << document;
    EXPECT_EQ(engine.contents().colLabels, cols) << document;
    EXPECT_EQ(engine.contents().values, values) << document;
    EXPECT_EQ(engine.getStyles().seriesUpperBound(), engine.colCount()) << document;
    for (const std::string& chartClass : engine.getCharts()) {
        engine.SetDiagramClass(chartClass);
        EXPECT_NO_THROW(engine.getChartImage()) << chartClass << "\n" << document;
        EXPECT_NO_THROW(engine.GetImageMap("show.asp", "")) << chartClass << "\n" << document;
    }
}

class MemorySheet : public Worksheet {
  public:
    const std::string& name() const override { return name_; }
    std::string cellText(int row, int column) override {
        auto it = cells_.find({row, column});
        return it == cells_.end() ? std::string() : it->second;
    }
    std::map<std::pair<int, int>, std::string> cells_;

  private:
    std::string name_ = "Sheet1";
};

std::string address(int row, int column) {
    return std::string(1, char('A' + column - 1)) + std::to_string(row);
}

} // namespace

TEST(ImportedContents, EverySpreadsheetRangeIsReadBackAndDrawn) {
    Random random;
    ChartApplet engine;
    engine.setSize(160, 120);
    for (int round = 0; round < 120; ++round) {
        MemorySheet sheet;
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 6; ++c) {
                std::string text;
                do
                    text = random.text(4);
                while (holdsClosingTag(text));
                if (random.chance(10)) text += "\r\n" + random.text(2); // a cell with a line break
                if (!holdsClosingTag(text)) sheet.cells_[{r, c}] = text;
            }
        content::SheetImportOptions options;
        int top = 1 + random.below(2), left = 1 + random.below(2);
        int bottom = top + random.below(5), right = left + random.below(5);
        options.origin = address(top, left);
        options.corner = address(bottom, right);
        options.firstRowLabels = random.chance(60);
        options.firstColLabels = random.chance(60);
        int h = options.firstRowLabels, v = options.firstColLabels;

        Texts rows, cols, values;
        for (int c = left + v; c <= right; ++c)
            cols.push_back(h ? UnescapeContentText(sheet.cellText(top, c)) : "");
        for (int r = top + h; r <= bottom; ++r) {
            rows.push_back(v ? UnescapeContentText(sheet.cellText(r, left)) : "");
            for (int c = left + v; c <= right; ++c)
                values.push_back(UnescapeContentText(sheet.cellText(r, c)));
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", " + options.origin + ":" + options.corner);
        expectReadAndDrawn(engine, content::GetXML(sheet, options), rows, cols, values);
    }
}

TEST(ImportedContents, EveryDelimitedTextFileIsReadBackAndDrawn) {
    static const char Separators[] = {',', ';', '\t', ' ', '|'};
    static const char* const LineEnds[] = {"\r\n", "\n", "\r"};
    Random random;
    ChartApplet engine;
    engine.setSize(160, 120);
    pvtest::TempDir dir;
    for (int round = 0; round < 120; ++round) {
        content::TextImportOptions options;
        options.separator = Separators[random.below(std::size(Separators))];
        if (random.chance(50)) options.qualifier = random.chance(50) ? '"' : '\'';
        options.firstRowLabels = random.chance(60);
        options.firstColLabels = random.chance(60);

        // Fields free of line breaks and of the qualifier; one holding the separator is quoted
        // (or, with no qualifier, loses it). The last field of a line is never empty, so that no
        // trailing separator is dropped and no line is without fields.
        int lineCount = 1 + random.below(5), fieldCount = 1 + random.below(4);
        std::vector<Texts> grid;
        std::string file;
        for (int l = 0; l < lineCount; ++l) {
            grid.emplace_back();
            for (int f = 0; f < fieldCount; ++f) {
                std::string field = random.text(3);
                std::erase_if(field, [&](char c) { return options.qualifier && c == *options.qualifier; });
                bool quote = options.qualifier &&
                             (field.find(options.separator) != std::string::npos || random.chance(20));
                if (!options.qualifier) std::erase(field, options.separator);
                if (f == fieldCount - 1 && field.empty()) field = "0";
                grid.back().push_back(field);
                if (f) file += options.separator;
                file += quote ? *options.qualifier + field + *options.qualifier : field;
            }
            file += LineEnds[random.below(std::size(LineEnds))];
        }
        pvtest::WriteFile(dir.file("data.txt"), file);

        int k = options.firstColLabels;
        Texts rows, cols, values;
        size_t first = options.firstRowLabels ? 1 : 0;
        if (options.firstRowLabels) cols.assign(grid[0].begin() + k, grid[0].end());
        for (size_t l = first; l < grid.size(); ++l) {
            rows.push_back(k ? grid[l][0] : "");
            values.insert(values.end(), grid[l].begin() + k, grid[l].end());
        }
        SCOPED_TRACE("round " + std::to_string(round) + ", file: " + file);
        std::string document;
        ASSERT_NO_THROW(document = content::ConvertTextFile(dir.file("data.txt"), options));
        expectReadAndDrawn(engine, document, rows, cols, values);
    }
}
