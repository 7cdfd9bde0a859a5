// Pictures going into the viewer as textures, and frames coming out of it.
#include "view/render/viewer_renderer.h"

#include "foundation/picture_blob.h"
#include "platform/number_text.h"
#include "platform/picture_error.h"
#include "platform/stream.h"
#include "scene/gl_api.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace tv {

namespace {

// The gradient below divides by this side less one, so it must stay at least 2.
constexpr int32_t kGradientSide = 64;

// Turns a colour share from 0 to 1 into a byte. The clamp comes before the narrowing cast, so a
// value out of range stops at the nearest end instead of wrapping: 1.2 gives 306 and becomes 255.
uint8_t channel_byte(double p_value) {
    return static_cast<uint8_t>(std::clamp<int64_t>(Round(p_value * 255), 0, 255));
}

// Reads the picture of the stream's remaining bytes, else of the file, by its content.
RgbaPicture read_picture(const std::string& p_filename, TStream* p_stream) {
    std::vector<uint8_t> bytes;
    std::string name = p_filename;
    // A stream wins over the file name, and reading starts at its current position. The name then
    // only serves the error messages.
    if (p_stream != nullptr) {
        bytes = p_stream->ReadBytes(p_stream->Remaining());
        if (name.empty())
            name = "of the stream";
    } else {
        std::error_code error;
        // The size is asked for before the bytes are read, so an oversized file is refused without
        // being loaded. The error is tested first because the returned size means nothing after a
        // failure.
        const auto size = std::filesystem::file_size(p_filename, error);
        if (error || static_cast<int64_t>(size) > kMaxPictureFileSize)
            throw EInvalidGraphic::Unreadable(name, error ? error.message() : "file too large");
        bytes = read_file_bytes(p_filename);
    }
    RgbaPicture picture;
    std::string reason;
    if (!decode_picture_file(bytes.data(), bytes.size(), picture, reason))
        throw EInvalidGraphic::Unreadable(name, reason);
    return picture;
}

// Swaps pixels in place, which is why x stops at half the width: going further would swap them
// back. With an odd width the middle column stays, so a width of 5 swaps columns 0 with 4 and 1
// with 3.
void mirror_left_right(RgbaPicture& p_picture) {
    for (int32_t y = 0; y < p_picture.height; ++y)
        for (int32_t x = 0; x < p_picture.width / 2; ++x)
            std::swap_ranges(p_picture.At(x, y), p_picture.At(x, y) + 4,
                             p_picture.At(p_picture.width - 1 - x, y));
}

// Draws p_source into the rectangle [p_left, p_right) x [p_top, p_bottom) of p_target (clipped to
// it): each target pixel takes the average of the source pixels under it, at least the nearest one.
void draw_scaled(const RgbaPicture& p_source, RgbaPicture& p_target, int32_t p_left, int32_t p_top,
                 int32_t p_right, int32_t p_bottom) {
    // The scale comes from the unclipped rectangle, so a part outside the target is cut off and
    // does not squeeze the rest.
    const int32_t dw = p_right - p_left, dh = p_bottom - p_top;
    if (dw <= 0 || dh <= 0 || p_source.Empty())
        return;
    const double sx = double(p_source.width) / dw, sy = double(p_source.height) / dh;
    // Gives the half-open range of source pixels under one target pixel. At a scale of 2.5, index
    // 0 covers [0, 3) and index 1 covers [2, 5), so neighbours may share a pixel. When enlarging
    // at 0.25, index 5 covers just [1, 2).
    auto span = [](int32_t p_index, double p_scale, int32_t p_limit) {
        const auto first = std::clamp(static_cast<int32_t>(std::floor(p_index * p_scale)), 0, p_limit - 1);
        // The lower bound of first + 1 keeps the range from being empty, so the count used as a
        // divisor below is at least 1.
        const auto last =
            std::clamp(static_cast<int32_t>(std::ceil((p_index + 1) * p_scale)), first + 1, p_limit);
        return std::pair<int32_t, int32_t>(first, last);
    };
    for (int32_t ty = std::max(p_top, 0); ty < std::min(p_bottom, p_target.height); ++ty) {
        const auto [y0, y1] = span(ty - p_top, sy, p_source.height);
        for (int32_t tx = std::max(p_left, 0); tx < std::min(p_right, p_target.width); ++tx) {
            const auto [x0, x1] = span(tx - p_left, sx, p_source.width);
            std::array<uint64_t, 4> sum{};
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                    for (size_t c = 0; c < 4; ++c)
                        sum[c] += p_source.At(x, y)[c];
            const auto count = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            uint8_t* pixel = p_target.At(tx, ty);
            // Adding half the count rounds to the nearest value instead of down: a sum of 7 over 2
            // pixels gives 4.
            for (size_t c = 0; c < 4; ++c)
                pixel[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
}

} // namespace

// Returns a copy, so changing the result does not alter the list.
t_textureInfo t_liste_textureInfo::get_Element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    return f_items[static_cast<size_t>(p_indice)];
}

// Returns the index of the new entry, which is valid until an earlier entry, or this one, is
// removed.
int32_t t_liste_textureInfo::ajouter(GLuint p_idTexture, int32_t p_width, int32_t p_height,
                                     int32_t p_originalWidth, int32_t p_originalHeight, bool p_crop) {
    f_items.push_back({p_idTexture, p_width, p_height, p_originalWidth, p_originalHeight, p_crop});
    return GetCount() - 1;
}

// Entries behind the removed one move down by one, so an index kept for any of them must be
// adjusted by its holder.
void t_liste_textureInfo::supprimer(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    f_items.erase(f_items.begin() + p_indice);
}

void t_liste_textureInfo::vider() {
    while (!f_items.empty())
        f_items.pop_back();
}

// Clears the name but keeps the entry in its place, so the indices of the other entries stay
// valid. The callers that delete textures skip a name of 0.
void t_liste_textureInfo::OublierTexture(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    f_items[static_cast<size_t>(p_indice)].idTexture = 0;
}

// Gives the smallest power of two not below the value, and 1 for zero or negative input. For 300
// the logarithm is about 8.23, rounds to 8, is raised to 9 and gives 512; 256 stays 256.
int32_t texture_side_power_of_two(int32_t p_value) {
    if (p_value <= 1)
        return 1;
    const double e = std::log2(static_cast<double>(p_value));
    int64_t k = Round(e);
    if (static_cast<double>(k) < e)
        ++k;
    // 30 is the highest shift whose result still fits a signed 32-bit integer.
    return int32_t{1} << std::min<int64_t>(k, 30);
}

void ViewerRenderer::DropBackgroundTexture() {
    if (f_indiceTextureFond < 0 || f_indiceTextureFond >= f_ListTextures.GetCount())
        return;
    // The name has to be read here, before the entry forgets it.
    const GLuint id = f_ListTextures.get_Element(f_indiceTextureFond).idTexture;
    if (id != 0)
        gl_api().DeleteTextures(1, &id);
    // The entry stays in the list; without its name it can never delete a texture that OpenGL
    // has given again to someone else.
    f_ListTextures.OublierTexture(f_indiceTextureFond);
    f_indiceTextureFond = -1;
}

// Needs a current OpenGL context and width * height * 4 bytes, with the bottom row first. The new
// texture stays bound on return.
GLuint ViewerRenderer::UploadTexture(const std::vector<uint8_t>& p_rgba, int32_t p_width, int32_t p_height) {
    GlApi& gl = gl_api();
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // At four bytes a pixel, each row is a multiple of 4 bytes long, so it meets OpenGL's default
    // unpack alignment without padding.
    gl.Build2DMipmaps(GL_TEXTURE_2D, GL_RGBA, p_width, p_height, GL_RGBA, GL_UNSIGNED_BYTE, p_rgba.data());
    return id;
}

TPoint ViewerRenderer::LoadTextureFromBitmapAndReturnBitmap32(const std::string& p_filename,
                                                              TStream* p_stream, bool p_fond, bool p_crop,
                                                              bool p_FlipVertAxis, int32_t& p_idTexture,
                                                              t_vect2& p_offset, TPoint& p_BitmapSize,
                                                              RgbaPicture& p_Bitmap32Ok,
                                                              bool p_LoadOpenGLTexture) {
    // A missing file is reported through the id -1 and the result {1, -1}, leaving the bitmap
    // untouched, whereas a file that exists but cannot be read or decoded throws.
    if (p_stream == nullptr) {
        std::error_code error;
        if (p_filename.empty() || !std::filesystem::exists(p_filename, error)) {
            p_idTexture = -1;
            p_offset = {0, 0};
            p_BitmapSize = {0, 0};
            return {1, -1};
        }
    }
    // This may throw, and it runs before any output is written or the old background is dropped,
    // so a bad picture leaves both as they were.
    RgbaPicture picture = read_picture(p_filename, p_stream);
    if (p_FlipVertAxis)
        mirror_left_right(picture);
    const int32_t w = picture.width, h = picture.height;
    int32_t tw = texture_side_power_of_two(w), th = texture_side_power_of_two(h);
    // OpenGL is asked for its limit only when a texture will be made; without that, this method
    // makes no OpenGL call of its own.
    if (p_LoadOpenGLTexture) {
        GLint maxSide = 0;
        gl_api().GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
        if (maxSide > 0) {
            tw = std::min(tw, static_cast<int32_t>(maxSide));
            th = std::min(th, static_cast<int32_t>(maxSide));
        }
    }
    p_Bitmap32Ok.width = tw;
    p_Bitmap32Ok.height = th;
    p_Bitmap32Ok.pixels.assign(static_cast<size_t>(tw) * static_cast<size_t>(th) * 4, 0);

    // Fit the picture into the texture, keeping its proportions; the margins are fractions.
    const double rs = double(h) / w, rt = double(th) / tw;
    int32_t left = 0, top = 0, right = tw, bottom = th;
    t_vect2 offset{0, 0};
    // A texture relatively taller than the picture gets margins above and below, otherwise left
    // and right. A 300 x 100 picture goes into 512 x 128: 0.25 is not above 0.333, so it is drawn
    // 384 wide from 64 to 448, and the offset is 64 / 512 = 0.125.
    if (rt > rs) {
        top = static_cast<int32_t>(Round(th / 2.0 - tw * rs / 2));
        bottom = static_cast<int32_t>(Round(th / 2.0 + tw * rs / 2));
        offset = {0, static_cast<float>(th / 2.0 - std::abs(bottom - top) / 2.0)};
    } else {
        left = static_cast<int32_t>(Round(tw / 2.0 - (th / rs) / 2));
        right = static_cast<int32_t>(Round(tw / 2.0 + (th / rs) / 2));
        offset = {static_cast<float>(tw / 2.0 - std::abs(right - left) / 2.0), 0};
    }
    p_offset = {static_cast<float>(offset[0] / static_cast<float>(tw)),
                static_cast<float>(offset[1] / static_cast<float>(th))};

    // The margins take the background colour with alpha 0.
    const std::array<uint8_t, 4> fill{channel_byte(f_CouleurFond.R), channel_byte(f_CouleurFond.G),
                                      channel_byte(f_CouleurFond.B), 0};
    for (size_t i = 0; i < p_Bitmap32Ok.pixels.size(); i += 4)
        std::copy(fill.begin(), fill.end(), p_Bitmap32Ok.pixels.begin() + static_cast<ptrdiff_t>(i));
    draw_scaled(picture, p_Bitmap32Ok, left, top, right, bottom);
    // A one-pixel frame of the fill colour, so that clamping at the edges shows no picture colour.
    for (int32_t x = 0; x < tw; ++x) {
        // This has to follow the drawing, as it overwrites the outermost pixels even where the
        // picture reaches the edge.
        std::copy(fill.begin(), fill.end(), p_Bitmap32Ok.At(x, 0));
        std::copy(fill.begin(), fill.end(), p_Bitmap32Ok.At(x, th - 1));
    }
    for (int32_t y = 0; y < th; ++y) {
        std::copy(fill.begin(), fill.end(), p_Bitmap32Ok.At(0, y));
        std::copy(fill.begin(), fill.end(), p_Bitmap32Ok.At(tw - 1, y));
    }

    GLuint id = 0;
    if (p_LoadOpenGLTexture) {
        // OpenGL takes the bottom row first, so the rows are reversed into a separate buffer and
        // the caller's bitmap keeps its top row first.
        std::vector<uint8_t> rgba(p_Bitmap32Ok.pixels.size());
        const size_t row = static_cast<size_t>(tw) * 4;
        for (int32_t k = 0; k < th; ++k)
            std::copy_n(p_Bitmap32Ok.At(0, th - 1 - k), row, rgba.begin() + static_cast<ptrdiff_t>(k * row));
        // The old background keeps its list entry, so adding the new one shifts no index.
        if (p_fond)
            DropBackgroundTexture();
        id = UploadTexture(rgba, tw, th);
        const int32_t index = f_ListTextures.ajouter(id, tw, th, w, h, p_crop);
        if (p_fond)
            f_indiceTextureFond = index;
        Invalidate();
    }
    // The id is 0 when no texture was asked for, which differs from the -1 of a missing file.
    p_idTexture = static_cast<int32_t>(id);
    p_BitmapSize = {w, h};
    // With cropping the caller gets the size of the texture, margins included, otherwise that of
    // the picture.
    return p_crop ? TPoint{tw, th} : TPoint{w, h};
}

// Always uploads; the bitmap built on the way is discarded.
TPoint ViewerRenderer::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                                             bool p_crop, bool p_FlipVertAxis, int32_t& p_idTexture,
                                             t_vect2& p_offset, TPoint& p_BitmapSize) {
    RgbaPicture texture;
    return LoadTextureFromBitmapAndReturnBitmap32(p_filename, p_stream, p_fond, p_crop, p_FlipVertAxis,
                                                  p_idTexture, p_offset, p_BitmapSize, texture, true);
}

TPoint ViewerRenderer::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                                             bool p_crop, bool p_FlipVertAxis, int32_t& p_idTexture) {
    t_vect2 offset{};
    TPoint size;
    return LoadTextureFromBitmap(p_filename, p_stream, p_fond, p_crop, p_FlipVertAxis, p_idTexture, offset,
                                 size);
}

