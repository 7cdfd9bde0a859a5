// The BMP file form of a picture, read and written by our own code: the system has only whole
// toolkits or large decoders for it, and the form is small. Read: core (OS/2 1.x) to V5 headers,
// 1, 2, 4, 8, 16, 24 and 32 bits per pixel, palettes, bit-field masks, rows stored from the
// bottom or from the top. Run-length and embedded JPEG or PNG pixel data are not read. Written:
// 32 bits per pixel, rows from the bottom, the picture's alpha in the fourth byte; a picture that
// is not opaque all over has the V4 header, whose alpha mask says so.
#pragma once

#include "platform/rgba_picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Decodes a whole BMP file held in memory into p_picture. False, with p_picture unchanged and
// the reason in p_error when given, when the bytes are not a BMP file this reader handles, are
// cut short, or describe a picture larger than picture_size_allowed takes.
bool decode_bmp(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string* p_error = nullptr);

// The whole BMP file of a picture; an empty picture gives a file of 0 x 0 pixels.
std::vector<uint8_t> encode_bmp(const RgbaPicture& p_picture);

} // namespace tv
