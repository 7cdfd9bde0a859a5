// Mapping of RGB colours onto the 255 numbered colours of DXF files.
#pragma once

#include "foundation/types.h"

#include <cstdint>

namespace tv {

// 256 ("by layer") when p_byLayer is set; otherwise the colour number 1..255 whose palette colour
// is nearest p_color (sum of squared differences of the components in 0..1, 32-bit floats), the
// lowest number winning a tie. Number 7 (white or black depending on the drawing's background)
// is never chosen: pure white gives 255.
int32_t RGBToDXFColorIndex(bool p_byLayer, t_coulRGB p_color);

// The palette colour of number 1..255 as components in 0..1; black outside that range.
void DXFPaletteColour(int32_t p_index, float& pv_r, float& pv_g, float& pv_b);

} // namespace tv
