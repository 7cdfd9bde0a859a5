// Picture files as stored in projects and design files, and as pictures laid on elements: JPEG,
// BMP, PNG and GIF, told apart by their first bytes as the picture reader does.
#include "fuzz_support.h"

#include "foundation/picture_blob.h"
#include "platform/bmp_codec.h"
#include "platform/gif_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"

namespace {

tv::RgbaPicture gradient(int32_t p_width, int32_t p_height) {
    tv::RgbaPicture p;
    p.width = p_width;
    p.height = p_height;
    for (int32_t y = 0; y < p_height; ++y)
        for (int32_t x = 0; x < p_width; ++x)
            p.pixels.insert(p.pixels.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128,
                                             static_cast<uint8_t>(255 - x)});
    return p;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv,
                     {tv::encode_bmp(gradient(5, 3)), tv::encode_bmp(gradient(1, 1)),
                      tv::encode_jpeg(gradient(16, 9), 90), tv::encode_jpeg(gradient(3, 17), 50),
                      tv::encode_png(gradient(7, 5)), tv::encode_png(gradient(1, 1)),
                      tv::encode_gif_transparent_background(gradient(9, 4), 0, 16, 128),
                      tv::encode_gif_transparent_background(gradient(2, 3), 255, 255, 255)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::RgbaPicture picture;
    std::string reason;
    tv::decode_picture_file(data, size, picture, reason);
    return 0;
}
