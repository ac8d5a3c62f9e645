/*
 * Ties the labels that pages use for character sets to one name per set, and each name to the
 * converter that handles it. A single constant table, searched from the top, answers both
 * questions. CharsetForLabel turns a label into a name in the table's spelling, and that spelling
 * is the key the other two functions compare exactly. An empty converter field can mean a set
 * converted by hand or one that is refused, so IsWritableCharset tells the two apart by name.
 */
#include "base/CharsetLabels.h"

#include "base/Charsets.h"
#include "base/TextUtil.h"

#include <array>
#include <string_view>

namespace pv {

namespace {

struct CharsetEntry {
    // Several names may share a converter: ISO-8859-8-I keeps its own name but converts as
    // ISO-8859-8. The views point at string literals, so they stay valid for the whole run.
    std::string_view name, converter;
    // The set's labels, space-separated, in lower case, as the HTML standard lists them.
    std::string_view labels;
};

// Sets that are not ASCII-compatible are named so that pages in them are refused by name, not
// taken for windows-1252.
const std::array<CharsetEntry, 41> Entries = {{
    {"UTF-8", "", "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {"windows-1252", "",
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 iso88591 iso_8859-1 "
     "iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252 x-user-defined"},
    {"IBM866", "CP866", "866 cp866 csibm866 ibm866"},
    {"ISO-8859-2", "ISO-8859-2", "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {"ISO-8859-3", "ISO-8859-3", "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {"ISO-8859-4", "ISO-8859-4", "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {"ISO-8859-5", "ISO-8859-5",
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 iso_8859-5:1988"},
    {"ISO-8859-6", "ISO-8859-6",
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e iso-8859-6-i "
     "iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {"ISO-8859-7", "ISO-8859-7",
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 iso_8859-7 "
     "iso_8859-7:1987 sun_eu_greek"},
    {"ISO-8859-8", "ISO-8859-8",
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 iso_8859-8 "
     "iso_8859-8:1988 visual"},
    {"ISO-8859-8-I", "ISO-8859-8", "csiso88598i iso-8859-8-i logical"},
    {"ISO-8859-10", "ISO-8859-10", "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {"ISO-8859-13", "ISO-8859-13", "iso-8859-13 iso8859-13 iso885913"},
    {"ISO-8859-14", "ISO-8859-14", "iso-8859-14 iso8859-14 iso885914"},
    {"ISO-8859-15", "ISO-8859-15", "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    {"ISO-8859-16", "ISO-8859-16", "iso-8859-16"},
    {"KOI8-R", "KOI8-R", "cskoi8r koi koi8 koi8-r koi8_r"},
    {"KOI8-U", "KOI8-U", "koi8-ru koi8-u"},
    {"macintosh", "MACINTOSH", "csmacintosh mac macintosh x-mac-roman"},
    {"windows-874", "CP874", "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {"windows-1250", "CP1250", "cp1250 windows-1250 x-cp1250"},
    {"windows-1251", "CP1251", "cp1251 windows-1251 x-cp1251"},
    {"windows-1253", "CP1253", "cp1253 windows-1253 x-cp1253"},
    {"windows-1254", "CP1254",
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 latin5 "
     "windows-1254 x-cp1254"},
    {"windows-1255", "CP1255", "cp1255 windows-1255 x-cp1255"},
    {"windows-1256", "CP1256", "cp1256 windows-1256 x-cp1256"},
    {"windows-1257", "CP1257", "cp1257 windows-1257 x-cp1257"},
    {"windows-1258", "CP1258", "cp1258 windows-1258 x-cp1258"},
    {"x-mac-cyrillic", "MAC-CYRILLIC", "x-mac-cyrillic x-mac-ukrainian"},
    {"GBK", "GBK", "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk"},
    {"gb18030", "GB18030", "gb18030"},
    {"Big5", "BIG5-HKSCS", "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {"EUC-JP", "EUC-JP", "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {"Shift_JIS", "CP932", "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    {"EUC-KR", "CP949",
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 ksc_5601 windows-949"},
    {"ISO-2022-JP", "", "csiso2022jp iso-2022-jp"},
    {"replacement", "", "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement"},
    {"UTF-16BE", "", "unicodefffe utf-16be"},
    {"UTF-16LE", "", "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
}};

// The comparison is exact, case included: "UTF-8" is found, "utf-8" is not. Pass a label through
// CharsetForLabel first. The pointer leads into the constant table, so it never goes stale.
const CharsetEntry* entryNamed(const std::string& charset) {
    for (const CharsetEntry& entry : Entries)
        if (entry.name == charset) return &entry;
    return nullptr;
}

// Compares whole words, because a plain substring search would find "latin1" inside "csisolatin1".
bool listed(std::string_view labels, std::string_view label) {
    for (size_t at = 0; at <= labels.size();) {
        size_t end = labels.find(' ', at);
        if (end == std::string_view::npos) end = labels.size();
        if (labels.substr(at, end - at) == label) return true;
        // Steps over the space. After the last word this lands past the end and stops the loop: in
        // "koi8-ru koi8-u" the words start at 0 and 8, and the next start, 15, exceeds the size of
        // 14.
        at = end + 1;
    }
    return false;
}

} // namespace

std::optional<std::string> CharsetForLabel(std::string_view label) {
    const std::string_view space = " \t\n\f\r";
    size_t first = label.find_first_not_of(space);
    // A blank or empty label must leave here, since substr at npos would throw.
    if (first == std::string_view::npos) return std::nullopt;
    // For " Latin1\n" the first and last kept positions are 1 and 6, so 6 + 1 - 1 = 6 characters
    // remain; "latin1" then finds windows-1252.
    std::string wanted = AsciiLower(std::string(label.substr(first, label.find_last_not_of(space) + 1 - first)));
    for (const CharsetEntry& entry : Entries)
        if (listed(entry.labels, wanted)) return std::string(entry.name);
    return std::nullopt;
}

// An unknown name and a set without a converter both give an empty string, so the result alone
// does not say which it was.
std::string ConverterNameOf(const std::string& charset) {
    const CharsetEntry* entry = entryNamed(charset);
    return entry ? std::string(entry->converter) : std::string();
}

bool IsWritableCharset(const std::string& charset) {
    // The two sets converted by hand are tested by name because their converter field is empty,
    // just like that of UTF-16LE, which is refused. A name the table lacks is refused too.
    return charset == Utf8Charset || charset == Windows1252Charset || !ConverterNameOf(charset).empty();
}

} // namespace pv
