// Colour forms and the ramps that turn a value between 0 and 1 into a colour for value maps.
//
// A 32-bit colour value holds red in the lowest byte, then green, then blue, and either 0 or an
// alpha value in the highest byte.
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

t_coulRGB make_coulRGB(uint8_t r, uint8_t g, uint8_t b);
t_coul4 make_coul4(float r, float g, float b, float a);
uint32_t make_rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// The three low bytes, red lowest.
t_coulRGB color_to_coulRGB(uint32_t color);
// Highest byte 0.
uint32_t coulRGB_to_color(const t_coulRGB& colour);

// Each component round(c * 255) (halves to even) limited to 0..255; alpha in the highest byte.
uint32_t coul4_to_rgba(const t_coul4& colour);
// Each byte / 255.
t_coul4 rgba_to_coul4(uint32_t rgba);
bool rgba_equal(uint32_t a, uint32_t b);

// The colour of `value` (limited to 0..1, NaN counting as 0) on the ramp of `palette`:
//   0 blue, cyan, green, yellow, red;       1 green, blue, red;
//   2 red, yellow, green, cyan, blue, magenta, red;
//   3 red, yellow, green, cyan, blue, magenta;
//   4 black, blue, green, yellow, red, magenta, white.
// `invert` runs the ramp backwards; `steps` > 0 cuts it into that many flat bands. Any other
// palette gives black.
t_coulRGB value_to_ramp_colour(int32_t palette, bool invert, int32_t steps, float value);

} // namespace tv
