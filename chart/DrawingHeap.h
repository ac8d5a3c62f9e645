#pragma once
// The process heap made ready for drawing, once per process, before the first chart: for programs
// that draw a few charts and end (the command). A long-running program keeps the C library's
// defaults, which give freed memory back.

namespace pv::chart {

// Asks for the heap to be made ready when the drawing component is first loaded (Drawing()).
void PrepareHeapAtFirstDrawing();

// Makes the heap ready, once, when it was asked for. A chart touches a few megabytes of fresh
// memory (pixel rows, the glyph cache, the compressor's tables), and each fresh 4 KiB page costs a
// page fault, which in a one-chart process costs more than drawing. So the drawing's blocks are
// kept on the heap (not in mappings of their own), the heap grows in large steps and stays grown,
// and its fresh part is offered huge pages of 2 MiB (one fault each, where the system has them).
// Only advice: without huge pages all works alike.
void PrepareHeapIfAsked();

} // namespace pv::chart
