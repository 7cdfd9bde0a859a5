/*
 * Turns GIF bytes into an RGBA picture and back, using giflib with in-memory callbacks in place of
 * files. Decoding checks the signature, opens a handle over a read cursor, then walks the records
 * in stream order, remembering the transparent index until the first image arrives, and returns
 * once that image is painted. Encoding gathers the non-background colours, reduces them to a
 * palette, and writes screen, control block, image and rows in that order. In both directions
 * giflib reaches its memory through UserData, so that memory has to outlive the handle.
 */
#include "platform/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tv {

namespace {

struct MemorySource {
    const uint8_t* data;
    size_t size;
    // Never exceeds size, which keeps the subtraction in read_from_memory from wrapping.
    size_t position;
};

extern "C" int read_from_memory(GifFileType* p_file, GifByteType* p_buffer, int p_count) {
    auto* source = static_cast<MemorySource*>(p_file->UserData);
    const size_t wanted = p_count > 0 ? static_cast<size_t>(p_count) : 0;
    // Near the end this gives fewer bytes than asked: with size 10 and position 8, a request for 5
    // copies 2. The short count is how giflib learns that the data ran out.
    const size_t count = std::min(wanted, source->size - source->position);
    std::memcpy(p_buffer, source->data + source->position, count);
    source->position += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* p_file) const {
        int error = 0;
        DGifCloseFile(p_file, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::string error_text(int p_code) {
    // giflib returns null for codes it has no text for, and building a std::string from null is
    // undefined, hence the fallback.
    const char* text = GifErrorString(p_code);
    return text != nullptr ? text : "damaged GIF picture";
}

} // namespace

bool is_gif(const uint8_t* p_data, size_t p_size) {
    // The length test comes first so that memcmp never reads past a shorter buffer.
    return p_size >= 6 && (std::memcmp(p_data, "GIF87a", 6) == 0 || std::memcmp(p_data, "GIF89a", 6) == 0);
}

bool decode_gif(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string* p_error) {
    auto fail = [&](const std::string& p_reason) {
        if (p_error)
            *p_error = p_reason;
        return false;
    };
    if (!is_gif(p_data, p_size))
        return fail("not a GIF picture");
    // Declared before the handle, so it is destroyed after it; giflib holds its address for the
    // whole decode.
    MemorySource source{p_data, p_size, 0};
    int error = 0;
    GifHandle gif(DGifOpen(&source, read_from_memory, &error));
    if (!gif)
        return fail(error_text(error));
    // The screen size comes from the file and is tested before any pixels are allocated: 65535 by
    // 65535 at 4 bytes each would ask for about 17 GB.
    if (!picture_size_allowed(gif->SWidth, gif->SHeight))
        return fail("GIF picture too large");
    // The starting value is negative, so it matches no palette index and every colour stays opaque
    // unless a control block names one.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return fail(error_text(gif->Error));
        if (record == TERMINATE_RECORD_TYPE)
            return fail("GIF picture without a frame");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return fail(error_text(gif->Error));
            // block[0] is the sub-block's length and the payload starts at block + 1. If several
            // control blocks precede the image, the last one that parses wins.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            // All sub-blocks must be consumed up to the null that marks the end; otherwise the
            // next DGifGetRecordType would take extension data for a record type.
            while (block != nullptr)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return fail(error_text(gif->Error));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            return fail(error_text(gif->Error));
        const GifImageDesc& frame = gif->Image;
        if (!picture_size_allowed(frame.Width, frame.Height))
            return fail("GIF frame too large");
        // A frame's own palette takes precedence over the screen's.
        const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
        if (colours == nullptr)
            return fail("GIF picture without colours");
        // Built in a local and moved out only after the last row, so a failure midway discards it.
        RgbaPicture picture;
        picture.width = gif->SWidth;
        picture.height = gif->SHeight;
        // Zero fill makes every pixel transparent at first; the loop below only writes the visible
        // ones.
        picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4,
                              0);
        std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
        // Interlaced frames come in four passes over the rows.
        static constexpr std::array<int, 4> kStart{0, 4, 2, 1};
        static constexpr std::array<int, 4> kStep{8, 8, 4, 2};
        // For an interlaced frame of 10 rows the passes visit 0, 8, then 4, then 2, 6, then 1, 3,
        // 5, 7, 9. A pass whose start lies beyond the height reads nothing.
        const int passes = frame.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = frame.Interlace ? kStart[static_cast<size_t>(pass)] : 0;
            const int step = frame.Interlace ? kStep[static_cast<size_t>(pass)] : 1;
            for (int row = start; row < frame.Height; row += step) {
                // The row is decoded even when it falls outside the canvas, because rows are
                // stored one after another and skipping one would shift all that follow.
                if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
                    return fail(error_text(gif->Error));
                const int y = frame.Top + row;
                if (y < 0 || y >= picture.height)
                    continue;
                for (int column = 0; column < frame.Width; ++column) {
                    const int x = frame.Left + column;
                    const int index = line[static_cast<size_t>(column)];
                    // The ColorCount test also guards the lookup below: an index beyond the
                    // palette leaves its pixel transparent instead of reading outside Colors.
                    if (x < 0 || x >= picture.width || index == transparent || index >= colours->ColorCount)
                        continue;
                    const GifColorType& c = colours->Colors[index];
                    uint8_t* pixel = picture.At(x, y);
                    pixel[0] = c.Red;
                    pixel[1] = c.Green;
                    pixel[2] = c.Blue;
                    pixel[3] = 255;
                }
            }
        }
        p_picture = std::move(picture);
        return true;
    }
}

