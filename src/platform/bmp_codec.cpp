/*
 * Converts between BMP file bytes and RGBA pixels held in memory, with nothing kept from one call
 * to the next. Decoding settles header, size, compression and depth first, then masks or palette,
 * then checks that the pixel rows fit, and only after that reads pixels; each later step relies on
 * the checks before it. The picture is built in a local object and moved to the caller at the end.
 * Encoding chooses one of two headers by looking at the alpha bytes, and what it writes follows
 * the layout that decoding expects.
 */
#include "platform/bmp_codec.h"

#include <array>
#include <bit>

namespace tv {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kV4HeaderSize = 108;
// The colour space tag "sRGB" of the larger headers.
constexpr uint32_t kLcsSrgb = 0x73524742;

// Assembled from single bytes, so neither the alignment of p nor the byte order of the machine
// matters. The caller has to check the length first.
uint16_t u16_at(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t u32_at(const uint8_t* p) {
    // The casts come before the shifts because a byte of 0x80 or more, shifted by 24 as a signed
    // int, would reach the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void put_u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One channel of a bit-field pixel: where its bits are and how to widen them to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    // The largest value the field can hold once shifted down: mask 0x7C00 gives shift 10 and max
    // 31.
    uint32_t max = 0;

    // An empty mask leaves max at zero, so Value has to return before its division.
    explicit Channel(uint32_t p_mask) : mask(p_mask) {
        if (mask == 0)
            return;
        shift = std::countr_zero(mask);
        max = mask >> shift;
    }
    uint8_t Value(uint32_t pixel) const {
        if (mask == 0)
            return 0;
        // Widened as the common readers do, rounding down: the five-bit 3 gives 24, where
        // rounding to the nearest would give 25.
        const uint64_t v = (pixel & mask) >> shift;
        // The product needs 64 bits, since a wide mask would overflow 32. As v never exceeds max,
        // the result stays within 0 to 255.
        return static_cast<uint8_t>(v * 255 / max);
    }
};

// Returns false in every case, so that a caller can set the reason and leave in one statement.
bool fail(std::string* p_error, const char* reason) {
    if (p_error)
        *p_error = reason;
    return false;
}

} // namespace

bool decode_bmp(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string* p_error) {
    // 26 bytes are the file header and the smallest info header, which covers the fixed reads
    // below for a core file. The length is tested before the two letters are read.
    if (p_size < kFileHeaderSize + 12 || p_data[0] != 'B' || p_data[1] != 'M')
        return fail(p_error, "not a BMP file");
    const uint32_t pixel_offset = u32_at(p_data + 10);
    const uint8_t* info = p_data + kFileHeaderSize;
    const uint32_t info_size = u32_at(info);
    const bool core = info_size == 12;
    // Sizes 13 to 39 are refused, and a larger header must lie wholly inside the file, so its
    // fields can be read without further checks. The subtraction cannot wrap after the length test
    // above.
    if (!core && (info_size < kInfoHeaderSize || info_size > p_size - kFileHeaderSize))
        return fail(p_error, "unknown BMP header");

    // 64 bits wide, so that the most negative 32-bit height can still be negated below.
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 0;
    uint32_t compression = kBiRgb;
    uint32_t colours_used = 0;
    if (core) {
        width = u16_at(info + 4);
        // Read as signed, unlike the width: 0xFFFE means -2, two rows stored from the top.
        height = static_cast<int16_t>(u16_at(info + 6));
        bits = u16_at(info + 10);
    } else {
        width = static_cast<int32_t>(u32_at(info + 4));
        height = static_cast<int32_t>(u32_at(info + 8));
        bits = u16_at(info + 14);
        compression = u32_at(info + 16);
        colours_used = u32_at(info + 32);
    }
    // The sign is noted before it is dropped, because the size check and all later arithmetic need
    // a positive height.
    const bool top_down = height < 0;
    if (top_down)
        height = -height;
    if (!picture_size_allowed(width, height))
        return fail(p_error, "BMP picture size out of range");
    if (compression != kBiRgb && compression != kBiBitfields && compression != kBiAlphaBitfields)
        return fail(p_error, "compressed BMP pixel data is not read");
    // The palette branch below depends on this list: 1, 2, 4 and 8 divide a byte evenly, so an
    // index never straddles two bytes.
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail(p_error, "unsupported BMP pixel depth");

    // Bit-field masks sit inside the larger headers, or just after the 40-byte one.
    size_t after_header = kFileHeaderSize + info_size;
    uint32_t masks[4] = {0, 0, 0, 0};
    const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
    if (bitfields) {
        if (bits != 16 && bits != 32)
            return fail(p_error, "bit-field masks need 16 or 32 bits per pixel");
        const int count = compression == kBiAlphaBitfields ? 4 : 3;
        // The first mask is 40 bytes into the info header in both layouts: right behind a 40-byte
        // header, or inside a larger one. Only the length check differs between them.
        const uint8_t* at = info + kInfoHeaderSize;
        if (info_size == kInfoHeaderSize) {
            if (after_header + 4 * static_cast<size_t>(count) > p_size)
                return fail(p_error, "BMP file cut short");
            after_header += 4 * static_cast<size_t>(count);
        } else if (info_size < kInfoHeaderSize + 4 * static_cast<size_t>(count)) {
            // Three masks need a header of at least 52 bytes, four need 56.
            return fail(p_error, "unknown BMP header");
        }
        for (int i = 0; i < count; ++i)
            masks[i] = u32_at(at + 4 * i);
        // A header this large has room for an alpha mask even when the compression value promises
        // three. encode_bmp relies on this: it writes kBiBitfields with the 108-byte header.
        if (info_size >= 56)
            masks[3] = u32_at(info + 52);
    } else if (bits == 16) {
        // Without masks, 16 bits hold five each of red, green and blue. The top bit is ignored and
        // the alpha mask stays zero, which makes the pixels opaque.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }

    std::array<std::array<uint8_t, 4>, 256> palette{};
    if (bits <= 8) {
        // Core files store three bytes per colour, the others four, of which the last is not used.
        const size_t entry = core ? 3 : 4;
        // Zero stands for a full palette: 16 entries at 4 bits. The count is capped at 256, the
        // size of the array, before it enters the length check.
        size_t count = colours_used == 0 ? (size_t{1} << bits) : colours_used;
        if (count > 256)
            count = 256;
        if (after_header + count * entry > p_size)
            return fail(p_error, "BMP file cut short");
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = p_data + after_header + i * entry;
            palette[i] = {e[2], e[1], e[0], 255};
        }
        // An index past the stored entries is possible in a short palette; it shows as opaque
        // black instead of the transparent zero the array starts with.
        for (size_t i = count; i < palette.size(); ++i)
            palette[i] = {0, 0, 0, 255};
    }

    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, giving 3 words
    // or 12 bytes for 9 bytes of colour.
    const size_t stride = ((w * bits + 31) / 32) * 4;
    // The offset is compared first so that the subtraction cannot wrap. The last row must have its
    // padding too.
    if (pixel_offset > p_size || stride * h > p_size - pixel_offset)
        return fail(p_error, "BMP file cut short");

    const Channel red(masks[0]);
    const Channel green(masks[1]);
    const Channel blue(masks[2]);
    const Channel alpha(masks[3]);
    RgbaPicture picture;
    picture.width = static_cast<int32_t>(width);
    picture.height = static_cast<int32_t>(height);
    // Filled with 255 because the 24-bit branch writes only three bytes per pixel and leaves alpha
    // as it is here.
    picture.pixels.assign(w * h * 4, 255);
    // A 32-bit picture without an alpha mask may still carry alpha in its fourth byte; one whose
    // fourth bytes are all zero is opaque (the common writers leave them zero).
    bool plain32_alpha = false;
    if (bits == 32 && !bitfields)
        for (size_t y = 0; y < h && !plain32_alpha; ++y)
            for (size_t x = 0; x < w; ++x)
                if (p_data[pixel_offset + y * stride + x * 4 + 3] != 0) {
                    plain32_alpha = true;
                    break;
                }
    for (size_t row = 0; row < h; ++row) {
        const uint8_t* src = p_data + pixel_offset + row * stride;
        // Rows are read in file order and placed by y: with 3 rows stored from the bottom, row 0
        // lands on y 2.
        const size_t y = top_down ? row : h - 1 - row;
        uint8_t* dst = picture.pixels.data() + y * w * 4;
        for (size_t x = 0; x < w; ++x, dst += 4) {
            if (bits <= 8) {
                const size_t bit = x * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits and x 3, bit is 12: byte
                // 1, shifted by 8 - 4 - 4 = 0, which is the low half.
                const unsigned index = (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                std::copy(palette[index].begin(), palette[index].end(), dst);
            } else if (bits == 24) {
                const uint8_t* p = src + x * 3;
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
            } else if (bits == 32 && !bitfields) {
                const uint8_t* p = src + x * 4;
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                dst[3] = plain32_alpha ? p[3] : 255;
            } else {
                const uint32_t pixel = bits == 16 ? u16_at(src + x * 2) : u32_at(src + x * 4);
                dst[0] = red.Value(pixel);
                dst[1] = green.Value(pixel);
                dst[2] = blue.Value(pixel);
                // A missing alpha mask has to be caught here, since Value would return 0 and make
                // the pixel transparent.
                dst[3] = masks[3] != 0 ? alpha.Value(pixel) : 255;
            }
        }
    }
    p_picture = std::move(picture);
    return true;
}

std::vector<uint8_t> encode_bmp(const RgbaPicture& p_picture) {
    const bool empty = p_picture.Empty();
    const uint32_t w = empty ? 0 : static_cast<uint32_t>(p_picture.width);
    const uint32_t h = empty ? 0 : static_cast<uint32_t>(p_picture.height);
    const uint32_t data_size = w * h * 4;
    // An opaque picture keeps the plain header every reader knows. Any other says that its fourth
    // bytes are alpha, through the masks of the larger header: without them a picture transparent
    // all over would read back as opaque black, here and in other programs.
    bool opaque = true;
    // Looks at every fourth byte and stops at the first that is not 255. With no pixels the
    // picture counts as opaque and gets the short header.
    for (size_t i = 3; i < p_picture.pixels.size() && opaque; i += 4)
        opaque = p_picture.pixels[i] == 255;
    const size_t info_size = opaque ? kInfoHeaderSize : kV4HeaderSize;
    // 54 or 122 bytes. An opaque 2 x 2 picture has 16 bytes of pixels and makes a file of 70.
    const uint32_t offset = static_cast<uint32_t>(kFileHeaderSize + info_size);
    std::vector<uint8_t> out;
    out.reserve(offset + data_size);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, offset + data_size);
    put_u32(out, 0);
    put_u32(out, offset);
    put_u32(out, static_cast<uint32_t>(info_size));
    put_u32(out, w);
    // A positive height announces rows from the bottom, which the loop at the end must match.
    put_u32(out, h);
    put_u16(out, 1);
    put_u16(out, 32);
    put_u32(out, opaque ? kBiRgb : kBiBitfields);
    put_u32(out, data_size);
    put_u32(out, 2835); // 72 dots per inch
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    if (!opaque) {
        // Red, green, blue and alpha masks of the bytes written below, then the sRGB colour space,
        // whose end points and gamma values are left at zero.
        for (const uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
            put_u32(out, mask);
        put_u32(out, kLcsSrgb);
        // The length counts from the start of the file. 74 bytes are written by now, so 48 zeros
        // complete the header and the pixels begin at the offset given above.
        out.resize(kFileHeaderSize + info_size, 0);
    }
    // Pixels of four bytes keep each row a multiple of four, so no padding is written.
    for (uint32_t row = 0; row < h; ++row) {
        const int32_t y = static_cast<int32_t>(h - 1 - row);
        for (int32_t x = 0; x < static_cast<int32_t>(w); ++x) {
            const uint8_t* p = p_picture.At(x, y);
            // Blue, green, red, alpha: read as a little-endian number, red falls under 0x00FF0000
            // and alpha under 0xFF000000, as the masks say.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            out.push_back(p[3]);
        }
    }
    return out;
}

} // namespace tv
