#include "platform/bmp_codec.h"
#include "platform/jpeg_codec.h"

#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tv {
namespace {

using test::ByteBuilder;

// File header and 40-byte info header of a BMP with the pixel data right after the palette.
ByteBuilder bmp_header(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                       uint32_t palette_bytes, uint32_t extra_header_bytes = 0) {
    const uint32_t offset = 14 + 40 + extra_header_bytes + palette_bytes;
    return ByteBuilder()
        .raw("BM")
        .u32(0)
        .u32(0)
        .u32(offset)
        .u32(40)
        .i32(width)
        .i32(height)
        .u16(1)
        .u16(bits)
        .u32(compression)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0);
}

std::vector<int> pixel(const RgbaPicture& p, int32_t x, int32_t y) {
    const uint8_t* q = p.At(x, y);
    return {q[0], q[1], q[2], q[3]};
}

bool decode(const ByteBuilder& b, RgbaPicture& p) {
    return decode_bmp(b.data().data(), b.size(), p);
}

TEST(BmpCodec, OneBitPaletteRowsFromTheBottomPaddedToFourBytes) {
    // 3 x 2, palette black and red; bottom row 1 0 1, top row 0 1 0.
    ByteBuilder b = bmp_header(3, 2, 1, 0, 8);
    b.bytes({0, 0, 0, 0, 0, 0, 255, 0}).bytes({0xA0, 0, 0, 0}).bytes({0x40, 0, 0, 0});
    RgbaPicture p;
    ASSERT_TRUE(decode(b, p));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(pixel(p, 0, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(pixel(p, 1, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(p, 0, 1), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(p, 2, 1), (std::vector<int>{255, 0, 0, 255}));
}

TEST(BmpCodec, TwentyFourBitsTopDownAndSixteenBitFields) {
    // 2 x 2 top-down: BGR triplets, rows padded from 6 to 8 bytes.
    ByteBuilder b = bmp_header(2, -2, 24, 0, 0);
    b.bytes({1, 2, 3, 4, 5, 6, 0, 0}).bytes({7, 8, 9, 10, 11, 12, 0, 0});
    RgbaPicture p;
    ASSERT_TRUE(decode(b, p));
    EXPECT_EQ(pixel(p, 0, 0), (std::vector<int>{3, 2, 1, 255}));
    EXPECT_EQ(pixel(p, 1, 1), (std::vector<int>{12, 11, 10, 255}));

    // 1 x 1, 5-6-5 masks after the 40-byte header: pure green.
    ByteBuilder f = bmp_header(1, 1, 16, 3, 0, 12);
    f.u32(0xF800).u32(0x07E0).u32(0x001F).u16(0x07E0).u16(0);
    ASSERT_TRUE(decode(f, p));
    EXPECT_EQ(pixel(p, 0, 0), (std::vector<int>{0, 255, 0, 255}));
}

TEST(BmpCodec, CutShortHugeCompressedOrForeignBytesLeaveThePictureAlone) {
    RgbaPicture p;
    p.width = 1;
    p.height = 1;
    p.pixels = {1, 2, 3, 4};
    const RgbaPicture before = p;
    ByteBuilder truncated = bmp_header(4, 4, 24, 0, 0);
    truncated.bytes({1, 2, 3});
    ByteBuilder huge = bmp_header(20000, 1, 32, 0, 0);
    huge.u32(0);
    ByteBuilder rle = bmp_header(1, 1, 8, 1, 1024);
    for (const ByteBuilder* bad : {&truncated, &huge, &rle}) {
        std::string reason;
        EXPECT_FALSE(decode_bmp(bad->data().data(), bad->size(), p, &reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(p, before);
    }
    const std::string text = "not a picture";
    EXPECT_FALSE(decode_bmp(reinterpret_cast<const uint8_t*>(text.data()), text.size(), p));
}

RgbaPicture gradient(int32_t w, int32_t h) {
    RgbaPicture p;
    p.width = w;
    p.height = h;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.pixels.insert(p.pixels.end(), {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8),
                                             static_cast<uint8_t>(128), 255});
    return p;
}

TEST(PictureCodecs, BmpRoundTripIsExactAndJpegClose) {
    const RgbaPicture source = gradient(17, 9);
    const std::vector<uint8_t> bmp = encode_bmp(source);
    EXPECT_EQ(bmp.size(), 54u + 17 * 9 * 4);
    RgbaPicture back;
    ASSERT_TRUE(decode_bmp(bmp.data(), bmp.size(), back));
    EXPECT_EQ(back, source);

    const std::vector<uint8_t> jpeg = encode_jpeg(source, 90);
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    ASSERT_TRUE(decode_jpeg(jpeg.data(), jpeg.size(), back));
    ASSERT_EQ(back.width, 17);
    ASSERT_EQ(back.height, 9);
    for (size_t i = 0; i < back.pixels.size(); ++i)
        EXPECT_LE(std::abs(back.pixels[i] - source.pixels[i]), 12) << i;
}

TEST(PictureCodecs, JpegGarbageFailsWithAReason) {
    const std::vector<uint8_t> garbage{0xFF, 0xD8, 0x00, 0x13, 0x77, 0x01};
    RgbaPicture p;
    std::string reason;
    EXPECT_FALSE(decode_jpeg(garbage.data(), garbage.size(), p, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(p.Empty());
    EXPECT_TRUE(encode_jpeg(RgbaPicture{}, 90).empty());
}

} // namespace
} // namespace tv
