/*
 * Holds the tables that define which members each style object has, with name, type and initial
 * value. Each function builds its table on the first call and returns a reference to that one
 * constant copy, which lasts until the program ends. Path lookup takes spelling and type from
 * these entries. ChangedStyleMembers compares against the initial values and lists members in
 * table order, so moving an entry changes the order of its output.
 */
#include "chart/StyleSchemas.h"

namespace pv::chart::schema {

namespace {
using T = MemberType;
}

// An initial value must be of the kind its type is stored as, such as 1.0 and not 1 for a Double,
// since comparison with the current value counts the kind too. Names must differ by more than
// case, because memberOf takes the first match.
const std::vector<MemberSpec>& Styles() {
    // Some initial values are repeated in PaintTable: it draws the heat map once hmMinColor or
    // hmMaxColor differs from "#FFFFFF" or "#C00000", so a change here alone would turn it on for
    // untouched charts. The "null" of negativeForeColor is a four-letter text, not the null value,
    // and PaintTable compares with that text.
    static const std::vector<MemberSpec> members = {
        // Colours of the chart, as colour text.
        {"BackgroundColor", T::Color, "#FFFFFF"},
        {"ForegroundColor", T::Color, "#000000"},
        {"BackColor", T::Color, "#FFFFFF"},
        {"ForeColor", T::Color, "#000000"},
        {"GridColor", T::Color, "#D0D0D0"},
        {"TagColor", T::Color, "#FFFFE1"},
        {"hmMinColor", T::Color, "#FFFFFF"},
        {"hmMaxColor", T::Color, "#C00000"},
        {"SelectionBackColor", T::Color, "#000080"},
        {"SelectionForeColor", T::Color, "#FFFFFF"},
        // Main switches.
        {"IsTransposed", T::Bool, false},
        {"HasBorder", T::Bool, false},
        {"HasLegend", T::Bool, true},
        {"HasPopupMenu", T::Bool, true},
        {"bIsXGridVisible", T::Bool, false},
        {"bIsYGridVisible", T::Bool, true},
        {"nBuckets", T::Int16, 10},
        {"dataTableRatio", T::Double, 1.0},
        // Scrolling, tips, selection, pies.
        {"scrollOrigin", T::Int16, 0},
        {"scrollExtent", T::Int16, -1},
        {"scrollDelta", T::Int16, 1},
        {"scrollLayout", T::Int16, 0},
        {"tipStyle", T::Long, 0},
        {"bShowSelected", T::Bool, false},
        {"PieStyle", T::Int16, 0},
        {"PieType", T::Int16, 0},
        // Presentation.
        {"bIsRotated", T::Bool, false},
        {"bIs3D", T::Bool, false},
        {"Reverse", T::Long, 0},
        {"bShowXTitle", T::Bool, true},
        {"bShowYTitle", T::Bool, true},
        {"LabelStyle", T::Long, 0},
        {"paintStyle", T::Long, 0},
        {"placeStyle", T::Long, 0},
        {"curveStyle", T::Long, 0},
        {"bIsZGridVisible", T::Bool, false},
        {"bShowZLabels", T::Bool, false},
        {"bShowMarker", T::Bool, true},
        {"markerSize", T::Int16, 6},
        {"Thickness", T::Int16, 2},
        // Table view.
        {"SelectionMode", T::Long, 3},
        {"MultipleSelection", T::Bool, false},
        {"ExtendedSelection", T::Bool, false},
        {"VScrollbarPolicy", T::Int16, 0},
        {"HScrollbarPolicy", T::Int16, 0},
        {"EqualRows", T::Bool, true},
        {"DefaultRowHeight", T::Int16, 20},
        {"bmoveableRows", T::Bool, false},
        {"FixedRows", T::Int16, 0},
        {"bresizableRows", T::Bool, false},
        {"RowLabelWidth", T::Int16, 80},
        {"bshowRowLabels", T::Bool, true},
        {"OnRowClick", T::Int16, 0},
        {"EqualCols", T::Bool, true},
        {"DefaultColWidth", T::Int16, 60},
        {"bmoveableCols", T::Bool, false},
        {"FixedCols", T::Int16, 0},
        {"bresizableCols", T::Bool, false},
        {"ColLabelHeight", T::Int16, 20},
        {"bshowColLabels", T::Bool, true},
        {"OnColClick", T::Int16, 0},
        {"bIsEditable", T::Bool, false},
        {"negativeForeColor", T::Text, "null"},
        {"doAutoResize", T::Bool, true},
        {"bIsCached", T::Bool, false},
        // The image behind the chart (an address, or a template reference to one).
        {"BackgroundImage", T::Text, ""},
    };
    return members;
}

namespace {
// The axes differ in the initial axisType only: 0 is Category and 1 is Value in the choices of
// StylePath. With one list for both, a member has the same position in either table.
std::vector<MemberSpec> axis(int axisType) {
    return {
        {"bIsVisible", T::Bool, true},   {"Title", T::Text, ""},          {"axisType", T::Long, axisType},
        {"scaleType", T::Long, 0},       {"base", T::Double, 10.0},       {"bIsAbsolute", T::Bool, false},
        {"scaleMin", T::Double, 0.0},    {"scaleMax", T::Double, 0.0},    {"labelCount", T::Int16, 0},
        {"bMultiLineLabel", T::Bool, false},
    };
}
} // namespace

const std::vector<MemberSpec>& CategoryAxis() {
    static const std::vector<MemberSpec> members = axis(0);
    return members;
}

const std::vector<MemberSpec>& ValueAxis() {
    // A separate copy from CategoryAxis, so that a y axis left at 1 counts as unchanged.
    static const std::vector<MemberSpec> members = axis(1);
    return members;
}

const std::vector<MemberSpec>& Series() {
    // ForeColor starts as null, which is distinct from any colour, black included. The -1 of
    // shapeStyle is its choice "Default"; markerStyle has no engine choices, so its names can only
    // come from the caller's lists.
    static const std::vector<MemberSpec> members = {
        {"ForeColor", T::NullableColor, StyleValue()},
        {"shapeStyle", T::Long, -1},
        {"markerStyle", T::Long, -1},
        {"bSecondYAxis", T::Bool, false},
        {"bForceBreak", T::Bool, false},
    };
    return members;
}

const std::vector<MemberSpec>& ZExtent() {
    // Paths are written with the spelling given here, so a change shows as "zExtent.Y" even if it
    // was set as "zextent.y".
    static const std::vector<MemberSpec> members = {{"x", T::Double, 0.1}, {"Y", T::Double, -0.1}};
    return members;
}

const std::vector<MemberSpec>& Font() {
    // Setting FontBold to "1" stores true, which differs from the initial false and is listed as
    // "true".
    static const std::vector<MemberSpec> members = {
        {"FontName", T::Text, "DejaVu Sans"},
        {"FontSize", T::Int16, 10},
        {"FontBold", T::Bool, false},
        {"FontItalic", T::Bool, false},
    };
    return members;
}

const std::vector<MemberSpec>& NumberFormat() {
    // The numbers of Type are named in engineChoices, and the 4 here has to stay its "Default".
    // Setting Pattern to the very text given here leaves it unlisted among the changes.
    static const std::vector<MemberSpec> members = {
        {"Type", T::Long, 4},  // Default
        {"Pattern", T::Text, "#,##0.##"},
        {"UseDefaultLocale", T::Bool, true},
        {"Language", T::Text, "en"},
        {"Country", T::Text, "US"},
        {"Variant", T::Text, ""},
        {"DateStyle", T::Int16, 3},
    };
    return members;
}

} // namespace pv::chart::schema
