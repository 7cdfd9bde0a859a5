/*
 * Exercises the OpenGL drawing helpers in two ways. Most tests put a GlRecorder in place of the
 * real API through a ScopedGlApi, run one helper and compare the recorded calls, arguments and
 * enabled capabilities. The rendering tests install no recorder: one runs without a context and
 * expects failure, the other draws into an offscreen context and reads pixels back. Font lists tie
 * the helpers together, as the base from gl_build_font_lists is what gl_draw_text and
 * gl_delete_font_lists take.
 */
#include "platform/offscreen_context.h"
#include "scene/gl_recorder.h"
#include "scene/gl_utilities.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using test::GlRecorder;

TEST(GlUtilities, AntialiasingSwitchesAndHint) {
    GlRecorder on;
    {
        ScopedGlApi scope(on);
        gl_set_antialiasing(true, false, true);
    }
    // The second argument is the false one, and GL_LINE_SMOOTH is the capability that stays off.
    EXPECT_EQ(on.enabled, (std::set<GLenum>{GL_POLYGON_SMOOTH, GL_BLEND}));
    ASSERT_EQ(on.Count("glHint"), 1u);
    EXPECT_EQ(on.calls.back().args, (std::vector<double>{GL_LINE_SMOOTH_HINT, GL_NICEST}));

    GlRecorder off;
    off.enabled = {GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_BLEND, GL_LIGHTING};
    {
        ScopedGlApi scope(off);
        gl_set_antialiasing(false, true, true);
    }
    // A false first argument wins over the two true ones: smoothing and blending go off, while
    // GL_LIGHTING, set beforehand, must survive.
    EXPECT_EQ(off.enabled, (std::set<GLenum>{GL_LIGHTING}));
    EXPECT_EQ(off.calls.back().name, "glHint");
}

TEST(GlUtilities, AxisArrowsColoursAndArrowheads) {
    GlRecorder gl;
    {
        ScopedGlApi scope(gl);
        gl_draw_axis_arrows();
    }
    const auto colours = gl.Named("glColor4f");
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[1].args, (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(gl.Count("glMaterialfv"), 15u);
    const auto vertices = gl.Named("glVertex3f");
    // Five vertices per axis: two for the shaft and three for the head, which also explains the
    // six glBegin calls. Z comes last, so its vertices are 10 to 14 and its head starts at 12.
    ASSERT_EQ(vertices.size(), 15u);
    // The Z arrowhead: (0.1, 0, 0.9), (0, 0, 1), (-0.1, 0, 0.9).
    EXPECT_FLOAT_EQ(float(vertices[12].args[0]), 0.1f);
    EXPECT_FLOAT_EQ(float(vertices[12].args[2]), 0.9f);
    EXPECT_EQ(vertices[13].args, (std::vector<double>{0, 0, 1}));
    EXPECT_FLOAT_EQ(float(vertices[14].args[0]), -0.1f);
    EXPECT_EQ(gl.Count("glBegin"), 6u);
}

TEST(GlUtilities, DrawTextWithBaseZeroDrawsNothing) {
    GlRecorder gl;
    ScopedGlApi scope(gl);
    // Zero is what gl_build_font_lists returns on failure, so such a base must not produce even a
    // glPushAttrib.
    gl_draw_text("ABC", 0);
    gl_draw_text("ABC", -5);
    EXPECT_TRUE(gl.calls.empty());
}

TEST(GlUtilities, DrawTextCallsOneListPerCharacterInWindows1252) {
    GlRecorder gl;
    {
        ScopedGlApi scope(gl);
        // "é" is 0xE9 in Windows-1252, beyond the lists; the tab is below them.
        gl_draw_text("A\tz\xC3\xA9~", 100);
    }
    ASSERT_EQ(gl.calls.size(), 4u);
    EXPECT_EQ(gl.calls[0].name, "glPushAttrib");
    EXPECT_EQ(gl.calls[0].args[0], double(0x20B46));
    // The list base is 100 - 32 = 68, so a character code can serve directly as offset: 'A' (65)
    // calls list 133, the 34th from 100.
    EXPECT_EQ(gl.calls[1].args, (std::vector<double>{68}));
    EXPECT_EQ(gl.calls[2].args, (std::vector<double>{GL_UNSIGNED_BYTE, 'A', 'z', '~'}));
    EXPECT_EQ(gl.calls[3].name, "glPopAttrib");
}

TEST(GlUtilities, FontListsAreDeletedWhenNotReservedOrOnDelete) {
    GlRecorder gl;
    gl.next_list = 0;
    ScopedGlApi scope(gl);
    EXPECT_EQ(gl_build_font_lists(12), 0);
    EXPECT_EQ(gl.Count("glNewList"), 0u);
    gl_delete_font_lists(0);
    EXPECT_EQ(gl.Count("glDeleteLists"), 0u);
    gl_delete_font_lists(7);
    ASSERT_EQ(gl.Count("glDeleteLists"), 1u);
    // 96 lists cover the codes 32 to 127; the same count must be used for building and deleting.
    EXPECT_EQ(gl.calls.back().args, (std::vector<double>{7, 96}));
}

TEST(GlUtilities, FontListsHoldOneBitmapPerCode) {
    GlRecorder gl;
    gl.next_list = 500;
    ScopedGlApi scope(gl);
    EXPECT_EQ(gl_build_font_lists(14), 500);
    EXPECT_EQ(gl.Count("glBitmap"), 96u);
    // The last of 96 lists starting at 500 is 500 + 95 = 595.
    EXPECT_EQ(gl.Named("glNewList").back().args[0], 595.0);
    EXPECT_EQ(gl.Count("glDeleteLists"), 0u);
}

TEST(GlUtilitiesRendering, FontListsWithoutContextGiveZero) {
    EXPECT_EQ(gl_build_font_lists(16), 0);
}

TEST(GlUtilitiesRendering, TextMarksPixels) {
    OffscreenContext context(64, 32);
    const int32_t base = gl_build_font_lists(20);
    ASSERT_GT(base, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel of the 64 by 32 surface, so the raster position below is given in
    // pixels.
    glOrtho(0, 64, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The colour has to come before glRasterPos3f, because OpenGL latches the current colour into
    // the raster position and glBitmap draws with that one.
    glColor3f(1, 1, 1);
    glRasterPos3f(4, 6, 0);
    gl_draw_text("A", base);
    const RgbaPicture picture = context.ReadPixels();
    int lit = 0;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            lit += picture.At(x, y)[0] > 128 ? 1 : 0;
    EXPECT_GT(lit, 20);
    // The glyph stands on the raster position: nothing above the font height, nothing right of it.
    EXPECT_EQ(picture.At(40, 16)[0], 0);
    EXPECT_EQ(picture.At(10, 2)[0], 0);
    // Deleted while the context still lives, since the lists belong to it.
    gl_delete_font_lists(base);
    EXPECT_EQ(glIsList(static_cast<GLuint>(base)), GL_FALSE);
}

} // namespace
} // namespace tv
