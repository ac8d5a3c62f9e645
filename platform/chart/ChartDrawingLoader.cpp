#include "platform/chart/ChartDrawing.h"

#include "platform/LoadedLibrary.h"

// Defined where the drawing is linked in (the statically linked command); null elsewhere, where
// the drawing library is loaded instead.
extern "C" __attribute__((weak)) pv::chart::ChartDrawing* PlotvaneCreateChartDrawing();

namespace pv::chart {

ChartDrawing& Drawing() {
    static ChartDrawing* drawing =
        PlotvaneCreateChartDrawing
            ? PlotvaneCreateChartDrawing()
            : reinterpret_cast<ChartDrawing* (*)()>(LoadEntryBesideModule("libPlotvane3D.so", "PlotvaneCreateChartDrawing",
                                                                           "chart drawing library", "Plotvane3D.ChartApplet"))();
    return *drawing;
}

} // namespace pv::chart
