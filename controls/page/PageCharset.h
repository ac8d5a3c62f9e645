#pragma once
// The character set a page is written in, as a browser finds it, and the text of controls and
// of the page itself put into that set. Controls make their text in the system's own form
// (windows-1252, characters it lacks as numeric references); a page in another set receives it
// converted at its edge, so that a UTF-8 page stays UTF-8.

#include "base/Charsets.h"

#include <string>
#include <string_view>

namespace pv::page {

struct CharsetDeclaration {
    enum class By { Default, ByteOrderMark, Meta };
    std::string charset = Windows1252Charset;
    By by = By::Default;
    // For a meta element: where its label stands in the page, to be written anew.
    size_t labelBegin = 0, labelEnd = 0;
};

// The page's set as the HTML standard's prescan finds it: a byte-order mark, else the first
// <meta charset> or <meta http-equiv="Content-Type" content="...; charset=..."> in the first
// 1024 bytes that names a known set, else windows-1252, which pages without a declaration have
// always been written in here.
CharsetDeclaration DeclaredCharset(std::string_view page);

// The page declaring `charset`: the label of its meta element replaced, or, without one,
// <meta charset> put at the start of its head (after its doctype when it has no head start tag
// in reach of the prescan). The byte-order mark, if any, is the caller's.
std::string DeclaringCharset(std::string_view page, const std::string& charset);

// A control's text in the page's set: windows-1252 bytes and carried characters become the set's
// characters, and numeric references to characters beyond ASCII that the set holds become the
// characters, except in scripts, styles and comments, where a reference is not read as one.
// Characters the set lacks are written as references. A windows-1252 page receives the text as
// it is.
std::string SystemTextToPage(std::string_view text, CharsetEncoder& page);

// The page's own text read in one set and written in another. A character the target lacks is
// written as a reference; in a script or a style, where a reference would change what it says,
// it is refused (DtcError naming the page and the line), as is a byte that is no character of `from`.
// `firstLine` is the line the text starts on in the page.
std::string TranscodeMarkup(std::string_view text, const std::string& from, CharsetEncoder& to,
                            const std::string& pageName, int firstLine);

} // namespace pv::page
