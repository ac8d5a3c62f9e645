#include "chart/DrawingHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace pv::chart {

namespace {

bool asked = false;  // set at the program's start, before any drawing

constexpr uintptr_t HugePage = uintptr_t(2) << 20;
// The C library's heap blocks: a header of two words before the memory handed out; a request of
// n bytes takes n + one word, rounded up to 16 bytes. Were that to change, the drawing's blocks
// would merely start a little off the boundary (and their first stretch take ordinary pages).
constexpr uintptr_t BlockHeader = 2 * sizeof(size_t);

uintptr_t heapEnd() { return reinterpret_cast<uintptr_t>(::sbrk(0)); }

void prepare() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // blocks below 32 MiB from the heap
    mallopt(M_TRIM_THRESHOLD, 64 << 20);  // not given back between charts
    mallopt(M_TOP_PAD, 8 << 20);          // grown 8 MiB beyond each need
    uintptr_t before = heapEnd();
    // Grows the heap now (the block is larger than the free end the heap keeps by default), by the
    // block and the pad; given back, it leaves the heap's free end where it started.
    constexpr size_t ProbeSize = size_t(256) << 10;
    auto* probe = static_cast<char*>(std::malloc(ProbeSize));
    if (!probe) return;
    // Kept (the compiler may drop an unused block); its address is kept as a number, where the
    // heap's free memory will start once it is given back.
    auto freeEnd = reinterpret_cast<uintptr_t>(probe);
    asm volatile("" : "+r"(freeEnd) : : "memory");
    std::free(probe);
    uintptr_t after = heapEnd();
    if (before == uintptr_t(-1) || after <= before + ProbeSize) return;  // no brk heap (a sanitizer's)

    // A huge page is only given to a 2 MiB stretch nothing has touched yet, and the heap hands out
    // its lowest free memory first; so the free memory up to the first boundary past what the
    // heap has written (the probe's end) is taken by a block that is never used (never touched, it
    // costs no memory), and the drawing's blocks start on the boundary.
    uintptr_t boundary = (freeEnd + ProbeSize + 2 * BlockHeader + HugePage - 1) & ~(HugePage - 1);
    if (boundary + HugePage > after) return;
    void* below = std::malloc(boundary - freeEnd - sizeof(size_t));
    asm volatile("" : : "r"(below) : "memory");
    ::madvise(reinterpret_cast<void*>(boundary), (after & ~(HugePage - 1)) - boundary, MADV_HUGEPAGE);
}

} // namespace

void PrepareHeapAtFirstDrawing() { asked = true; }

void PrepareHeapIfAsked() {
    static std::once_flag once;
    if (asked) std::call_once(once, prepare);
}

} // namespace pv::chart
