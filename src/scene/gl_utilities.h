// Small OpenGL drawing routines shared by the 3D view and by the meshes' drawing of item numbers:
// antialiasing switches, the coordinate-axes symbol, and a bitmap font held in display lists.
// They draw into the caller's current context through gl_api().
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

// On: GL_LINE_SMOOTH when p_lines, GL_POLYGON_SMOOTH when p_polygons, GL_BLEND always; off: all
// three disabled. Then the line-smoothing hint is set to GL_NICEST.
void gl_set_antialiasing(bool p_on, bool p_lines, bool p_polygons);

// The three unit axes from the origin, X red, Y green, Z blue, each with an arrowhead.
void gl_draw_axis_arrows();

// The font lists drawn with gl_draw_text.
inline constexpr int32_t kFontListCount = 96; // character codes 32 to 127
inline constexpr int32_t kFontFirstCode = 32;

// Builds the 96 display lists of the codes 32 to 127 in a sans-serif font (Arial when the font
// configuration has it, else Liberation Sans) of p_height pixels; returns the first list. With no
// current context the lists cannot be reserved and the result is 0; when a glyph cannot be built
// the lists are deleted again and the result is 0.
int32_t gl_build_font_lists(int32_t p_height);

// Deletes the 96 lists from p_base when p_base is above 0.
void gl_delete_font_lists(int32_t p_base);

// Draws the text (UTF-8, written in Windows-1252 bytes) at the current raster position with the
// font lists from p_base; nothing when p_base is not above 0. Characters outside 32 to 127 have
// no list and are left out.
void gl_draw_text(std::string_view p_text, int32_t p_base);

} // namespace tv