namespace {

extern "C" int write_to_memory(GifFileType* p_file, const GifByteType* p_buffer, int p_count) {
    auto* target = static_cast<std::vector<uint8_t>*>(p_file->UserData);
    if (p_count > 0)
        target->insert(target->end(), p_buffer, p_buffer + p_count);
    // giflib compares this with the count it asked for and treats a difference as a write failure.
    return p_count;
}

// Runs only when an exception leaves the encoder early; the normal path releases the handle and
// closes it itself to see the result.
struct GifWriterCloser {
    void operator()(GifFileType* p_file) const {
        int error = 0;
        EGifCloseFile(p_file, &error);
    }
};

struct ColorMapFree {
    void operator()(ColorMapObject* p_map) const { GifFreeMapObject(p_map); }
};

// The colours of the content pixels, at most 255, by giflib's median cut.
std::vector<GifColorType> content_palette(const std::vector<GifByteType>& p_red,
                                          const std::vector<GifByteType>& p_green,
                                          const std::vector<GifByteType>& p_blue) {
    // Happens when every pixel is background or the picture is empty; there is nothing to
    // quantise.
    if (p_red.empty())
        return {};
    // Passed in as the limit and handed back as the number of colours found. It is 255 rather than
    // 256 because index 0 is reserved for the background.
    int count = 255;
    std::vector<GifByteType> indexes(p_red.size());
    std::vector<GifColorType> palette(256);
    std::vector<GifByteType> red = p_red;
    std::vector<GifByteType> green = p_green;
    std::vector<GifByteType> blue = p_blue;
    // The pixels are passed as one long row, since their positions do not matter for choosing
    // colours. The indexes it fills are not used; nearest_index does the mapping.
    if (GifQuantizeBuffer(static_cast<unsigned>(p_red.size()), 1, &count, red.data(), green.data(),
                          blue.data(), indexes.data(), palette.data()) == GIF_ERROR)
        throw std::runtime_error("The picture's colours could not be reduced for a GIF picture.");
    palette.resize(static_cast<size_t>(std::clamp(count, 1, 255)));
    return palette;
}

uint8_t nearest_index(const std::vector<GifColorType>& p_palette, const uint8_t* p_pixel) {
    int best = 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry always
    // replaces it. On a tie the earlier entry stays.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < p_palette.size(); ++i) {
        const int dr = int(p_palette[i].Red) - int(p_pixel[0]);
        const int dg = int(p_palette[i].Green) - int(p_pixel[1]);
        const int db = int(p_palette[i].Blue) - int(p_pixel[2]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    // Shifted by one past the background entry. With black and (255, 0, 0) in the palette, a pixel
    // (200, 0, 0) has distances 40000 and 3025, so position 1 wins and 2 is returned; 255 entries
    // give at most 255, which still fits the byte.
    return static_cast<uint8_t>(best + 1);
}

} // namespace

std::vector<uint8_t> encode_gif_transparent_background(const RgbaPicture& p_picture, uint8_t p_r, uint8_t p_g,
                                                       uint8_t p_b) {
    // An empty picture still yields a valid file, of at least one transparent pixel.
    const int32_t width = std::max(p_picture.width, 1);
    const int32_t height = std::max(p_picture.height, 1);
    auto is_background = [&](const uint8_t* p_pixel) {
        return p_pixel[0] == p_r && p_pixel[1] == p_g && p_pixel[2] == p_b;
    };
    std::vector<GifByteType> red;
    std::vector<GifByteType> green;
    std::vector<GifByteType> blue;
    for (int32_t y = 0; y < p_picture.height; ++y)
        for (int32_t x = 0; x < p_picture.width; ++x)
            if (const uint8_t* pixel = p_picture.At(x, y); !is_background(pixel)) {
                // The three vectors grow together, so one position in each describes the same
                // pixel.
                red.push_back(pixel[0]);
                green.push_back(pixel[1]);
                blue.push_back(pixel[2]);
            }
    const std::vector<GifColorType> palette = content_palette(red, green, blue);

    std::unique_ptr<ColorMapObject, ColorMapFree> map(GifMakeMapObject(256, nullptr));
    if (!map)
        throw std::runtime_error("No memory for a GIF palette.");
    for (int i = 0; i < 256; ++i)
        map->Colors[i] = GifColorType{0, 0, 0};
    map->Colors[0] = GifColorType{p_r, p_g, p_b};
    // The offset must agree with the one nearest_index adds, or pixels would take their
    // neighbour's colour.
    for (size_t i = 0; i < palette.size(); ++i)
        map->Colors[i + 1] = palette[i];

    // Declared before the handle because closing it, even while an exception unwinds, still writes
    // here.
    std::vector<uint8_t> bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifWriterCloser> gif(EGifOpen(&bytes, write_to_memory, &error));
    if (!gif)
        throw std::runtime_error("A GIF picture could not be started: " + error_text(error));
    // Has to precede the screen descriptor, which writes the signature.
    EGifSetGifVersion(gif.get(), true);
    auto check = [&](int p_result) {
        if (p_result == GIF_ERROR)
            throw std::runtime_error("The GIF picture could not be written: " + error_text(gif->Error));
    };
    check(EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()));
    // Graphic control extension: transparency on, no delay, transparent index 0.
    const GifByteType control[4]{0x01, 0, 0, 0};
    check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, control));
    // Follows the control block, which applies to the next image. The null palette makes the frame
    // use the screen's.
    check(EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr));
    std::vector<GifByteType> row(static_cast<size_t>(width), 0);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // False only where an empty dimension was raised to 1; those pixels take index 0
            // without touching the picture.
            const bool inside = x < p_picture.width && y < p_picture.height;
            const uint8_t* pixel = inside ? p_picture.At(x, y) : nullptr;
            row[static_cast<size_t>(x)] =
                pixel == nullptr || is_background(pixel) ? 0 : nearest_index(palette, pixel);
        }
        check(EGifPutLine(gif.get(), row.data(), width));
    }
    // Closing writes the trailer and frees the handle, so ownership is given up first to keep the
    // deleter from closing it again. The bytes are complete only after this call.
    GifFileType* file = gif.release();
    if (EGifCloseFile(file, &error) == GIF_ERROR)
        throw std::runtime_error("The GIF picture could not be finished: " + error_text(error));
    return bytes;
}

} // namespace tv
