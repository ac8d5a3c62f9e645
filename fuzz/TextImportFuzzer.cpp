// Feeds arbitrary bytes to the text import, as the file and as the options. The document written
// block by block (blocks of a size the input chooses, so that line breaks, qualifiers and fields
// fall across their ends) must be the document of the plain line-by-line reading, and a failure
// must come from both and before anything is written.
//
// Input: byte 0 chooses the options (bits 0-2 the separator, 3-4 the qualifier, 5 the header
// line, 6 the row labels), byte 1 the block size less one; the rest is the file.

#include "base/DtcError.h"
#include "content/TextDocumentWriter.h"
#include "content/TextImport.h"
#include "tests/support/TextImportReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace pv;
using namespace pv::content;

namespace {

std::optional<std::string> streamed(std::string_view text, const TextImportOptions& options, size_t blockSize) {
    std::string document;
    StringSink sink(document);
    TextMemorySource source(text, blockSize);
    try {
        WriteTextDocument(source, options, sink);
    } catch (const DtcError&) {
        if (!document.empty()) std::abort();  // part of a document went out before the failure
        return std::nullopt;
    }
    return document;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const char separators[] = {',', '\t', ';', ' ', '"', '\'', 'a', '\r'};
    TextImportOptions options;
    options.separator = separators[data[0] & 7];
    if ((data[0] >> 3 & 3) == 1) options.qualifier = '"';
    if ((data[0] >> 3 & 3) == 2) options.qualifier = '\'';
    if ((data[0] >> 3 & 3) == 3) options.qualifier = ',';
    options.firstRowLabels = data[0] & 32;
    options.firstColLabels = data[0] & 64;
    const size_t blockSize = size_t(data[1]) + 1;
    std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

    std::optional<std::string> expected = pvtest::ReferenceTextDocument(text, options);
    if (streamed(text, options, blockSize) != expected) std::abort();
    if (streamed(text, options, size_t(-1)) != expected) std::abort();
    return 0;
}
