#pragma once
// The process heap made ready for drawing, once per process, before the first chart.

namespace pv::chart {

// A chart touches a few megabytes of fresh memory (pixel rows, the glyph cache, the compressor's
// tables), and each fresh 4 KiB page costs a page fault, which in a one-chart process costs more
// than drawing. So the drawing's blocks are kept on the heap (not in mappings of their own), the
// heap grows in large steps and stays grown, and its fresh part is offered huge pages of 2 MiB
// (one fault each, where the system has them). Only advice: without huge pages all works alike.
void PrepareHeapForDrawing();

} // namespace pv::chart
