// GIF pictures through giflib: the first frame, as a still picture.
#pragma once

#include "platform/rgba_picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Whether the bytes start with a GIF signature ("GIF87a" or "GIF89a").
bool is_gif(const uint8_t* p_data, size_t p_size);

// Decodes the first frame of a GIF file held in memory into p_picture, on a canvas of the file's
// screen size: pixels the frame does not cover and the frame's transparent colour have alpha 0,
// the others alpha 255. False, with p_picture unchanged and the reason in p_error when given,
// when the bytes do not decode, hold no frame, or describe a picture larger than
// picture_size_allowed takes.
bool decode_gif(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string* p_error = nullptr);

// A GIF89a file of one frame whose background is transparent: palette index 0 is exactly the
// background colour (r, g, b) and is the frame's transparent index, every pixel of that colour
// takes it, and every other pixel takes the nearest of at most 255 colours chosen from those
// pixels alone (median cut), without error diffusion. Alpha is not read.
std::vector<uint8_t> encode_gif_transparent_background(const RgbaPicture& p_picture, uint8_t p_r, uint8_t p_g,
                                                       uint8_t p_b);

} // namespace tv
