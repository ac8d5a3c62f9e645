#include "chart/SeriesPalette.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace pv::chart {

namespace {

// Colour numbers: Okabe and Ito's eight, then Tol's wine and indigo, which stay apart under the
// common colour blindnesses.
const int32_t palette[] = {0xB27200, 0x009FE6, 0x739E00, 0x005ED5, 0xA779CC, 0xE9B456, 0x42E4F0, 0x000000, 0x552288, 0x882233};
constexpr int BaseCount = 10;

// Round `round` (from 1) of the base colour: odd rounds darker, even rounds lighter. The first two
// go far enough (136 and 144 of 256 towards black or white) that the first thirty colours stay
// clearly apart; later rounds spread their amounts between 40 and 215 so that they do not crowd at
// black and white. A colour too dark to darken is lightened by half the amount instead.
int32_t variant(int32_t base, int round) {
    const int level = (round + 1) / 2;
    const bool darker = round % 2 == 1;
    const int amount = level == 1 ? (darker ? 136 : 144) : level * 109 % 176 + 40;
    const bool dim = std::max({base & 255, (base >> 8) & 255, (base >> 16) & 255}) < 64;
    int32_t color = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int channel = (base >> shift) & 255;
        const int moved = darker && !dim ? channel - ((channel * amount) >> 8)
                                         : channel + (((255 - channel) * (darker ? amount >> 1 : amount)) >> 8);
        color |= moved << shift;
    }
    return color;
}

std::vector<int32_t> makePalette() {
    std::vector<int32_t> colors;
    std::unordered_set<int32_t> used;
    for (int i = 0; i < SeriesPaletteSize; ++i) {
        int32_t color = i < BaseCount ? palette[i] : variant(palette[i % BaseCount], i / BaseCount);
        // A variant may meet an earlier colour; stepping by one in each channel reaches every colour
        // number before coming back, so a free one is found within as many steps as colours used.
        while (used.count(color)) color = (color + 0x010101) & 0xFFFFFF;
        used.insert(color);
        colors.push_back(color);
    }
    return colors;
}

} // namespace

int32_t SeriesPaletteColor(int index) {
    static const std::vector<int32_t> colors = makePalette();
    const int at = index % SeriesPaletteSize;
    return colors[static_cast<size_t>(at < 0 ? at + SeriesPaletteSize : at)];
}

} // namespace pv::chart
