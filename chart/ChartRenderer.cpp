#include "chart/ChartRenderer.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "chart/BackgroundImage.h"
#include "chart/ChartPainters.h"

#include <algorithm>
#include <optional>

namespace pv::chart {

void Frame::addHit(HitArea::Shape shape, std::vector<int> coords, int series, int category) const {
    if (!canvas.collectHits) return;
    HitArea hit;
    hit.shape = shape;
    hit.coords = std::move(coords);
    hit.row = data.rowOf(series, category);
    hit.col = data.colOf(series, category);
    hit.rowLabel = data.transposed ? data.seriesNames[series] : data.categories[category];
    hit.colLabel = data.transposed ? data.categories[category] : data.seriesNames[series];
    hit.value = data.texts[series][category];
    canvas.hits.push_back(std::move(hit));
}

namespace {

// Only the selected row, when the styles ask for it and a row is selected. Its areas still link
// to its own row of the document.
ChartData onlySelectedRow(ChartData data, int row) {
    if (row < 0 || row >= (data.transposed ? data.seriesCount() : data.categoryCount())) return data;
    data.firstRow = row;
    if (!data.transposed) {
        data.categories = {data.categories[row]};
        for (auto& v : data.values) v = {v[row]};
        for (auto& t : data.texts) t = {t[row]};
    } else {
        data.seriesNames = {data.seriesNames[row]};
        data.values = {data.values[row]};
        data.texts = {data.texts[row]};
    }
    return data;
}

// A legend entry's swatch: the colour its marks are drawn in, and the tint of a filled curve under
// it, so that the swatch looks like what it stands for.
struct Swatch {
    Rgb color;
    std::optional<Rgb> tint;
};

// The legend at the right edge; returns the width it takes.
double drawLegend(Canvas& canvas, const ChartStyles& styles, const std::vector<std::string>& names,
                  const std::vector<Swatch>& swatches, const std::string& title, double top, double right, double bottom,
                  double maxWidth) {
    if (names.empty()) return 0;
    double swatch = canvas.lineHeight() * 0.7;
    canvas.font(1.0, true);
    double width = canvas.textWidth(title);
    canvas.font();
    for (const std::string& name : names) width = std::max(width, canvas.textWidth(name) + swatch + 6);
    width = std::min(width + 12, maxWidth);
    double line = canvas.lineHeight();
    size_t fitting = static_cast<size_t>(std::max(1.0, (bottom - top) / line - (title.empty() ? 0 : 1)));
    size_t shown = std::min(names.size(), fitting);
    double height = line * static_cast<double>(shown + (title.empty() ? 0 : 1));
    double x = right - width + 6, y = top + std::max(0.0, (bottom - top - height) / 2);
    Rgb fore = FromColorText(styles.text("ForeColor"));
    if (!title.empty()) {
        canvas.color(fore);
        canvas.font(1.0, true);
        canvas.text(canvas.fit(title, width - 6), x, y, 0, 0);
        canvas.font();
        y += line;
    }
    for (size_t i = 0; i < shown; ++i) {
        // The last line that fits says how many entries had no room.
        if (shown < names.size() && i + 1 == shown) {
            canvas.color(fore);
            canvas.text(std::to_string(names.size() - i) + " more", x + swatch + 6, y + line / 2, 0, 0.5);
            break;
        }
        canvas.color(swatches[i].tint.value_or(swatches[i].color));
        canvas.rect(x, y + (line - swatch) / 2, swatch, swatch, true);
        if (swatches[i].tint) {
            canvas.color(swatches[i].color);
            canvas.rect(x + 0.5, y + (line - swatch) / 2 + 0.5, swatch - 1, swatch - 1, false);
        }
        canvas.color(fore);
        canvas.text(canvas.fit(names[i], width - swatch - 12), x + swatch + 6, y + line / 2, 0, 0.5);
        y += line;
    }
    return width;
}

} // namespace

std::vector<HitArea> DrawChart(cairo_t* cr, const ChartModel& model, int width, int height, bool wantHits) {
    ChartStyles& styles = *model.styles;
    const FontStyle& font = *styles.Font();
    double fontPixels = std::clamp(static_cast<double>(font.number("FontSize")), 1.0, 200.0) * 96.0 / 72.0;
    Canvas canvas(cr, font.text("FontName"), fontPixels, font.boolean("FontBold"), font.boolean("FontItalic"));
    canvas.collectHits = wantHits;
    cairo_set_line_width(cr, 1.0);

    canvas.color(FromColorText(styles.text("BackgroundColor")));
    canvas.rect(0, 0, width, height, true);
    DrawBackgroundImage(cr, styles.text("BackgroundImage"), model.imageFolders, width, height);

    ContentDocument empty;
    const ContentDocument& document = model.contents ? *model.contents : empty;
    std::string chartClass = AsciiUpper(model.chartClass);
    const bool table = chartClass == "TABLE";
    ChartData data;
    if (!table) {
        data = ExtractChartData(document, styles.boolean("IsTransposed"));
        if (styles.boolean("bShowSelected")) data = onlySelectedRow(std::move(data), model.rowSelection);
        // A scrolled chart shows its window of categories; the browser scrolls it on.
        data = ScrollWindow(std::move(data), styles.number("scrollOrigin"), styles.number("scrollExtent"));
        // Each series drawn has a style of its own, and there are no more styles than this.
        if (data.seriesCount() > ChartStyles::MaxSeries)
            throw DtcError(ErrIndexOutOfRange,
                           "The chart has " + std::to_string(data.seriesCount()) + " series; at most " +
                               std::to_string(ChartStyles::MaxSeries) + " can be drawn",
                           "ChartApplet");
    }

    double margin = 8;
    Frame frame{canvas, model, styles, data, document, margin, margin, width - margin, height - margin};
    if (table) {
        frame.left = frame.top = 0;
        frame.right = width;
        frame.bottom = height;
        PaintTable(frame);
    } else {
        bool pie = chartClass == "PIE CHART";
        // Stock charts colour rising and falling days, not series; scatter plots take x from the first series.
        if (styles.boolean("HasLegend") && chartClass != "STOCK CHART") {
            std::vector<std::string> names;
            std::vector<Swatch> swatches;
            if (pie) {
                // Rows a pie cannot draw (no value, 0 or less) have no slice to stand for.
                int series = data.seriesCount() > 0 ? PieSeries(data, model) : -1;
                for (int k = 0; series >= 0 && k < data.categoryCount(); ++k)
                    if (data.values[series][k] && *data.values[series][k] > 0) {
                        names.push_back(data.categories[k]);
                        swatches.push_back({FromColorNumber(ChartStyles::PaletteColor(k)), std::nullopt});
                    }
            } else {
                int first = chartClass == "SCATTER CHART" && data.seriesCount() > 1 ? 1 : 0;
                const std::string kind = chartClass.substr(0, chartClass.find(' '));
                const Rgb back = FromColorText(styles.text("BackColor"));
                for (int s = first; s < data.seriesCount(); ++s) {
                    names.push_back(data.seriesNames[s]);
                    Rgb color = frame.seriesColor(s);
                    swatches.push_back({color, SeriesTinted(styles, s, kind) ? std::optional<Rgb>(CurveTint(color, back))
                                                                            : std::nullopt});
                }
            }
            frame.right -= drawLegend(canvas, styles, names, swatches, pie ? data.categoryTitle : data.seriesTitle,
                                      frame.top, frame.right, frame.bottom, width * 0.35);
        }
        if (pie)
            PaintPieChart(frame);
        else
            PaintXyChart(frame, chartClass.substr(0, chartClass.find(' ')));
        // A chart without values says so rather than showing bare axes.
        if (data.seriesCount() == 0 || data.categoryCount() == 0) {
            canvas.color(FromColorText(styles.text("ForeColor")));
            canvas.text("No data", width / 2.0, height / 2.0, 0.5, 0.5);
        }
    }

    if (styles.boolean("HasBorder")) {
        canvas.color(FromColorText(styles.text("ForegroundColor")));
        canvas.rect(0.5, 0.5, width - 1, height - 1, false);
    }
    return std::move(canvas.hits);
}

} // namespace pv::chart
