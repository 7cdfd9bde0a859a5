/*
 * Sets smoothing state, draws the axis symbol, and turns a font file into bitmap display lists
 * that text is later drawn with. A font is built in one chain: a contiguous block of lists is
 * reserved, the face is opened and sized, and FreeType renders each character code into the list
 * at its offset in the block. The number of the first list is the only link between building,
 * drawing and deleting, so the caller has to keep it and pass it back.
 */
#include "scene/gl_utilities.h"

#include "platform/codecs.h"
#include "platform/fonts.h"
#include "platform/freetype_handles.h"
#include "scene/gl_api.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tv {

void gl_set_antialiasing(bool p_on, bool p_lines, bool p_polygons) {
    GlApi& gl = gl_api();
    if (p_on) {
        // Switching on only adds: a smoothing mode enabled by an earlier call stays on when its
        // flag is now false. The blend function is left as the caller set it.
        if (p_lines)
            gl.Enable(GL_LINE_SMOOTH);
        if (p_polygons)
            gl.Enable(GL_POLYGON_SMOOTH);
        gl.Enable(GL_BLEND);
    } else {
        gl.Disable(GL_LINE_SMOOTH);
        gl.Disable(GL_POLYGON_SMOOTH);
        gl.Disable(GL_BLEND);
    }
    gl.Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
}

namespace {

struct AxisArrow {
    std::array<GLfloat, 4> colour;
    std::array<GLfloat, 3> tip;
    std::array<std::array<GLfloat, 3>, 3> head;
};

// Each head is an open strip from one barb over the tip to the other, the barbs lying 0.1 back and
// 0.1 to either side.
constexpr std::array<AxisArrow, 3> kAxisArrows{{
    {{1, 0, 0, 1}, {1, 0, 0}, {{{0.9f, 0.1f, 0}, {1, 0, 0}, {0.9f, -0.1f, 0}}}},
    {{0, 1, 0, 1}, {0, 1, 0}, {{{0, 0.9f, 0.1f}, {0, 1, 0}, {0, 0.9f, -0.1f}}}},
    {{0, 0, 1, 1}, {0, 0, 1}, {{{0.1f, 0, 0.9f}, {0, 0, 1}, {-0.1f, 0, 0.9f}}}},
}};

constexpr GLfloat kShininess = 128;

} // namespace

void gl_draw_axis_arrows() {
    GlApi& gl = gl_api();
    for (const AxisArrow& arrow : kAxisArrows) {
        const GLfloat* c = arrow.colour.data();
        // The colour serves drawing without lighting, the materials drawing with it; emission
        // keeps an axis coloured where no light reaches. These settings remain in force after the
        // call.
        gl.Color4f(c[0], c[1], c[2], 1);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &kShininess);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
        gl.Begin(GL_LINE_STRIP);
        gl.Vertex3f(0, 0, 0);
        gl.Vertex3f(arrow.tip[0], arrow.tip[1], arrow.tip[2]);
        gl.End();
        gl.Begin(GL_LINE_STRIP);
        for (const auto& p : arrow.head)
            gl.Vertex3f(p[0], p[1], p[2]);
        gl.End();
    }
}

