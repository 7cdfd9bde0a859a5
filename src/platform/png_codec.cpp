/*
 * Converts between PNG files in memory and RgbaPicture through libpng's simplified png_image
 * interface. Decoding goes in two stages, header first and pixels second, and the caller's picture
 * is replaced only when both succeed. Encoding runs the writer twice, once to learn the size and
 * once to fill a buffer of that size.
 */
#include "platform/png_codec.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace tv {

bool is_png(const uint8_t* p_data, size_t p_size) {
    static constexpr uint8_t kSignature[8]{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return p_size >= sizeof(kSignature) && std::memcmp(p_data, kSignature, sizeof(kSignature)) == 0;
}

bool decode_png(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string* p_error) {
    auto fail = [&](const std::string& p_reason) {
        if (p_error)
            *p_error = p_reason;
        return false;
    };
    if (!is_png(p_data, p_size))
        return fail("not a PNG picture");
    png_image image;
    // libpng expects a zeroed struct with the version set before the first call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, p_data, p_size) == 0)
        return fail(image.message);
    // The header is read: its size is checked before a single pixel is allocated.
    if (!picture_size_allowed(image.width, image.height)) {
        png_image_free(&image);
        return fail("PNG picture too large");
    }
    // Has to be set before PNG_IMAGE_SIZE, which derives the buffer size from it: 3 x 2 pixels at
    // 4 bytes each give 24.
    image.format = PNG_FORMAT_RGBA;
    RgbaPicture picture;
    picture.width = static_cast<int32_t>(image.width);
    picture.height = static_cast<int32_t>(image.height);
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
        const std::string reason = image.message;
        png_image_free(&image);
        return fail(reason);
    }
    png_image_free(&image);
    p_picture = std::move(picture);
    return true;
}

std::vector<uint8_t> encode_png(const RgbaPicture& p_picture) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p_picture.width);
    image.height = static_cast<png_uint_32>(p_picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. It reads width * height * 4 bytes
    // without knowing the vector's length, so the picture must hold that many.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, p_picture.pixels.data(), 0, nullptr) == 0)
        throw std::runtime_error(std::string("A PNG picture could not be written: ") + image.message);
    std::vector<uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, p_picture.pixels.data(), 0, nullptr) == 0)
        throw std::runtime_error(std::string("A PNG picture could not be written: ") + image.message);
    bytes.resize(size);
    return bytes;
}

} // namespace tv
