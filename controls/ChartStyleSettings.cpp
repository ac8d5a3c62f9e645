/*
 * Applies path and value pairs to a chart's styles and lists the changed ones, handing the style
 * setter a function that fetches a member's named choices from the chart's lookup tables.
 */
#include "controls/ChartStyleSettings.h"

#include "base/MiscModule.h"
#include "base/TextUtil.h"
#include "chart/StylePath.h"
#include "controls/ChartDTC.h"

namespace pv {

namespace {

// The members whose choices the template file's lookup lists (section "CONSTANT") name.
const char* lookupListOf(std::string_view member) {
    static const std::pair<const char*, const char*> lists[] = {
        {"PieStyle", "PIESTYLE"},        {"PieType", "PIETYPE"},
        {"VScrollbarPolicy", "SCROLLBAR"}, {"HScrollbarPolicy", "SCROLLBAR"},
        {"OnRowClick", "ONROWLABELCLICK"}, {"OnColClick", "ONCOLLABELCLICK"},
    };
    for (const auto& [name, list] : lists)
        if (EqualsNoCase(name, member)) return list;
    return nullptr;
}

} // namespace

void SetChartStyles(ChartDTC& chart, const StyleSettings& settings) {
    chart::ChoicesOf lookups = [&chart](std::string_view member) {
        chart::StyleChoices choices;
        const char* list = lookupListOf(member);
        if (!list) return choices;
        DictionaryRef table = chart.GetLookupTable(list);
        // The table's key is the name a setting may use and its value the number behind it: key
        // "Name" with value "2" becomes the choice {2, "Name"}.
        for (int i = 0; i < table->Count(); ++i)
            choices.push_back({MiscModule::SafeInt(table->valueAtIndex(i)), table->keyAtIndex(i)});
        return choices;
    };
    // Pairs are applied one by one, so an exception ends the loop with the earlier pairs already
    // handed to the styles.
    for (const auto& [path, value] : settings) chart::SetStyleMember(chart.getStyles(), path, value, lookups);
}

std::string ChartStyleListing(ChartDTC& chart) {
    std::string out;
    for (const auto& [path, value] : chart::ChangedStyleMembers(chart.getStyles())) out += path + "=" + value + "\n";
    return out;
}

} // namespace pv
