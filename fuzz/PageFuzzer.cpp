// Feeds arbitrary bytes to the page reader. A page it accepts holds only spans a command may
// load and write into run-time text: in order, apart, of a known class, a control name, a size
// of 1 to 32767 and property data the property store reads. Writing the spans' markers afresh
// around their run-time text gives a page that reads back to the same spans. The page's character
// set is found within its first bytes, and any text put into a UTF-8 page is UTF-8.

#include "base/DtcError.h"
#include "controls/page/ControlClasses.h"
#include "controls/page/PageCharset.h"
#include "controls/page/PageMarkup.h"
#include "platform/MemoryPropertyStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace pv;
using namespace pv::page;

namespace {

bool sameFields(const Span& a, const Span& b) {
    return a.className == b.className && a.id == b.id && a.width == b.width && a.height == b.height &&
           a.properties == b.properties && a.line == b.line;
}

} // namespace

namespace {

void checkCharset(std::string_view page) {
    CharsetDeclaration declared = DeclaredCharset(page);
    if (declared.labelBegin > declared.labelEnd || declared.labelEnd > std::min<size_t>(page.size(), 1024)) std::abort();
    if (declared.by == CharsetDeclaration::By::Meta && !IsWritableCharset(declared.charset)) std::abort();
    CharsetEncoder utf8(Utf8Charset);
    if (!ReadsAsCharset(SystemTextToPage(page, utf8), Utf8Charset)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view page(reinterpret_cast<const char*>(data), size);
    checkCharset(page);
    std::vector<Span> spans;
    try {
        spans = FindSpans(page, "page");
    } catch (const DtcError& e) {
        if (e.description().rfind("page, line ", 0) != 0) std::abort(); // names the page and the line
        return 0;
    }
    size_t previousEnd = 0;
    for (const Span& span : spans) {
        if (span.begin < previousEnd || span.begin > span.textBegin || span.textBegin > span.textEnd ||
            span.textEnd > span.end || span.end > page.size())
            std::abort();
        if (!ControlClassNamed(span.className) || !IsControlName(span.id) || !IsControlSize(span.width) ||
            !IsControlSize(span.height))
            std::abort();
        MemoryPropertyStore().fromBytes(span.properties); // throws, and so fails, if damaged
        previousEnd = span.end;
    }

    std::string again;
    size_t copied = 0;
    for (const Span& span : spans) {
        again.append(page.substr(copied, span.begin - copied));
        again += StartMarker(span);
        again.append(page.substr(span.textBegin, span.textEnd - span.textBegin));
        again += EndMarker(span.id);
        copied = span.end;
    }
    again.append(page.substr(copied));
    std::vector<Span> reread = FindSpans(again, "page");
    if (reread.size() != spans.size()) std::abort();
    for (size_t i = 0; i < spans.size(); ++i)
        if (!sameFields(spans[i], reread[i])) std::abort();
    return 0;
}
