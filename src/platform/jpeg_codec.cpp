#include "platform/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace tv {

namespace {

// The library reports a fatal error by calling error_exit, which must not return: it jumps
// back to the setjmp of the function that started the work. Those functions hold no object
// with a destructor, so the jump skips nothing that needed to run.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void on_error_exit(j_common_ptr info) {
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings of damaged data would go to standard error; the caller decides what to tell.
extern "C" void on_output_message(j_common_ptr) {}

void init_errors(ErrorManager& manager) {
    jpeg_std_error(&manager.base);
    manager.base.error_exit = on_error_exit;
    manager.base.output_message = on_output_message;
    manager.message[0] = '\0';
}

// Reads the header only (p_pixels null) or the whole picture into p_pixels, which holds
// width * height * 4 bytes. Returns 0 on success.
int decode_core(const uint8_t* p_data, size_t p_size, uint8_t* p_pixels, int32_t* p_width, int32_t* p_height,
                char* p_message) {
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
    jpeg_mem_src(&info, p_data, static_cast<unsigned long>(p_size));
    jpeg_read_header(&info, TRUE);
    if (p_pixels == nullptr) {
        *p_width = static_cast<int32_t>(info.image_width);
        *p_height = static_cast<int32_t>(info.image_height);
        jpeg_destroy_decompress(&info);
        return 0;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (static_cast<int32_t>(info.output_width) != *p_width ||
        static_cast<int32_t>(info.output_height) != *p_height) {
        jpeg_destroy_decompress(&info);
        return 2;
    }
    const size_t stride = static_cast<size_t>(*p_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = p_pixels + static_cast<size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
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

} // namespace

bool decode_jpeg(const uint8_t* p_data, size_t p_size, RgbaPicture& p_picture, std::string* p_error) {
    char message[JMSG_LENGTH_MAX] = "";
    int32_t width = 0;
    int32_t height = 0;
    if (p_size == 0 || decode_core(p_data, p_size, nullptr, &width, &height, message) != 0) {
        if (p_error)
            *p_error = message[0] ? message : "not a JPEG file";
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        if (p_error)
            *p_error = "JPEG picture size out of range";
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (decode_core(p_data, p_size, pixels.data(), &width, &height, message) != 0) {
        if (p_error)
            *p_error = message[0] ? message : "JPEG picture could not be decoded";
        return false;
    }
    p_picture.width = width;
    p_picture.height = height;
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
