/*
 * Supplies starter data for a chart by matching the upper-cased class name against three known
 * classes, with one general table for every other name. Each call builds a new document and keeps
 * no state.
 */
#include "chart/SampleContents.h"

#include "base/TextUtil.h"

namespace pv::chart {

ContentDocument SampleContentsFor(const std::string& chartClass) {
    // Upper-casing first makes the match ignore case, so "Pie Chart" takes the first branch.
    std::string name = AsciiUpper(chartClass);
    ContentDocument doc;
    if (name == "PIE CHART") {
        doc.rowTitle = "Browser";
        doc.colTitle = "Share";
        doc.dataTitle = "Percent";
        doc.rowLabels = {"Aurora", "Beacon", "Comet", "Drift", "Other"};
        doc.colLabels = {"2026"};
        // One column, so one value per row label; the five shares add up to 100.
        doc.values = {"38", "27", "18", "11", "6"};
    } else if (name == "SCATTER CHART") {
        doc.rowTitle = "Sample";
        doc.colTitle = "Measure";
        doc.dataTitle = "Yield";
        doc.rowLabels = {"1", "2", "3", "4", "5", "6"};
        doc.colLabels = {"Rainfall", "Wheat", "Barley"};
        // Values run row by row: 12, 3.1 and 2.4 belong to sample 1, so six rows of three columns
        // take 18 entries.
        doc.values = {"12", "3.1", "2.4", "18", "3.9", "2.9", "25", "4.6", "3.8",
                      "31", "5.2", "4.1", "40", "5.0", "4.6", "46", "4.4", "4.9"};
    } else if (name == "STOCK CHART") {
        doc.rowTitle = "Day";
        doc.colTitle = "Price";
        doc.dataTitle = "Price";
        doc.rowLabels = {"Mon", "Tue", "Wed", "Thu", "Fri"};
        doc.colLabels = {"Open", "High", "Low", "Close"};
        doc.values = {"20", "24", "19", "23", "23", "25", "21", "22", "22", "23", "18", "19",
                      "19", "22", "18", "21", "21", "26", "20", "25"};
    } else {
        doc.rowTitle = "Quarter";
        doc.colTitle = "Region";
        doc.dataTitle = "Units";
        doc.rowLabels = {"Q1", "Q2", "Q3", "Q4"};
        doc.colLabels = {"North", "South", "West"};
        doc.values = {"120", "90", "60", "135", "95", "72", "161", "88", "80", "149", "102", "91"};
    }
    return doc;
}

} // namespace pv::chart
