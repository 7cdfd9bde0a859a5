/*
 * Runs the BMP, JPEG, GIF and PNG codecs on pictures built in code, some laid out byte by byte and
 * some written by libjpeg. Decoded pixels are checked as red, green, blue and alpha with the top
 * row first. Input that is refused must return false and leave the caller's picture as it was,
 * with a reason where one was asked for. Small helpers make the inputs, among them JPEG files in
 * forms that encode_jpeg does not write and files whose header claims far more pixels than the
 * data holds.
 */
#include "platform/bmp_codec.h"
#include "platform/gif_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"

#include "support/byte_builder.h"
#include "support/picture_compare.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>

#include <jpeglib.h>

namespace tv {
namespace {

using test::ByteBuilder;

// File header and 40-byte info header of a BMP with the pixel data right after the palette.
ByteBuilder bmp_header(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                       uint32_t palette_bytes, uint32_t extra_header_bytes = 0) {
    // The pixel offset counts the 14-byte file header, the 40-byte info header, any channel masks
    // and the palette. The caller must append exactly those extra bytes before the pixels, or the
    // offset points to the wrong place.
    const uint32_t offset = 14 + 40 + extra_header_bytes + palette_bytes;
    // The file size, image size and palette count stay 0, so the decoder has to work from the
    // dimensions and the bit depth. A palette count of 0 stands for the full palette, two entries
    // at one bit.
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

// The bytes are widened to int so that a mismatch is printed as plain numbers.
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
    // Palette entries are stored blue, green, red and a spare byte, so the second one is red.
    // Pixels start at the highest bit: 0xA0 is 1010 0000 and gives 1 0 1, and 0x40 gives 0 1 0.
    // The first row in the file is the bottom one, y = 1.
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
    // The negative height marks the first stored row as the top one, so the bytes 1, 2, 3 are
    // pixel (0, 0) and come out as 3, 2, 1.
    b.bytes({1, 2, 3, 4, 5, 6, 0, 0}).bytes({7, 8, 9, 10, 11, 12, 0, 0});
    RgbaPicture p;
    ASSERT_TRUE(decode(b, p));
    EXPECT_EQ(pixel(p, 0, 0), (std::vector<int>{3, 2, 1, 255}));
    EXPECT_EQ(pixel(p, 1, 1), (std::vector<int>{12, 11, 10, 255}));

    // 1 x 1, 5-6-5 masks after the 40-byte header: pure green.
    ByteBuilder f = bmp_header(1, 1, 16, 3, 0, 12);
    // Compression 3 puts the red, green and blue masks between header and pixels. The value 0x07E0
    // sets all six green bits and so gives 255; the last two zero bytes pad the row to four.
    f.u32(0xF800).u32(0x07E0).u32(0x001F).u16(0x07E0).u16(0);
    ASSERT_TRUE(decode(f, p));
    EXPECT_EQ(pixel(p, 0, 0), (std::vector<int>{0, 255, 0, 255}));
}

TEST(BmpCodec, SixteenBitChannelsWidenRoundingDown) {
    // Levels of a five-bit and of a six-bit channel and what the common readers make of them.
    struct Case {
        uint32_t green_mask;
        int green_shift;
        int level;
        int expected;
    };
    // A level is scaled by 255 over the channel's maximum and cut down: 3 of 31 is 24.67 and gives
    // 24, 62 of 63 is 250.95 and gives 250. Filling the low bits by repeating the high ones would
    // give 251 for the latter, so that shortcut does not match.
    const Case cases[] = {{0x03E0, 5, 1, 8}, {0x03E0, 5, 3, 24},  {0x03E0, 5, 5, 41},   {0x03E0, 5, 31, 255},
                          {0x07E0, 5, 1, 4}, {0x07E0, 5, 21, 85}, {0x07E0, 5, 62, 250}, {0x07E0, 5, 63, 255}};
    for (const Case& c : cases) {
        ByteBuilder b = bmp_header(1, 1, 16, 3, 0, 12);
        b.u32(0xF800)
            .u32(c.green_mask)
            .u32(0x001F)
            .u16(static_cast<uint16_t>(c.level << c.green_shift))
            .u16(0);
        RgbaPicture p;
        ASSERT_TRUE(decode(b, p));
        EXPECT_EQ(p.At(0, 0)[1], c.expected) << c.green_mask << " level " << c.level;
    }
}

TEST(BmpCodec, CutShortHugeCompressedOrForeignBytesLeaveThePictureAlone) {
    RgbaPicture p;
    p.width = 1;
    p.height = 1;
    // A picture with content, so that a decoder which cleared or resized it before failing would
    // be noticed.
    p.pixels = {1, 2, 3, 4};
    const RgbaPicture before = p;
    // Sixteen pixels of three bytes need 48 bytes, and only three follow.
    ByteBuilder truncated = bmp_header(4, 4, 24, 0, 0);
    truncated.bytes({1, 2, 3});
    ByteBuilder huge = bmp_header(20000, 1, 32, 0, 0);
    huge.u32(0);
    // Each side within bounds, the two together past the pixel bound.
    ByteBuilder many_pixels = bmp_header(12000, 12000, 1, 0, 8);
    many_pixels.u32(0);
    // Compression 1 is the run-length form of 8-bit pixels; 1024 bytes are 256 palette entries of
    // four bytes.
    ByteBuilder rle = bmp_header(1, 1, 8, 1, 1024);
    for (const ByteBuilder* bad : {&truncated, &huge, &many_pixels, &rle}) {
        std::string reason;
        EXPECT_FALSE(decode_bmp(bad->data().data(), bad->size(), p, &reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(p, before);
    }
    const std::string text = "not a picture";
    EXPECT_FALSE(decode_bmp(reinterpret_cast<const uint8_t*>(text.data()), text.size(), p));
}

// Opaque, with red rising to the right and green rising downwards, so swapped axes or channels
// show up. Sides up to 32 keep the products within a byte (31 * 8 = 248).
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
    // The headers take 54 bytes and each pixel four, which makes 666 bytes; rows of four-byte
    // pixels need no padding.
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
    // JPEG loses detail, so each channel may be off by up to 12. The size 17 x 9 does not fill
    // whole blocks, so cropping at the right and lower edges is covered as well.
    for (size_t i = 0; i < back.pixels.size(); ++i)
        EXPECT_LE(std::abs(back.pixels[i] - source.pixels[i]), 12) << i;
}

// A picture that is not opaque reads back as written, however transparent it is, while a
// plain 32-bit file of another writer whose fourth bytes are all zero still reads as opaque.
TEST(PictureCodecs, BmpKeepsTransparency) {
    RgbaPicture clear = gradient(5, 3);
    // With every alpha byte zero, this picture has the same fourth bytes as the plain file further
    // down, which must read as opaque. What the encoder writes has to let the decoder tell the two
    // apart.
    for (size_t i = 3; i < clear.pixels.size(); i += 4)
        clear.pixels[i] = 0;
    RgbaPicture mixed = gradient(5, 3);
    for (size_t i = 3; i < mixed.pixels.size(); i += 4)
        mixed.pixels[i] = static_cast<uint8_t>(i * 13);
    for (const RgbaPicture* source : {&clear, &mixed}) {
        const std::vector<uint8_t> bmp = encode_bmp(*source);
        RgbaPicture back;
        ASSERT_TRUE(decode_bmp(bmp.data(), bmp.size(), back));
        EXPECT_EQ(back, *source);
    }

    ByteBuilder plain = bmp_header(2, 1, 32, 0, 0);
    // No compression and no sign of an alpha channel: the zero fourth bytes count as filler, and
    // alpha becomes 255.
    plain.bytes({10, 20, 30, 0, 40, 50, 60, 0});
    RgbaPicture p;
    ASSERT_TRUE(decode(plain, p));
    EXPECT_EQ(pixel(p, 0, 0), (std::vector<int>{30, 20, 10, 255}));
    EXPECT_EQ(pixel(p, 1, 0), (std::vector<int>{60, 50, 40, 255}));
}

TEST(PictureCodecs, JpegGarbageFailsWithAReason) {
    // Begins with the proper start marker FF D8, so a look at the first two bytes alone would
    // accept it.
    const std::vector<uint8_t> garbage{0xFF, 0xD8, 0x00, 0x13, 0x77, 0x01};
    RgbaPicture p;
    std::string reason;
    EXPECT_FALSE(decode_jpeg(garbage.data(), garbage.size(), p, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(p.Empty());
    // A picture without pixels encodes to no bytes at all.
    EXPECT_TRUE(encode_jpeg(RgbaPicture{}, 90).empty());
}

// A JPEG written by the library itself, for the forms our writer does not make: four inks (with or
// without Adobe's marker, whose readers take the inks inverted) and progressive scans.
struct JpegForm {
    // The layout of the samples handed in, four per pixel for JCS_CMYK and three otherwise. The
    // tests fill this struct by position, so the order of the fields must stay.
    J_COLOR_SPACE input = JCS_RGB;
    // The colour space inside the file; libjpeg converts to it from the input while writing.
    J_COLOR_SPACE stored = JCS_YCbCr;
    bool adobe_marker = true;
    bool progressive = false;
    // Colour at full resolution: twice the coefficients of the usual halved colour.
    bool full_colour = false;
};

std::vector<uint8_t> library_jpeg(const std::vector<uint8_t>& p_samples, int p_width, int p_height,
                                  const JpegForm& p_form) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler has to be in place before the compressor is created, because creation can
    // already report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the output buffer itself. Pointer and size are final only after
    // jpeg_finish_compress, and the buffer then belongs to the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    const int components = p_form.input == JCS_CMYK ? 4 : 3;
    info.image_width = static_cast<JDIMENSION>(p_width);
    info.image_height = static_cast<JDIMENSION>(p_height);
    info.input_components = components;
    info.in_color_space = p_form.input;
    // The defaults depend on in_color_space, so that is set before. They also overwrite the other
    // settings, so each adjustment has to come after this call.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, p_form.stored);
    // jpeg_set_colorspace sets this flag on its own, so changing it earlier would have no effect.
    info.write_Adobe_marker = p_form.adobe_marker ? TRUE : FALSE;
    // By default the first component is sampled at twice the rate of the others in both
    // directions. Bringing it down to 1 gives all components the same resolution.
    if (p_form.full_colour)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    jpeg_set_quality(&info, 100, TRUE);
    if (p_form.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines moves next_scanline on, which is what ends the loop.
    while (info.next_scanline < info.image_height) {
        // The library takes a pointer to non-const rows but only reads them when compressing,
        // which is why the const can be cast away.
        JSAMPROW row = const_cast<uint8_t*>(p_samples.data()) +
                       static_cast<size_t>(info.next_scanline) * static_cast<size_t>(p_width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied out before the buffer is released; the library allocated it with malloc, so it goes
    // back through free.
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(PictureCodecs, FourInkJpegsComeOutAsTheCommonReadersShowThem) {
    // Two flat 8 x 8 blocks of inks; the colours are those the common readers give for them.
    const uint8_t inks[2][4] = {{100, 50, 200, 30}, {10, 240, 128, 128}};
    // Each colour is (255 - ink) * (255 - black) / 255, rounded. In the first block red is 155 *
    // 225 / 255 = 136.8, so 137; in the second it is 245 * 127 / 255 = 122.
    const int expected[2][3] = {{137, 181, 49}, {122, 7, 63}};
    struct Case {
        const char* name;
        J_COLOR_SPACE stored;
        bool adobe_marker;
    };
    for (const Case& c : {Case{"CMYK", JCS_CMYK, true}, Case{"YCCK", JCS_YCCK, true},
                          Case{"CMYK without Adobe's marker", JCS_CMYK, false}}) {
        std::vector<uint8_t> samples;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                for (int k = 0; k < 4; ++k) {
                    // Each half of the picture is exactly one 8 x 8 coding block of a single
                    // colour, so the two halves do not blend into each other.
                    const uint8_t ink = inks[x / 8][k];
                    // Under Adobe's marker the file holds the inks inverted.
                    samples.push_back(c.adobe_marker ? static_cast<uint8_t>(255 - ink) : ink);
                }
        const std::vector<uint8_t> file = library_jpeg(samples, 16, 8, {JCS_CMYK, c.stored, c.adobe_marker});
        RgbaPicture p;
        std::string reason;
        ASSERT_TRUE(decode_jpeg(file.data(), file.size(), p, &reason)) << c.name << ": " << reason;
        ASSERT_EQ(p.width, 16);
        // One pixel from inside each block is compared. The tolerance of 2 covers rounding in the
        // colour conversion and the transform.
        for (int block = 0; block < 2; ++block)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p.At(block * 8 + 3, 4)[k], expected[block][k], 2) << c.name << " block " << block;
        EXPECT_EQ(p.At(0, 0)[3], 255);
    }
}

// The start-of-frame marker of a JPEG file rewritten to another size.
std::vector<uint8_t> with_size(std::vector<uint8_t> p_file, uint16_t p_width, uint16_t p_height) {
    // FF C0 starts a baseline frame and FF C2 a progressive one. After the marker come two length
    // bytes and one for the precision, then height and width with the high byte first, at offsets
    // 5 to 8. The loop bound keeps all of these within the file.
    for (size_t i = 0; i + 8 < p_file.size(); ++i)
        if (p_file[i] == 0xFF && (p_file[i + 1] == 0xC0 || p_file[i + 1] == 0xC2)) {
            p_file[i + 5] = static_cast<uint8_t>(p_height >> 8);
            p_file[i + 6] = static_cast<uint8_t>(p_height);
            p_file[i + 7] = static_cast<uint8_t>(p_width >> 8);
            p_file[i + 8] = static_cast<uint8_t>(p_width);
            return p_file;
        }
    ADD_FAILURE() << "no frame marker";
    return p_file;
}

TEST(PictureCodecs, DamagedHugeOrCutJpegsAreRefusedQuickly) {
    const std::vector<uint8_t> good = encode_jpeg(gradient(32, 16), 90);
    std::vector<uint8_t> rgb(64 * 64 * 3, 90);
    const std::vector<uint8_t> progressive = library_jpeg(rgb, 64, 64, {JCS_RGB, JCS_YCbCr, false, true});
    // Past the work memory (all coefficients of a progressive picture of 130 million pixels in full
    // colour), with data enough not to be refused for its length.
    std::vector<uint8_t> memory_hungry =
        with_size(library_jpeg(rgb, 64, 64, {JCS_RGB, JCS_YCbCr, false, true, true}), 11400, 11400);
    // Inserted before the last two bytes, the end marker, so the file grows but still ends
    // properly.
    memory_hungry.insert(memory_hungry.end() - 2, size_t{300000}, uint8_t{0});

    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"a side past the bound", with_size(good, 20000, 16)},
        {"16384 x 16384, past the pixel bound", with_size(progressive, 16384, 16384)},
        {"a few hundred bytes for 64 million pixels", with_size(good, 8000, 8000)},
        {"progressive, past the work memory", memory_hungry},
        {"cut in the middle of the data",
         std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"no end marker", std::vector<uint8_t>(good.begin(), good.end() - 2)},
    };
    // Each case gets a fresh picture, which must still be empty after the refusal. The case
    // without an end marker holds all of its image data and is refused all the same.
    for (const auto& [name, bytes] : cases) {
        RgbaPicture p;
        std::string reason;
        EXPECT_FALSE(decode_jpeg(bytes.data(), bytes.size(), p, &reason)) << name;
        EXPECT_FALSE(reason.empty()) << name;
        EXPECT_TRUE(p.Empty()) << name;
    }
    // The progressive file itself reads.
    RgbaPicture p;
    // Shows that progressive scans as such are accepted, so the enlarged versions above are
    // refused for their claimed size.
    EXPECT_TRUE(decode_jpeg(progressive.data(), progressive.size(), p));
    EXPECT_EQ(p.width, 64);
}

// A 2 x 2 GIF made by hand: red and blue in the palette, blue transparent, the pixels red, blue,
// blue, red coded with the smallest code size.
ByteBuilder small_gif() {
    // The palette flag 0x80 announces two entries, and the control block marks index 1 as
    // transparent. In the data, codes are read from the lowest bit up, at first three bits wide: 4
    // clears the table, then 0, 1, 1 are pixels. The table is then full for three bits, so the
    // last two codes have four: 0 is the final pixel and 5 ends the data.
    return ByteBuilder()
        .raw("GIF89a")
        .u16(2)
        .u16(2)
        .bytes({0x80, 0, 0})
        .bytes({0xFF, 0, 0, 0, 0, 0xFF})
        .bytes({0x21, 0xF9, 4, 1, 0, 0, 1, 0})
        .bytes({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0})
        .bytes({2, 3, 0x44, 0x02, 0x05, 0})
        .bytes({0x3B});
}

TEST(PictureCodecs, GifFirstFrameWithItsTransparentColour) {
    const ByteBuilder gif = small_gif();
    RgbaPicture p;
    std::string reason;
    ASSERT_TRUE(decode_gif(gif.data().data(), gif.size(), p, &reason)) << reason;
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 2);
    EXPECT_EQ(pixel(p, 0, 0), (std::vector<int>{255, 0, 0, 255}));
    // For transparent pixels only the alpha is checked; their colour is left open.
    EXPECT_EQ(pixel(p, 1, 0)[3], 0);
    EXPECT_EQ(pixel(p, 0, 1)[3], 0);
    EXPECT_EQ(pixel(p, 1, 1), (std::vector<int>{255, 0, 0, 255}));
    // Cut inside the frame's data, or no frame at all: refused, the picture left alone.
    const RgbaPicture before = p;
    // Dropping six bytes removes the whole data block with its length, the terminator and the
    // trailer, so the file stops right after the code size.
    EXPECT_FALSE(decode_gif(gif.data().data(), gif.size() - 6, p, &reason));
    const ByteBuilder empty = ByteBuilder().raw("GIF89a").u16(2).u16(2).bytes({0, 0, 0, 0x3B});
    EXPECT_FALSE(decode_gif(empty.data().data(), empty.size(), p, &reason));
    EXPECT_EQ(p, before);
}

TEST(PictureCodecs, PngRoundTripAndCutShort) {
    RgbaPicture picture;
    picture.width = 3;
    picture.height = 2;
    // The alpha values run from 0 through 128 to 255, and the fully transparent pixel still has
    // blue 255. Equality after the round trip therefore requires colours to be stored unchanged,
    // not multiplied by alpha.
    picture.pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    test::TempDir dir;
    ASSERT_TRUE(test::write_png(dir.file("p.png"), picture));
    std::FILE* file = std::fopen(dir.file("p.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> bytes(4096);
    // The buffer is far larger than a file of six pixels needs, and is cut to the number of bytes
    // actually read.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    RgbaPicture read;
    std::string reason;
    ASSERT_TRUE(decode_png(bytes.data(), bytes.size(), read, &reason)) << reason;
    EXPECT_EQ(read, picture);
    RgbaPicture untouched;
    // Half a file must be refused as a whole; no partly read rows may reach the caller's picture.
    EXPECT_FALSE(decode_png(bytes.data(), bytes.size() / 2, untouched, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(untouched.Empty());
}

} // namespace
} // namespace tv
