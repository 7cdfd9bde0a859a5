// JPEG pictures through libjpeg-turbo.
#pragma once

#include "platform/rgba_picture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Decodes a whole JPEG file held in memory into p_picture (alpha 255). False, with p_picture
// unchanged and the library's reason in p_error when given, when the bytes do not decode or the
// picture has more than kMaxPictureSide pixels on a side.
bool decode_jpeg(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture,
                 std::string* p_error = nullptr);

// The JPEG file of a picture at the quality 0..100 (alpha is dropped). An empty picture, or one
// the library refuses, gives an empty result.
std::vector<uint8_t> encode_jpeg(const RgbaPicture& p_picture, int p_quality);

} // namespace tv
