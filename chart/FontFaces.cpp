#include "chart/FontFaces.h"

#include "base/TextUtil.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <map>
#include <mutex>
#include <tuple>

namespace pv::chart {

namespace {

struct Family {
    const char* name;
    const char* files[4];  // regular, bold, italic, bold italic
};

const char FontFolder[] = "/usr/share/fonts/truetype/dejavu/";

const Family Families[] = {
    {"DejaVu Sans", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"DejaVu Serif", {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}},
    {"DejaVu Sans Mono",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
};

// Debian's fontconfig turns hinting off for DejaVu below 8 pixels per em ("20-unhint-small-dejavu-*").
constexpr double UnhintedBelowPixels = 7.5;

// The options cairo reads from a pattern, as fontconfig resolves them for these fonts on Debian
// (10-hinting-slight, 10-yes-antialias, 11-lcdfilter-default and fontconfig's defaults), so the
// glyphs come out as they did when fontconfig chose the font.
cairo_font_face_t* createFace(const std::string& path, bool hinted) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    FcPatternAddBool(pattern, FC_ANTIALIAS, FcTrue);
    FcPatternAddBool(pattern, FC_HINTING, hinted ? FcTrue : FcFalse);
    FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_SLIGHT);
    FcPatternAddBool(pattern, FC_AUTOHINT, FcFalse);
    FcPatternAddBool(pattern, FC_VERTICAL_LAYOUT, FcFalse);
    FcPatternAddBool(pattern, FC_EMBEDDED_BITMAP, FcTrue);
    FcPatternAddBool(pattern, FC_GLOBAL_ADVANCE, FcTrue);
    FcPatternAddInteger(pattern, FC_LCD_FILTER, FC_LCD_DEFAULT);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

} // namespace

cairo_font_face_t* InstalledFontFace(const std::string& familyUtf8, bool bold, bool italic, double pixels) {
    const Family* family = nullptr;
    for (const Family& f : Families)
        if (EqualsNoCase(f.name, familyUtf8)) family = &f;
    if (!family) return nullptr;
    int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    bool hinted = pixels >= UnhintedBelowPixels;

    // Faces for the whole process, missing files included, so each file is looked for once. Never
    // destroyed: drawing may still go on in other threads while the process ends.
    static std::mutex mutex;
    static auto* faces = new std::map<std::tuple<const Family*, int, bool>, cairo_font_face_t*>;
    std::lock_guard lock(mutex);
    auto [it, added] = faces->try_emplace({family, style, hinted}, nullptr);
    if (added) {
        std::string path = std::string(FontFolder) + family->files[style];
        if (::access(path.c_str(), R_OK) == 0) it->second = createFace(path, hinted);
    }
    return it->second;
}

} // namespace pv::chart
