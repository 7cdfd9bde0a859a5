/*
 * Writes and reads RGBA pictures through libpng, compares two of them and turns the outcome into a
 * GoogleTest result. matches_reference drives the comparison: it loads the reference, checks the
 * sizes, has compare_pictures mark the disagreeing pixels and holds their number against
 * disagreeing_pixels_allowed. The size check has to come first, because the comparison indexes
 * both pictures with one width and height. begin_lit_ortho_picture stands apart: it sets
 * fixed-function OpenGL state in the current context, before a scene is drawn.
 */
#include "support/picture_compare.h"

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace tv::test {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(FILE* p_file) const { std::fclose(p_file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The pointers refer into p_pixels, which must outlive them and not be resized. Rows are packed
// without padding: at a width of 200, row 2 starts at byte 1600.
std::vector<png_bytep> row_pointers(const RgbaPicture& p_picture, std::vector<uint8_t>& p_pixels) {
    std::vector<png_bytep> rows(static_cast<size_t>(p_picture.height));
    for (size_t r = 0; r < rows.size(); ++r)
        rows[r] = p_pixels.data() + r * static_cast<size_t>(p_picture.width) * 4;
    return rows;
}

} // namespace

bool write_png(const std::string& p_path, const RgbaPicture& p_picture) {
    File file(std::fopen(p_path.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info stands for either creation failing; the destroy call accepts a png that is
    // itself null.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng takes non-const row pointers, hence the copy. Both vectors are built before setjmp,
    // so that a jump back to it skips no destructor.
    std::vector<uint8_t> pixels = p_picture.pixels;
    std::vector<png_bytep> rows = row_pointers(p_picture, pixels);
    // An error in a libpng call below jumps back here, and setjmp then returns non-zero. Returning
    // from this branch releases the file and the vectors as usual.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(p_picture.width),
                 static_cast<png_uint_32>(p_picture.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::optional<RgbaPicture> read_png(const std::string& p_path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, p_path.c_str()))
        return std::nullopt;
    // The begin call has filled in the size and the file's own format. Asking for RGBA here makes
    // the finishing call convert to four 8-bit channels, and it must precede PNG_IMAGE_SIZE, which
    // depends on the format.
    image.format = PNG_FORMAT_RGBA;
    RgbaPicture picture;
    picture.width = static_cast<int32_t>(image.width);
    picture.height = static_cast<int32_t>(image.height);
    picture.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, the layout row_pointers expects when writing.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

int64_t disagreeing_pixels_allowed(int64_t p_pixels) {
    return std::max<int64_t>(8, p_pixels / 4000);
}

PictureDifference compare_pictures(const RgbaPicture& p_picture, const RgbaPicture& p_reference,
                                   int32_t p_tolerance) {
    const int32_t w = p_picture.width;
    const int32_t h = p_picture.height;
    // The smallest, over the pixels of p_other at most one away, of the largest channel difference
    // with the pixel of p_one at (x, y).
    const auto nearest = [w, h](const RgbaPicture& p_one, const RgbaPicture& p_other, int32_t x, int32_t y) {
        const uint8_t* mine = p_one.At(x, y);
        // One more than the largest difference of 8-bit channels, so the first neighbour looked at
        // replaces it.
        int32_t best = 256;
        // The window is clipped at the borders: a corner pixel is compared with 4 pixels, an inner
        // one with 9, in pictures at least two pixels each way.
        for (int32_t oy = std::max(0, y - 1); oy <= std::min(h - 1, y + 1); ++oy)
            for (int32_t ox = std::max(0, x - 1); ox <= std::min(w - 1, x + 1); ++ox) {
                const uint8_t* theirs = p_other.At(ox, oy);
                int32_t worst = 0;
                for (size_t c = 0; c < 4; ++c)
                    worst = std::max(worst, std::abs(mine[c] - theirs[c]));
                best = std::min(best, worst);
            }
        return best;
    };
    PictureDifference result;
    result.marks.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // For a white line one pixel wide on black, present only in p_picture, the first call
            // gives 255 on the line, but the second gives 0 because black lies beside it. The
            // larger value keeps the disagreement whichever picture has the line.
            const int32_t worst =
                std::max(nearest(p_picture, p_reference, x, y), nearest(p_reference, p_picture, x, y));
            // A difference equal to the tolerance still agrees.
            if (worst > p_tolerance) {
                result.marks[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = 1;
                ++result.pixels;
                result.largest = std::max(result.largest, worst);
            }
        }
    return result;
}

testing::AssertionResult matches_reference(const RgbaPicture& p_picture, const std::string& p_reference_path,
                                           const std::string& p_name, int32_t p_tolerance) {
    const char* output = std::getenv("TV_TEST_OUTPUT");
    const std::string folder = output != nullptr ? output : ".";
    const std::string picture_path = folder + "/" + p_name + ".png";
    const std::optional<RgbaPicture> reference = read_png(p_reference_path);
    if (!reference) {
        write_png(picture_path, p_picture);
        return testing::AssertionFailure()
               << "no reference picture " << p_reference_path << "; picture written to " << picture_path;
    }
    if (reference->width != p_picture.width || reference->height != p_picture.height) {
        write_png(picture_path, p_picture);
        return testing::AssertionFailure() << "picture is " << p_picture.width << "x" << p_picture.height
                                           << ", reference " << reference->width << "x" << reference->height;
    }
    const PictureDifference difference = compare_pictures(p_picture, *reference, p_tolerance);
    // Widening the first factor makes the multiplication run in 64 bits.
    const int64_t allowed = disagreeing_pixels_allowed(int64_t{p_picture.width} * p_picture.height);
    if (difference.pixels <= allowed)
        return testing::AssertionSuccess();
    // Marked on a copy, so that the plain picture is written unchanged beside it.
    RgbaPicture shown = p_picture;
    // marks holds one byte per pixel and pixels four, in the same row order, so mark i belongs to
    // the bytes from i * 4.
    for (size_t i = 0; i < difference.marks.size(); ++i) {
        uint8_t* pixel = shown.pixels.data() + i * 4;
        if (difference.marks[i] != 0) {
            pixel[0] = 255;
            pixel[1] = pixel[2] = 0;
        } else {
            // Dimming keeps the shapes recognisable under the red: a channel of 200 becomes 50.
            for (size_t c = 0; c < 3; ++c)
                pixel[c] = static_cast<uint8_t>(pixel[c] / 4);
        }
        pixel[3] = 255;
    }
    write_png(picture_path, p_picture);
    write_png(folder + "/" + p_name + "-diff.png", shown);
    return testing::AssertionFailure()
           << difference.pixels << " pixels (" << allowed << " allowed) differ by more than " << p_tolerance
           << " from every pixel around them in the other picture (largest difference " << difference.largest
           << "); picture written to " << picture_path;
}

void begin_lit_ortho_picture(double p_left, double p_right, double p_bottom, double p_top, double p_near,
                             double p_far) {
    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(p_left, p_right, p_bottom, p_top, p_near, p_far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glFrontFace(GL_CW);
    glEnable(GL_LIGHT0);
    const GLfloat light[4] = {0.3f, 0.5f, 1, 0};
    // OpenGL transforms the position by the modelview matrix current at this call. With the
    // identity loaded above, the light stays fixed to the view whatever the caller loads later;
    // the fourth component 0 makes it directional.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
}

} // namespace tv::test
