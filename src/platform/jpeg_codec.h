// JPEG pictures through libjpeg-turbo.
#pragma once

#include "platform/rgba_picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Decodes a whole JPEG file held in memory into p_picture (alpha 255); four-ink pictures (CMYK
// and YCCK, Adobe's inverted form too) come out as RGB. False, with p_picture unchanged and the
// reason in p_error when given, when the bytes do not decode, when the data is damaged or cut short
// (anything the library would only warn about, a missing end marker included), or when the
// picture is larger than picture_size_allowed takes.
bool decode_jpeg(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture,
                 std::string* p_error = nullptr);

// The JPEG file of a picture at the quality 0..100 (alpha is dropped). An empty picture, or one
// the library refuses, gives an empty result.
std::vector<uint8_t> encode_jpeg(const RgbaPicture& p_picture, int p_quality);

} // namespace tv
