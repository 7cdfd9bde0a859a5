// PNG pictures through libpng.
#pragma once

#include "platform/rgba_picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Whether the bytes start with the PNG signature.
bool is_png(const uint8_t* p_data, size_t p_size);

// Decodes a whole PNG file held in memory into p_picture, as 8-bit RGBA (palettes, grey levels
// and 16-bit channels converted; transparency kept in alpha). False, with p_picture unchanged and
// the reason in p_error when given, when the bytes do not decode, are cut short, or describe a
// picture larger than picture_size_allowed takes.
bool decode_png(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string* p_error = nullptr);

// The picture as a PNG file, 8-bit RGBA (alpha kept). Raises std::runtime_error when libpng
// refuses it.
std::vector<uint8_t> encode_png(const RgbaPicture& p_picture);

} // namespace tv
