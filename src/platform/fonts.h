// Fonts from the system's font configuration, for the bitmap fonts of the 3D view and the text
// metrics of panel lettering. A named family is used when the configuration has it; otherwise
// Liberation Sans, so that batch runs, tests and windows measure and draw the same letters on
// every machine that has it installed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// The family used when the named one is not installed.
inline constexpr const char* kFallbackFontFamily = "Liberation Sans";

// The font file of the family (compared without regard to case), else of the fallback family,
// else the configuration's best match for the family; empty when there is no font at all.
std::string font_file_for(std::string_view p_family);

// The extent of a line of text, in pixels.
struct TextExtent {
    float width = 0.0f;
    float height = 0.0f;
};

// The text (UTF-8) set in the family's font whose cell (ascent plus descent, as a Windows font of
// that height has it) is p_pixelHeight pixels: the height is that cell, the width the sum of the
// glyph advances, each rounded to whole pixels, without kerning. A character the font lacks
// counts with the font's missing-glyph advance. All zero when no font can be loaded or the height
// is not positive.
TextExtent measure_text(std::string_view p_family, int32_t p_pixelHeight, std::string_view p_text);

} // namespace tv
