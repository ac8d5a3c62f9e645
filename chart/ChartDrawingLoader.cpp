/*
 * Creates the drawing component on the first call and returns that same one afterwards.
 */
#include "chart/ChartDrawing.h"
#include "chart/DrawingHeap.h"

#include "platform/LoadedLibrary.h"

namespace pv::chart {

ChartDrawing& Drawing() {
    // If loading throws, the static stays uninitialised and the next call tries again.
    static ChartDrawing* drawing = [] {
        PrepareHeapIfAsked();
        return reinterpret_cast<ChartDrawing* (*)()>(LoadEntryBesideModule(
            "libPlotvane3D.so", "PlotvaneCreateChartDrawing", "chart drawing library", "Plotvane3D.ChartApplet"))();
    }();
    return *drawing;
}

} // namespace pv::chart