TPoint ViewerRenderer::LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond,
                                             bool p_crop, bool p_FlipVertAxis) {
    int32_t id = 0;
    return LoadTextureFromBitmap(p_filename, p_stream, p_fond, p_crop, p_FlipVertAxis, id);
}

void ViewerRenderer::LoadTextureDegrade() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kGradientSide) * kGradientSide * 4);
    const std::array<double, 3> fond{f_CouleurFond.R, f_CouleurFond.G, f_CouleurFond.B};
    const std::array<double, 3> degrade{f_CouleurFondDegrade.R, f_CouleurFondDegrade.G,
                                        f_CouleurFondDegrade.B};
    for (int32_t i = 0; i < kGradientSide; ++i)
        for (int32_t x = 0; x < kGradientSide; ++x) {
            // Row 0, the bottom one in OpenGL, has the f_CouleurFondDegrade colour and the last
            // row has f_CouleurFond. Dividing by 63 makes both ends exact: going from 0 to 1, row
            // 21 gives 21 / 63 * 255 = 85.
            uint8_t* pixel =
                rgba.data() + (static_cast<size_t>(i) * kGradientSide + static_cast<size_t>(x)) * 4;
            for (size_t c = 0; c < 3; ++c)
                pixel[c] = channel_byte((fond[c] - degrade[c]) * i / (kGradientSide - 1) + degrade[c]);
            pixel[3] = 255;
        }
    DropBackgroundTexture();
    const GLuint id = UploadTexture(rgba, kGradientSide, kGradientSide);
    f_indiceTextureFond =
        f_ListTextures.ajouter(id, kGradientSide, kGradientSide, kGradientSide, kGradientSide, true);
    Invalidate();
}