namespace {

// Compiles one glyph as a bitmap that moves the raster position by its advance. False when the
// glyph cannot be rendered as a one-bit bitmap.
bool compile_glyph(GlApi& p_gl, FT_Face p_face, uint8_t p_code, GLuint p_list) {
    const char32_t code_point = cp1252_to_unicode(p_code);
    if (FT_Load_Char(p_face, code_point, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return false;
    const FT_GlyphSlot slot = p_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank glyph such as the space has no rows, so its pixel mode is not tested; it still gets
    // a list, for its advance.
    if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return false;
    // OpenGL bitmaps run from the bottom row up, rows packed to whole bytes.
    const size_t row_bytes = (bitmap.width + 7) / 8;
    // The extra byte keeps the vector from being empty, so data() has storage to point at when
    // there are no rows.
    std::vector<GLubyte> rows(row_bytes * bitmap.rows + 1, 0);
    for (unsigned int r = 0; r < bitmap.rows; ++r) {
        // The pitch may include padding, so the source steps by pitch while the copy is packed.
        // With width 10 and 3 rows, row_bytes is 2 and source row 0 lands at offset 4.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
        std::copy_n(source, row_bytes,
                    rows.begin() + static_cast<ptrdiff_t>((bitmap.rows - 1 - r) * row_bytes));
    }
    // Opened only after the checks above, so a failed glyph leaves no list open. OpenGL copies the
    // bitmap while compiling, so rows may be freed on return.
    p_gl.NewList(p_list, GL_COMPILE);
    // The origin counts from the lower left corner: 12 rows with bitmap_top 9 give 3, putting
    // three rows below the baseline. The advance is in 1/64 pixel, so 640 moves 10 pixels.
    p_gl.Bitmap(static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.rows),
                static_cast<GLfloat>(-slot->bitmap_left),
                static_cast<GLfloat>(static_cast<int>(bitmap.rows) - slot->bitmap_top),
                static_cast<GLfloat>(slot->advance.x) / 64.0f, 0, rows.data());
    p_gl.EndList();
    return true;
}

bool compile_font(GlApi& p_gl, int32_t p_height, GLuint p_base) {
    const std::string file = font_file_for("Arial");
    if (file.empty() || p_height <= 0)
        return false;
    const FtFont font = open_font_file(file);
    if (!font.face)
        return false;
    FT_Face raw_face = font.face.get();
    if (FT_Set_Pixel_Sizes(raw_face, 0, static_cast<FT_UInt>(p_height)) != 0)
        return false;
    GLint alignment = 4;
    p_gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The rows are packed to single bytes; an alignment of 4 would make OpenGL expect padding
    // between them. It matters while compiling, not when the lists are called.
    p_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool ok = true;
    for (int32_t i = 0; i < kFontListCount && ok; ++i)
        ok = compile_glyph(p_gl, raw_face, static_cast<uint8_t>(kFontFirstCode + i),
                           p_base + static_cast<GLuint>(i));
    // Reached after a failed glyph too, so the caller's alignment is restored either way.
    p_gl.PixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return ok;
}

} // namespace

int32_t gl_build_font_lists(int32_t p_height) {
    GlApi& gl = gl_api();
    const GLuint base = gl.GenLists(kFontListCount);
    if (base == 0)
        return 0;
    if (!compile_font(gl, p_height, base)) {
        gl.DeleteLists(base, kFontListCount);
        return 0;
    }
    return static_cast<int32_t>(base);
}

void gl_delete_font_lists(int32_t p_base) {
    if (p_base > 0)
        gl_api().DeleteLists(static_cast<GLuint>(p_base), kFontListCount);
}

namespace {

// List, viewport, accumulation buffer, depth buffer, lighting, line and point attributes.
constexpr GLbitfield kTextAttributes = 0x20B46;

} // namespace

void gl_draw_text(std::string_view p_text, int32_t p_base) {
    if (p_base <= 0)
        return;
    std::string bytes = utf8_to_cp1252(p_text);
    // Codes without a list would call lists that belong to someone else.
    std::erase_if(bytes, [](char c) {
        const auto code = static_cast<uint8_t>(c);
        return code < kFontFirstCode || code >= kFontFirstCode + kFontListCount;
    });
    GlApi& gl = gl_api();
    // The mask covers the list base but not the raster position, which therefore stays behind the
    // last glyph drawn.
    gl.PushAttrib(kTextAttributes);
    // CallLists adds each byte to this base. With p_base 100 the list base is 68, and "A" (65)
    // calls list 133, the 34th of the block.
    gl.ListBase(static_cast<GLuint>(p_base - kFontFirstCode));
    gl.CallLists(static_cast<GLsizei>(bytes.size()), GL_UNSIGNED_BYTE, bytes.data());
    gl.PopAttrib();
}

} // namespace tv
