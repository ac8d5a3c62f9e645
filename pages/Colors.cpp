/*
 * Builds the swatches from a table of frames and ties each one to a chart property. Loading reads
 * the properties into the swatches, a click changes the swatch alone, and applying writes all of
 * them back in WriteOrder(). Between the two the swatches hold the colours not yet written.
 */
#include "pages/Colors.h"

#include "controls/ChartDTC.h"
#include "pages/ColorSwatch.h"
#include "pages/PageParts.h"
#include "platform/Dialogs.h"
#include "ui/Guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace pv::pages {

namespace {

// One swatch: its object name, the text on it, and the key under which the chart's colour is read
// and set.
struct SwatchSpec {
    const char* name;
    const char* caption;
    const char* property;
};

struct FrameSpec {
    const char* caption;
    const char* name;
    std::vector<SwatchSpec> swatches;
};

// The first frame has to stay first, because the constructor gives it the full width and places
// the others below it.
const std::vector<FrameSpec>& Frames() {
    static const std::vector<FrameSpec> frames = {
        {"Colors",
         "fraColors",
         {{"lblBackgroundColor", "Background", "BackgroundColor"},
          {"lblForegroundColor", "Foreground", "ForegroundColor"},
          {"lblBackColor", "Back Color", "BackColor"},
          {"lblForeColor", "Fore Color", "ForeColor"},
          {"lblGridColor", "Grid Color", "GridColor"},
          {"lblTagColor", "Tag Color", "TagColor"}}},
        {"Heatmap", "fraHeatmap", {{"lblhmMinColor", "MinColor", "hmMinColor"}, {"lblhmmaxcolor", "MaxColor", "hmMaxColor"}}},
        {"Selection",
         "fraSelection",
         {{"lblSelectionBackColor", "Selection Back Color", "SelectionBackColor"},
          {"lblSelectionForeColor", "Selection Fore Color", "SelectionForeColor"}}},
    };
    return frames;
}

} // namespace

// Every name here needs a swatch in Frames(), since apply() looks the swatch up by this name and
// reads its colour. A colour added to the table alone would be shown but not written.
const std::vector<std::string>& AlColors::WriteOrder() {
    static const std::vector<std::string> order = {"BackColor",          "ForeColor",          "BackgroundColor",
                                                   "ForegroundColor",    "SelectionBackColor", "SelectionForeColor",
                                                   "GridColor",          "TagColor",           "hmMinColor",
                                                   "hmMaxColor"};
    return order;
}

AlColors::AlColors(QWidget* parent) : ChartPage("Colors", PageForm::TabForm, parent) {
    setObjectName("AlColors");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Counts frames, not grid rows: frame 0 spans both columns of grid row 0, and frames 1 and 2
    // go to columns 0 and 1 of grid row 1.
    int row = 0;
    for (const FrameSpec& spec : Frames()) {
        QGroupBox* frame = Frame(this, spec.caption, spec.name);
        auto* grid = new QGridLayout(frame);
        for (size_t i = 0; i < spec.swatches.size(); ++i) {
            const SwatchSpec& s = spec.swatches[i];
            auto* swatch = new ColorSwatch(frame, s.name, s.caption);
            // Three swatches to a line: the fifth, with i = 4, lands in row 1, column 1.
            grid->addWidget(swatch, static_cast<int>(i / 3), static_cast<int>(i % 3));
            swatches_.emplace_back(swatch, s.property);
            connect(swatch, &ColorSwatch::clicked, this, ui::Guard("AlColors", [this, swatch] { choose(swatch); }));
        }
        // The two-swatch frames sit side by side below the six.
        if (row == 0)
            layout->addWidget(frame, 0, 0, 1, 2);
        else
            layout->addWidget(frame, 1, row - 1);
        ++row;
    }
    layout->setRowStretch(2, 1);
}

// The property name must match exactly, case included; a name no swatch edits gives null.
ColorSwatch* AlColors::swatchOf(const std::string& property) const {
    for (const auto& [swatch, edits] : swatches_)
        if (edits == property) return swatch;
    return nullptr;
}

void AlColors::load() {
    // setColor() emits no signal, so loading does not mark the page changed.
    for (auto& [swatch, property] : swatches_) swatch->setColor(chart()->GetColor(property));
}

void AlColors::choose(ColorSwatch* swatch) {
    std::optional<int32_t> chosen = dialogs().chooseColor(swatch->color());
    swatch->setColor(chosen.value_or(swatch->color()));
    // A cancelled choice counts as an edit too: writing then sets every colour again.
    markChanged();
}

void AlColors::apply() {
    for (const std::string& property : WriteOrder()) chart()->SetColor(property, swatchOf(property)->color());
    setChanged(false);
}

} // namespace pv::pages
