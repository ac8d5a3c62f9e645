// Feeds arbitrary bytes to the chart engine's two document readers. A content document that
// reads must write and read back to the same grid; any text read as a style document must write
// a document that reads back to the same styles. Neither reader may throw.

#include "chart/ChartStyles.h"
#include "chart/ContentDocument.h"
#include "chart/StyleDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace pv::chart;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    bool valid = IsValidContentDocument(text);
    auto document = ParseContentDocument(text);
    if (valid != document.has_value()) std::abort();
    if (document) {
        auto again = ParseContentDocument(WriteContentDocument(*document));
        if (!again || again->rowLabels != document->rowLabels || again->colLabels != document->colLabels ||
            again->values != document->values || again->rowTitle != document->rowTitle ||
            again->colTitle != document->colTitle || again->dataTitle != document->dataTitle)
            std::abort();
        for (int r = -1; r <= document->rowCount(); ++r)
            for (int c = -1; c <= document->colCount(); ++c) (void)document->value(r, c);
    }

    ChartStyles styles;
    std::string chartClass = "BAR CHART";
    ReadStyleDocument(text, chartClass, styles);
    std::string written = WriteStyleDocument(chartClass, styles);
    ChartStyles reread;
    std::string rereadClass;
    ReadStyleDocument(written, rereadClass, reread);
    if (WriteStyleDocument(rereadClass, reread) != written) std::abort();
    return 0;
}
