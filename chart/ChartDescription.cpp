/*
 * Builds the name and the data table that stand in for a chart's picture. The cells come from
 * ExtractChartData without any scroll window, so every category gets a row. The name is an axis
 * title if there is one, and otherwise is put together from the class, the titles and the first
 * labels.
 */
#include "chart/ChartDescription.h"

#include "base/TextUtil.h"
#include "chart/ChartData.h"
#include "chart/NumberFormatStyle.h"

namespace pv::chart {

namespace {

std::string trimmed(const std::string& text) {
    const char* blank = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blank);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// A blank label becomes its position counted from 1; other text is returned untrimmed. Extraction
// has already named empty series, so for series this only catches names made of blanks.
std::string labelOf(const std::string& text, size_t index) {
    return trimmed(text).empty() ? std::to_string(index + 1) : text;
}

// "series A, B, C, D, E and 2 more"
std::string listed(const std::string& word, const std::vector<std::string>& names) {
    if (names.empty()) return {};
    std::string text = word + " ";
    // At most five names are written out, so seven names end in "and 2 more".
    for (size_t i = 0; i < names.size() && i < 5; ++i) text += (i ? ", " : "") + names[i];
    if (names.size() > 5) text += " and " + std::to_string(names.size() - 5) + " more";
    return text;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    // Empty parts are skipped together with their separator, so a missing title leaves no stray "
    // by " or "; ".
    for (const std::string& part : parts)
        if (!part.empty()) text += (text.empty() ? "" : separator) + part;
    return text;
}

} // namespace

ChartDescription DescribeChart(const ChartModel& model) {
    ContentDocument empty;
    const ContentDocument& document = model.contents ? *model.contents : empty;
    std::string chartClass = AsciiUpper(model.chartClass.empty() ? "BAR CHART" : model.chartClass);
    const bool table = chartClass == "TABLE";
    // The table view shows the document as it stands; charts follow the styles' transposition.
    bool transposed = !table && model.styles && model.styles->boolean("IsTransposed");
    ChartData data = ExtractChartData(document, transposed);
    std::vector<std::string> categories, series;
    for (size_t k = 0; k < data.categories.size(); ++k) categories.push_back(labelOf(data.categories[k], k));
    for (size_t s = 0; s < data.seriesNames.size(); ++s) series.push_back(labelOf(data.seriesNames[s], s));

    ChartDescription description;
    std::string title;
    if (model.styles) {
        // The value axis title wins over the category axis title, and one made only of blanks
        // counts as missing.
        title = trimmed(model.styles->yAxis()->text("Title"));
        if (title.empty()) title = trimmed(model.styles->xAxis()->text("Title"));
    }
    if (!title.empty()) {
        description.name = title;
    } else {
        // Titles "Sales", "Region" and "Year" give "Sales by Region and Year"; without "Sales" it
        // is "Region and Year".
        std::string heading = joined({data.valueTitle, joined({data.categoryTitle, data.seriesTitle}, " and ")}, " by ");
        std::string className = chartClass.substr(0, 1) + AsciiLower(chartClass.substr(1));
        description.name = joined({className + (heading.empty() ? "" : ": " + heading),
                                   listed(table ? "columns" : "series", series),
                                   listed(table ? "rows" : "categories", categories)},
                                  "; ");
    }

    // The corner names what the rows are, so that no header cell is empty (as the run-time's table).
    description.head.push_back(!trimmed(data.categoryTitle).empty() ? data.categoryTitle : table ? "Row" : "Category");
    description.head.insert(description.head.end(), series.begin(), series.end());
    for (int k = 0; k < data.categoryCount(); ++k) {
        std::vector<std::string> row{categories[size_t(k)]};
        for (int s = 0; s < data.seriesCount(); ++s) {
            // Texts are stored by series first, while the table runs by category, so the indexes
            // swap here.
            const std::string& cell = data.texts[size_t(s)][size_t(k)];
            // Without styles there is no table format, and the cell stays as written.
            row.push_back(model.styles ? model.styles->tableFormat()->Format(cell) : cell);
        }
        description.rows.push_back(std::move(row));
    }
    return description;
}

} // namespace pv::chart
