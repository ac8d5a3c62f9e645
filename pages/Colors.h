#pragma once
// Every colour of the chart as a swatch to click: the six of the chart, the two ends of the heat
// map and the two of the selection. The tabbed editor's form `AlColors`; in the property-page
// frame the host's own colour page edits the same properties.

#include "pages/ChartPage.h"

#include <string>
#include <vector>

namespace pv::pages {

class ColorSwatch;

class AlColors : public ChartPage {
    Q_OBJECT
public:
    // The chart properties in the order a write sets them.
    static const std::vector<std::string>& WriteOrder();

    explicit AlColors(QWidget* parent = nullptr);

protected:
    void load() override;
    void apply() override;

private:
    void choose(ColorSwatch* swatch);
    ColorSwatch* swatchOf(const std::string& property) const;

    // Swatch and the chart property it edits.
    std::vector<std::pair<ColorSwatch*, std::string>> swatches_;
};

} // namespace pv::pages
