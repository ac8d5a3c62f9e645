// Writes the engine's default series colours, one colour number a line, for the run-time's tests to
// compare with the browser's.

#include "chart/SeriesPalette.h"

#include <iostream>

int main() {
    for (int i = 0; i < pv::chart::SeriesPaletteSize; ++i) std::cout << pv::chart::SeriesPaletteColor(i) << '\n';
}
