/*
 * Converts text between the terminal's UTF-8 and the pages' windows-1252, or copies the bytes
 * unchanged when the locale is not UTF-8. Each conversion first consults the same answer about the
 * locale, worked out once per process.
 */
#include "cli/TerminalText.h"

#include "base/Cp1252.h"
#include "content/TextEncoding.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace pv::cli {

bool TerminalIsUtf8() {
    static const bool utf8 = [] {
        // Asked of the environment's locale without making it the program's: the templates'
        // character rules stay those of the "C" locale.
        locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(0));
        // A locale the system does not have gives null and counts as not UTF-8, so bytes pass
        // unchanged.
        if (!locale) return false;
        const char* codeset = nl_langinfo_l(CODESET, locale);
        bool isUtf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
        freelocale(locale);
        return isUtf8;
    }();
    return utf8;
}

std::string FromTerminal(std::string_view text) {
    if (!TerminalIsUtf8()) return std::string(text);
    return chart::WithReferences(chart::Utf8ToCp1252(text, true));
}

std::string FromTerminalInput(std::string_view text) {
    return TerminalIsUtf8() && content::IsValidUtf8(text) ? FromTerminal(text) : std::string(text);
}

std::string ToTerminal(std::string_view text) {
    if (!TerminalIsUtf8()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto character = chart::CarriedAt(text, i);
        if (!character) character = chart::ReferenceAt(text, i);
        if (character) {
            chart::AppendUtf8(out, unsigned(character->code));
            // The end is one past the last byte used, and the loop adds one. "&#26481;" at 0 ends
            // at 8, so i becomes 7, then 8.
            i = character->end - 1;
        } else {
            // Without the cast, bytes from 0x80 up could be negative where char is signed.
            chart::AppendUtf8(out, chart::Cp1252Code(static_cast<unsigned char>(text[i])));
        }
    }
    return out;
}

} // namespace pv::cli
