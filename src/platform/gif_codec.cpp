#include "platform/gif_codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace tv {

namespace {

struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

extern "C" int read_from_memory(GifFileType* p_file, GifByteType* p_buffer, int p_count) {
    auto* source = static_cast<MemorySource*>(p_file->UserData);
    const size_t wanted = p_count > 0 ? static_cast<size_t>(p_count) : 0;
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
    const char* text = GifErrorString(p_code);
    return text != nullptr ? text : "damaged GIF picture";
}

} // namespace

bool is_gif(const uint8_t* p_data, size_t p_size) {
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
    MemorySource source{p_data, p_size, 0};
    int error = 0;
    GifHandle gif(DGifOpen(&source, read_from_memory, &error));
    if (!gif)
        return fail(error_text(error));
    if (!picture_size_allowed(gif->SWidth, gif->SHeight))
        return fail("GIF picture too large");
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
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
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
        const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
        if (colours == nullptr)
            return fail("GIF picture without colours");
        RgbaPicture picture;
        picture.width = gif->SWidth;
        picture.height = gif->SHeight;
        picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4,
                              0);
        std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
        // Interlaced frames come in four passes over the rows.
        static constexpr std::array<int, 4> kStart{0, 4, 2, 1};
        static constexpr std::array<int, 4> kStep{8, 8, 4, 2};
        const int passes = frame.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = frame.Interlace ? kStart[static_cast<size_t>(pass)] : 0;
            const int step = frame.Interlace ? kStep[static_cast<size_t>(pass)] : 1;
            for (int row = start; row < frame.Height; row += step) {
                if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
                    return fail(error_text(gif->Error));
                const int y = frame.Top + row;
                if (y < 0 || y >= picture.height)
                    continue;
                for (int column = 0; column < frame.Width; ++column) {
                    const int x = frame.Left + column;
                    const int index = line[static_cast<size_t>(column)];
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

} // namespace tv
