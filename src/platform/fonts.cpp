#include "platform/fonts.h"

#include "platform/codecs.h"
#include "platform/freetype_handles.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"

#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <memory>
#include <mutex>

namespace tv {

namespace {

struct FcConfigDeleter {
    void operator()(FcConfig* p_config) const { FcConfigDestroy(p_config); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* p_pattern) const { FcPatternDestroy(p_pattern); }
};
using FcConfigPtr = std::unique_ptr<FcConfig, FcConfigDeleter>;
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

struct FontMatch {
    std::string file;
    std::string family;
};

// The configuration's best match for the family, with the family it actually is.
FontMatch best_match(FcConfig* p_config, const std::string& p_family) {
    FontMatch found;
    const FcPatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(p_family.c_str())));
    if (!pattern)
        return found;
    FcConfigSubstitute(p_config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FcPatternPtr match(FcFontMatch(p_config, pattern.get(), &result));
    if (!match)
        return found;
    FcChar8* value = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &value) == FcResultMatch && value != nullptr)
        found.file = reinterpret_cast<const char*>(value);
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &value) == FcResultMatch && value != nullptr)
        found.family = reinterpret_cast<const char*>(value);
    return found;
}

// Ascent plus descent in font units, as Windows sizes a font by its cell: the OS/2 table's
// Windows metrics when the font has them, else the horizontal header's.
double cell_units(FT_Face p_face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(p_face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
        return double(os2->usWinAscent) + double(os2->usWinDescent);
    return double(p_face->ascender) - double(p_face->descender);
}

std::string find_font_file(std::string_view p_family) {
    const FcConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config)
        return {};
    const std::string family(p_family);
    const FontMatch named = best_match(config.get(), family);
    if (!named.file.empty() && same_text_ascii(named.family, family))
        return named.file;
    const FontMatch fallback = best_match(config.get(), kFallbackFontFamily);
    if (!fallback.file.empty() && same_text_ascii(fallback.family, kFallbackFontFamily))
        return fallback.file;
    return named.file;
}

} // namespace

std::string font_file_for(std::string_view p_family) {
    // Loading the font configuration takes long next to a measure: each family is looked up once
    // per run (fonts installed while the program runs are seen after a restart).
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> files;
    const std::scoped_lock lock(mutex);
    const auto known = files.find(p_family);
    if (known != files.end())
        return known->second;
    std::string file = find_font_file(p_family);
    files.emplace(std::string(p_family), file);
    return file;
}

TextExtent measure_text(std::string_view p_family, int32_t p_pixelHeight, std::string_view p_text) {
    if (p_pixelHeight <= 0)
        return {};
    const std::string file = font_file_for(p_family);
    if (file.empty())
        return {};
    const FtFont font = open_font_file(file);
    if (!font.face)
        return {};
    FT_Face rawFace = font.face.get();
    const double cell = cell_units(rawFace);
    if (!(cell > 0.0))
        return {};
    // Advances in font units, scaled here, so that no hinting makes them differ between machines.
    const double scale = p_pixelHeight / cell;
    double width = 0.0;
    size_t pos = 0;
    while (pos < p_text.size()) {
        const char32_t code = utf8_next(p_text, pos);
        const FT_UInt glyph = FT_Get_Char_Index(rawFace, code);
        if (FT_Load_Glyph(rawFace, glyph, FT_LOAD_NO_SCALE) != 0)
            continue;
        width += double(Round(double(rawFace->glyph->advance.x) * scale));
    }
    return {static_cast<float>(width), static_cast<float>(p_pixelHeight)};
}

} // namespace tv
