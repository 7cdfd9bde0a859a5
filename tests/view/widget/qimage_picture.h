// A grabbed frame of a widget as a picture, to compare with the reference pictures.
#pragma once

#include "foundation/picture_blob.h"

#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tv::test {

inline RgbaPicture to_picture(const QImage& p_image) {
    const QImage rgba = p_image.convertToFormat(QImage::Format_RGBA8888);
    RgbaPicture picture;
    picture.width = rgba.width();
    picture.height = rgba.height();
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    for (int32_t y = 0; y < picture.height; ++y) {
        const uchar* row = rgba.constScanLine(y);
        std::copy(row, row + picture.width * 4,
                  picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width * 4);
    }
    return picture;
}

} // namespace tv::test
