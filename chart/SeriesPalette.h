#pragma once
// The default series colours: ten chosen to stay apart for readers with a colour vision
// deficiency, then lightness variants of them, so that no two of the series a chart can hold share
// a colour. The browser run-time computes the same list.

#include <cstdint>

namespace pv::chart {

// How many colours the palette holds before it starts over (the most series a chart holds).
constexpr int SeriesPaletteSize = 1024;

// The colour number (red in the lowest byte) of index `index`; indices past the palette start over.
int32_t SeriesPaletteColor(int index);

} // namespace pv::chart