// Unlike DropBackgroundTexture, this also erases the list entry, so the entries behind it move
// down by one.
void ViewerRenderer::RemoveTextureFond() {
    if (f_indiceTextureFond < 0 || f_indiceTextureFond >= f_ListTextures.GetCount())
        return;
    const GLuint id = f_ListTextures.get_Element(f_indiceTextureFond).idTexture;
    if (id != 0)
        gl_api().DeleteTextures(1, &id);
    f_ListTextures.supprimer(f_indiceTextureFond);
    f_indiceTextureFond = -1;
    Invalidate();
}

void ViewerRenderer::RenderToBMP(RgbaPicture& BMP) {
    GLint viewport[4]{0, 0, 0, 0};
    gl_api().GetIntegerv(GL_VIEWPORT, viewport);
    // The corner is 0, 0 because the portion is counted from the viewport's own origin, which is
    // added when reading.
    RenderPortionToBMP(BMP, 0, 0, viewport[2], viewport[3]);
}

// Reads back what has already been drawn and draws nothing itself. The corner is counted from the
// lower left of the viewport, and the picture may come out smaller than asked, so callers should
// use its own width and height.
void ViewerRenderer::RenderPortionToBMP(RgbaPicture& BMP, int32_t p_x, int32_t p_y, int32_t p_width,
                                        int32_t p_height) {
    GlApi& gl = gl_api();
    GLint viewport[4]{0, 0, 0, 0};
    gl.GetIntegerv(GL_VIEWPORT, viewport);
    const int32_t vw = viewport[2], vh = viewport[3];
    // Moves the block inside the view before shrinking it. In a view 800 wide, a block of 200 at
    // 700 moves to 600, while one of 1000 becomes 0 with size 800.
    auto place = [](int32_t& p_corner, int32_t& p_size, int32_t p_limit) {
        if (p_corner < 0)
            p_corner = 0;
        if (p_corner + p_size > p_limit)
            p_corner = p_limit - p_size;
        // A block larger than the view is read as the whole view.
        if (p_corner < 0) {
            p_corner = 0;
            p_size = p_limit;
        }
        p_size = std::max(p_size, 0);
    };
    place(p_x, p_width, vw);
    place(p_y, p_height, vh);
    gl.Finish();
    // These settings make OpenGL write the rows without gaps, as the index arithmetic below
    // expects. They stay in force afterwards.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.PixelStorei(GL_PACK_SKIP_ROWS, 0);
    gl.PixelStorei(GL_PACK_SKIP_PIXELS, 0);
    std::vector<uint8_t> bgra(static_cast<size_t>(p_width) * static_cast<size_t>(p_height) * 4);
    if (!bgra.empty())
        gl.ReadPixels(p_x + viewport[0], p_y + viewport[1], p_width, p_height, GL_BGRA, GL_UNSIGNED_BYTE,
                      bgra.data());
    BMP.width = p_width;
    BMP.height = p_height;
    BMP.pixels.resize(bgra.size());
    // OpenGL gives the bottom row first; the picture keeps its rows from the top.
    for (int32_t y = 0; y < p_height; ++y)
        for (int32_t x = 0; x < p_width; ++x) {
            // With a height of 3, picture row 0 comes from row 2 of the buffer.
            const uint8_t* source =
                bgra.data() + (static_cast<size_t>(p_height - 1 - y) * static_cast<size_t>(p_width) + x) * 4;
            uint8_t* target = BMP.At(x, y);
            // The buffer holds blue, green, red, alpha, so red and blue change places.
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = source[3];
        }
}

} // namespace tv
