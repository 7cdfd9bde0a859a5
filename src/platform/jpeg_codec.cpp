#include "platform/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace tv {

namespace {

// The working memory the library may take beyond the picture itself. Only a progressive picture
// needs much: all its coefficients, 3 bytes a pixel with the usual halved colour and 6 without,
// so this takes progressive pictures up to about 90 million pixels.
constexpr long kMaxJpegWorkMemory = 512L << 20;

// The library reports a fatal error by calling error_exit, which must not return: it jumps
// back to the setjmp of the function that started the work. Those functions hold no object
// with a destructor, so the jump skips nothing that needed to run.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void fail_with_message(j_common_ptr info) {
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    // The library asks for a backing store only when the work memory would pass its bound.
    if (info->err->msg_code == JERR_NO_BACKING_STORE)
        std::snprintf(manager->message, sizeof(manager->message), "JPEG picture too large to decode");
    else
        (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

extern "C" void on_error_exit(j_common_ptr info) {
    fail_with_message(info);
}

// A warning means damaged data: a cut stream, a bad code, a missing end marker. The library would
// go on with made-up pixels; the picture is refused instead, at once. Two warnings are about the
// header's labels alone and change no pixel. Trace messages (levels 0 and up) are not wanted.
extern "C" void on_emit_message(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM)
        return;
    fail_with_message(info);
}

void init_errors(ErrorManager& manager) {
    jpeg_std_error(&manager.base);
    manager.base.error_exit = on_error_exit;
    manager.base.emit_message = on_emit_message;
    manager.message[0] = '\0';
}

// What the header says.
struct JpegHeader {
    int32_t width = 0;
    int32_t height = 0;
    // Huffman-coded data gives every block of the first component at least one bit.
    int64_t least_data_bytes = 0;
};

// Where decoded rows go: `rows` has room reserved for the whole picture and grows one row at a
// time, so that memory is only touched as the data really decodes; `cmyk_row` holds one row of
// four-ink pixels when the picture has them.
struct JpegTarget {
    std::vector<uint8_t>* rows = nullptr;
    uint8_t* cmyk_row = nullptr;
};

uint8_t times_over_255(int a, int b) {
    const int t = a * b + 128;
    return static_cast<uint8_t>(((t >> 8) + t) >> 8);
}

// Inks to light as the common readers do: each colour is what its ink leaves of the light the
// black leaves. Adobe's writers store the inks inverted.
void cmyk_row_to_rgba(const uint8_t* p_cmyk, uint8_t* p_rgba, JDIMENSION p_width, bool p_inverted) {
    for (JDIMENSION x = 0; x < p_width; ++x, p_cmyk += 4, p_rgba += 4) {
        int ink[4];
        for (int c = 0; c < 4; ++c)
            ink[c] = p_inverted ? 255 - p_cmyk[c] : p_cmyk[c];
        const int light = 255 - ink[3];
        for (int c = 0; c < 3; ++c)
            p_rgba[c] = static_cast<uint8_t>(light - times_over_255(ink[c], light));
        p_rgba[3] = 255;
    }
}

bool has_inks(J_COLOR_SPACE p_space) {
    return p_space == JCS_CMYK || p_space == JCS_YCCK;
}

// Reads the header only (p_target null) or the whole picture. Returns 0 on success, 1 when the
// library failed (its message in p_message), 2 when the picture is not the size the header gave.
int decode_core(const uint8_t* p_data, size_t p_size, JpegTarget* p_target, JpegHeader& p_header,
                bool& p_inks, char* p_message) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    init_errors(errors);
    info.err = &errors.base;
    if (setjmp(errors.jump)) {
        std::memcpy(p_message, errors.message, sizeof(errors.message));
        jpeg_destroy_decompress(&info);
        return 1;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkMemory;
    jpeg_mem_src(&info, p_data, static_cast<unsigned long>(p_size));
    jpeg_read_header(&info, TRUE);
    p_inks = has_inks(info.jpeg_color_space);
    if (p_target == nullptr) {
        p_header.width = static_cast<int32_t>(info.image_width);
        p_header.height = static_cast<int32_t>(info.image_height);
        const jpeg_component_info& first = info.comp_info[0];
        p_header.least_data_bytes =
            info.arith_code ? 0 : static_cast<int64_t>(first.width_in_blocks) * first.height_in_blocks / 8;
        jpeg_destroy_decompress(&info);
        return 0;
    }
    info.out_color_space = p_inks ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (static_cast<int32_t>(info.output_width) != p_header.width ||
        static_cast<int32_t>(info.output_height) != p_header.height) {
        jpeg_destroy_decompress(&info);
        return 2;
    }
    const size_t stride = static_cast<size_t>(p_header.width) * 4;
    std::vector<uint8_t>& rows = *p_target->rows;
    while (info.output_scanline < info.output_height) {
        // Within the reserved room: no allocation, nothing that could throw through the library.
        rows.resize(rows.size() + stride);
        uint8_t* rgba = rows.data() + rows.size() - stride;
        JSAMPROW row = p_inks ? p_target->cmyk_row : rgba;
        jpeg_read_scanlines(&info, &row, 1);
        if (p_inks)
            cmyk_row_to_rgba(p_target->cmyk_row, rgba, info.output_width, info.saw_Adobe_marker);
    }
    // Reads on to the end marker: a stream cut after the last row is refused as well.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

// Compresses RGBA rows; *p_out is a buffer of the library (freed with free) on success.
int encode_core(const uint8_t* p_pixels, int32_t p_width, int32_t p_height, int p_quality,
                unsigned char** p_out, unsigned long* p_outSize) {
    jpeg_compress_struct info;
    ErrorManager errors;
    init_errors(errors);
    info.err = &errors.base;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return 1;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, p_out, p_outSize);
    info.image_width = static_cast<JDIMENSION>(p_width);
    info.image_height = static_cast<JDIMENSION>(p_height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, p_quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(p_width) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(p_pixels) + static_cast<size_t>(info.next_scanline) * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

bool fail(std::string* p_error, const std::string& p_reason) {
    if (p_error)
        *p_error = p_reason;
    return false;
}

} // namespace

bool decode_jpeg(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string* p_error) {
    char message[JMSG_LENGTH_MAX] = "";
    JpegHeader header;
    bool inks = false;
    if (p_size == 0 || decode_core(p_data, p_size, nullptr, header, inks, message) != 0)
        return fail(p_error, message[0] ? message : "not a JPEG file");
    if (!picture_size_allowed(header.width, header.height))
        return fail(p_error, "JPEG picture size out of range");
    // A few hundred bytes claiming a huge picture are refused before anything is allocated.
    if (static_cast<int64_t>(p_size) < header.least_data_bytes)
        return fail(p_error, "JPEG data too short for its picture size");
    // Room for every row is reserved, not filled: rows are touched only as they decode.
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(header.width) * static_cast<size_t>(header.height) * 4);
    std::vector<uint8_t> cmyk_row(inks ? static_cast<size_t>(header.width) * 4 : 0);
    JpegTarget target{&pixels, cmyk_row.data()};
    if (decode_core(p_data, p_size, &target, header, inks, message) != 0)
        return fail(p_error, message[0] ? message : "JPEG picture could not be decoded");
    p_picture.width = header.width;
    p_picture.height = header.height;
    p_picture.pixels = std::move(pixels);
    return true;
}

std::vector<uint8_t> encode_jpeg(const RgbaPicture& p_picture, int p_quality) {
    if (p_picture.Empty())
        return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int status =
        encode_core(p_picture.pixels.data(), p_picture.width, p_picture.height, p_quality, &buffer, &size);
    std::vector<uint8_t> out;
    if (status == 0 && buffer != nullptr)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

} // namespace tv
