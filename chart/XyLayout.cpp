// The room a bar, line, area, stock or scatter chart keeps around its plot: the axes' labels and
// titles, the second value axis, the series names, and the depth of a chart in 3D.

#include "chart/XyPlot.h"

#include <cmath>

namespace pv::chart {

namespace {

// Splits a label at a blank into two lines that each fit a width; empty when it cannot.
std::vector<std::string> wrapInTwo(const Canvas& canvas, const std::string& label, double width) {
    if (canvas.textWidth(label) <= width) return {label};
    for (size_t cut = label.size(); cut-- > 0;) {
        if (label[cut] != ' ') continue;
        std::string first = label.substr(0, cut), second = label.substr(cut + 1);
        if (canvas.textWidth(first) <= width) {
            if (canvas.textWidth(second) <= width) return {first, second};
            return {};
        }
    }
    return {};
}

// Breaks a label at blanks into lines that each fit a width where its words allow, at most
// `maxLines` (the last takes what is left).
std::vector<std::string> wrapInLines(const Canvas& canvas, const std::string& label, double width, size_t maxLines) {
    std::vector<std::string> lines;
    std::string current;
    size_t start = 0;
    while (start <= label.size()) {
        size_t end = label.find(' ', start);
        std::string word = label.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string longer = current.empty() ? word : current + ' ' + word;
        if (!current.empty() && canvas.textWidth(longer) > width && lines.size() + 1 < maxLines) {
            lines.push_back(current);
            current = word;
        } else {
            current = longer;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    lines.push_back(current);
    return lines;
}

} // namespace

bool LayOutXyPlot(XyPlot& p) {
    const Frame& f = p.f;
    const ChartData& data = f.data;
    Canvas& canvas = f.canvas;
    const bool rotated = p.rotated, labelsLeft = p.labelsLeft, labelsBottom = p.labelsBottom, hasSecond = p.hasSecond;
    const int categories = p.categories;
    const double line = p.line = canvas.lineHeight();
    const double width = f.right - f.left, height = f.bottom - f.top;
    // Category labels are shown only along a category axis; each is formatted and measured once.
    double widestCategory = 0;
    if (p.showX && !p.numberAxis()) {
        p.categoryLabels.reserve(categories);
        for (int k = 0; k < categories; ++k) {
            p.categoryLabels.push_back(p.categoryAxis().labelFormat()->Format(data.categories[k]));
            widestCategory = std::max(widestCategory, canvas.textWidth(p.categoryLabels.back()));
        }
    }
    auto widestValueLabel = [&](int a) {
        double widest = 0;
        for (const Tick& t : p.scales[a].ticks())
            if (t.labelled) widest = std::max(widest, canvas.textWidth(p.valueLabel(a, t.value)));
        return std::min(widest, width * 0.3);
    };

    // Room at the sides: the vertical axis' labels and title on one side, the second value axis
    // (when the values run up the page) on the other, and the series names at the far right.
    if (f.styles.boolean("bShowZLabels")) {
        for (int s = p.firstY; s < p.seriesCount; ++s) p.zWidth = std::max(p.zWidth, canvas.textWidth(data.seriesNames[s]) + 8);
        p.zWidth = std::min(p.zWidth, width * 0.25);
    }
    double vSecond = 0;
    if (!rotated) {
        if (p.showY) p.vLabels = widestValueLabel(0);
        if (p.showSecond) vSecond = widestValueLabel(1);
    } else if (p.showX) {
        p.vLabels = std::min(widestCategory, width * 0.3);
    }
    double primarySide = (p.vTitle.empty() ? 0 : line) + p.vLabels + (p.vLabels > 0 ? 4 : 0);
    double secondSide = !rotated && hasSecond ? (p.secondTitle.empty() ? 0 : line) + vSecond + (vSecond > 0 ? 4 : 0) : 0;
    double leftRoom = labelsLeft ? primarySide : secondSide, rightRoom = labelsLeft ? secondSide : primarySide;
    double plotLeft = f.left + leftRoom + 2, plotRight = f.right - p.zWidth - rightRoom - 6;

    // Category labels along the bottom (or top): one line, two lines, or turned when they do not fit.
    double hLabels = p.showX || p.showY ? line : 0;
    if (!rotated && p.showX && !p.numberAxis() && categories > 0) {
        double band = std::max(1.0, (plotRight - plotLeft) / categories), room = band - 6;
        if (widestCategory > room && p.categoryAxis().boolean("bMultiLineLabel")) {
            // Multi-line labels break onto as many lines as they need instead of turning, up to
            // a third of the chart's height.
            p.labelMode = LabelMode::ManyLines;
            size_t maxLines = static_cast<size_t>(std::max(1.0, std::floor(height * 0.35 / line)));
            size_t most = 1;
            for (const std::string& label : p.categoryLabels) {
                p.wrapped.push_back(wrapInLines(canvas, label, room, maxLines));
                most = std::max(most, p.wrapped.back().size());
            }
            hLabels = static_cast<double>(most) * line;
        } else if (widestCategory > room) {
            p.labelMode = LabelMode::TwoLines;
            for (const std::string& label : p.categoryLabels) {
                p.wrapped.push_back(wrapInTwo(canvas, label, room));
                if (p.wrapped.back().empty()) {
                    p.labelMode = LabelMode::Turned;
                    break;
                }
            }
        }
        if (p.labelMode == LabelMode::TwoLines) hLabels = 2 * line;
        if (p.labelMode == LabelMode::Turned) {
            p.turnedLength = std::min(widestCategory, height * 0.35 / M_SQRT1_2);
            hLabels = (p.turnedLength + line) * M_SQRT1_2;
            p.every = std::max(1, static_cast<int>(std::ceil(line * 1.42 / band)));
        }
    }
    double hSecond = rotated && hasSecond ? (p.showSecond ? line : 0) + (p.secondTitle.empty() ? 0 : line) + 4 : 0;
    double primaryEdge = hLabels + (p.hTitle.empty() ? 0 : line) + 4;
    double plotTop = f.top + (labelsBottom ? std::max(line / 2, hSecond) : primaryEdge);
    double plotBottom = f.bottom - (labelsBottom ? primaryEdge : std::max(line / 2, hSecond));
    if (plotRight - plotLeft < 10 || plotBottom - plotTop < 10) return false;

    // Depth: the plot moves back by the depth vector and the front keeps room for it.
    if (p.threeD) {
        double depth = std::min(plotRight - plotLeft, plotBottom - plotTop) / 2;
        p.dx = std::clamp(f.styles.zExtent()->real("x"), -0.75, 0.75) * depth;
        p.dy = std::clamp(f.styles.zExtent()->real("Y"), -0.75, 0.75) * depth;
        plotRight -= std::max(p.dx, 0.0);
        plotLeft += std::max(-p.dx, 0.0);
        plotTop += std::max(-p.dy, 0.0);
        plotBottom -= std::max(p.dy, 0.0);
        if (plotRight - plotLeft < 10 || plotBottom - plotTop < 10) return false;
    }
    // A number axis runs the other way by its own scale.
    p.plot = Geometry{plotLeft, plotTop, plotRight, plotBottom, rotated, p.reverseCategories && !p.numberAxis()};
    return true;
}

} // namespace pv::chart
