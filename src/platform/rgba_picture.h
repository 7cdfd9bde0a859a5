// The program's picture in memory: rows from the top, four bytes R, G, B, A per pixel. What
// offscreen rendering reads back and what the picture codecs decode into and encode from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

struct RgbaPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The four bytes of the pixel at column p_x of row p_y (from the top).
    const uint8_t* At(int32_t p_x, int32_t p_y) const {
        return pixels.data() +
               (static_cast<size_t>(p_y) * static_cast<size_t>(width) + static_cast<size_t>(p_x)) * 4;
    }
    uint8_t* At(int32_t p_x, int32_t p_y) {
        return pixels.data() +
               (static_cast<size_t>(p_y) * static_cast<size_t>(width) + static_cast<size_t>(p_x)) * 4;
    }
    friend bool operator==(const RgbaPicture&, const RgbaPicture&) = default;
};

// Pictures read from files are refused beyond this many pixels on a side, and beyond this many
// pixels in all: a hostile header must not make the reader allocate gigabytes. 2^27 pixels (134
// million, 512 MiB as RGBA) lie above what the largest medium-format cameras take (about 100
// million); logos, backgrounds and textures are far smaller.
constexpr int32_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 27;

// True when a picture of that size may be read.
constexpr bool picture_size_allowed(int64_t p_width, int64_t p_height) {
    return p_width > 0 && p_height > 0 && p_width <= kMaxPictureSide && p_height <= kMaxPictureSide &&
           p_width * p_height <= kMaxPicturePixels;
}

} // namespace tv
