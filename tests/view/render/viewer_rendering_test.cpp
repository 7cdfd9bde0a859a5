// The viewer's frames drawn by llvmpipe in an offscreen context.
#include "view/render/view_scene.h"
#include "view/render/viewer_renderer.h"

#include "platform/offscreen_context.h"
#include "scene/gl_utilities.h"
#include "support/picture_compare.h"
#include "support/source_paths.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tv {
namespace {

const TCouleurVisu kFond{0.2f, 0.3f, 0.5f};

// The background colour 0.2, 0.3, 0.5 times 255 is 51, 76.5 and 127.5, rounded to 51, 77 and 128.
// The margin of 2 absorbs rounding in the driver; alpha is not looked at.
bool is_background(const uint8_t* p_pixel) {
    return std::abs(p_pixel[0] - 51) <= 2 && std::abs(p_pixel[1] - 77) <= 2 &&
           std::abs(p_pixel[2] - 128) <= 2;
}

// The test is a plain function pointer, so a lambda passed here must not capture anything.
int32_t count_pixels(const RgbaPicture& p_picture, bool (*p_test)(const uint8_t*)) {
    int32_t n = 0;
    for (int32_t y = 0; y < p_picture.height; ++y)
        for (int32_t x = 0; x < p_picture.width; ++x)
            n += p_test(p_picture.At(x, y)) ? 1 : 0;
    return n;
}

// One frame as the widget draws it: the control's set-up, the viewer's init, clear, repaint.
// The state a frame leaves behind (lights sent, colour material off) is what the next one starts
// from: p_frames > 1 gives the steady picture a window shows.
RgbaPicture render(OffscreenContext& p_context, ViewerRenderer& p_viewer, bool p_free = true,
                   int p_frames = 1) {
    GlControlSettings settings;
    settings.lightOn = true;
    // Lighting is switched on in both places, in the control's settings and in the viewer, before
    // the set-up and the init use it.
    p_viewer.SetLightOn(true);
    gl_control_setup(settings, p_context.GetWidth(), p_context.GetHeight());
    p_viewer.InitGL();
    for (int i = 0; i < p_frames; ++i) {
        gl_control_clear();
        p_viewer.Paint(p_context.GetWidth(), p_context.GetHeight());
    }
    glFlush();
    // The pixels are read before the viewer releases its OpenGL objects. With p_free false the
    // release is left to a later call, so that textures survive for another frame.
    RgbaPicture picture = p_context.ReadPixels();
    if (p_free)
        p_viewer.FreeGL();
    return picture;
}

TEST(ViewerRendering, ReferenceSceneMatchesThePicture) {
    OffscreenContext context(320, 240);
    ViewerRenderer viewer;
    test::fill_reference_scene(viewer);
    EXPECT_TRUE(test::matches_reference(render(context, viewer, true, 2),
                                        std::string(TV_VIEW_TEST_DATA) + "/viewer_scene.png", "viewer_scene",
                                        8));
}

TEST(ViewerRendering, SemiDrawKeepsOnlyLines) {
    OffscreenContext context(160, 120);
    ViewerRenderer viewer;
    viewer.GetScene().ajouter_element(test::box_mesh({-1, -1, 0}, {1, 1, 2}, {200, 120, 40}));
    viewer.SetTriedreVisible(false);
    viewer.SetLumiereVisible(false);
    viewer.SetDessinFilaire(false);
    viewer.SetDessinNormales(false);
    const RgbaPicture full = render(context, viewer);
    EXPECT_FALSE(is_background(full.At(80, 60)));
    viewer.SetSemiDraw(true);
    const RgbaPicture semi = render(context, viewer);
    // Edges and normals are off, so with the facets dropped as well nothing may remain: all 19200
    // pixels must be background.
    EXPECT_EQ(count_pixels(semi, is_background), 160 * 120);
    viewer.SetDessinFilaire(true);
    const RgbaPicture edges = render(context, viewer);
    // Whatever is not background now is an edge, since the frame before, with the edges off, was
    // empty.
    const int32_t edgePixels = 160 * 120 - count_pixels(edges, is_background);
    EXPECT_GT(edgePixels, 100);
    EXPECT_LT(edgePixels, 160 * 120 - count_pixels(full, is_background) / 2);
}

TEST(ViewerRendering, ShadowFallsOnTheGroundBesideTheCube) {
    OffscreenContext context(160, 120);
    ViewerRenderer viewer;
    // The shadow light comes from +y: the ground is the plane y = 0, the cube above it.
    viewer.GetScene().ajouter_element(test::box_mesh({-6, -0.2f, -6}, {6, 0, 6}, {230, 230, 230}));
    viewer.GetScene().ajouter_element(test::box_mesh({-1, 1, -1}, {1, 3, 1}, {200, 60, 60}));
    viewer.SetTriedreVisible(false);
    viewer.SetLumiereVisible(false);
    viewer.SetDessinFilaire(false);
    // Seen from above with -z as the up direction, +x runs to the right of the picture. The small
    // z offset keeps the eye from standing exactly over the target.
    viewer.GetPositionOeil().Setxyz({0, 14, 0.01f});
    viewer.GetPositionVisee().Setxyz({0, 0, 0});
    viewer.GetPositionHaut().Setxyz({0, 0, -1});
    // Along (1, 1, 0) a point at height y falls on the ground at x - y. The cube spans x from -1
    // to 1 and y from 1 to 3, so its shadow reaches from -1 - 3 = -4 to 1 - 1 = 0, and the part
    // left of the cube is visible from above.
    viewer.SetVecteurShadows({1, 1, 0});
    const RgbaPicture lit = render(context, viewer);
    viewer.SetDrawShadows(true);
    const RgbaPicture shadowed = render(context, viewer);
    // The shadow is cast towards -x, on the ground away from the cube's own footprint.
    int32_t darker = 0;
    // A pixel counts as shadowed when its red drops by more than 20. The sum is done in int, so
    // adding 20 to a byte cannot wrap.
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            darker += shadowed.At(x, y)[0] + 20 < lit.At(x, y)[0] ? 1 : 0;
    EXPECT_GT(darker, 100);
    // Pixels far from the cube are the same in both frames.
    EXPECT_NEAR(shadowed.At(150, 5)[0], lit.At(150, 5)[0], 3);
}

TEST(ViewerRendering, BackgroundCropFillsAndWholePictureLeavesBands) {
    OffscreenContext context(320, 160);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const std::vector<uint8_t> red(64 * 64 * 4, 0);
    std::vector<uint8_t> pixels = red;
    // Four bytes per pixel: red and alpha are set to 255, green and blue stay 0, which gives an
    // opaque red.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 3] = 255;
    }
    // The default minifying filter expects mipmaps. Only level 0 is loaded below, so without this
    // line the texture would be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ViewerRenderer viewer;
    viewer.SetTriedreVisible(false);
    viewer.SetLumiereVisible(false);
    // Picture 64 x 48 (ro 0.75) in a 64 x 64 texture, view 320 x 160 (rc 0.5).
    viewer.GetListTextures().ajouter(id, 64, 64, 64, 48, true);
    viewer.SetindiceTextureFond(0);
    // The viewer is not released here, because its release gives up the textures and the second
    // frame needs the same one.
    const RgbaPicture cropped = render(context, viewer, false);
    auto red_at = [](const RgbaPicture& p, int32_t x, int32_t y) {
        return p.At(x, y)[0] > 240 && p.At(x, y)[1] < 10 && p.At(x, y)[2] < 10;
    };
    EXPECT_TRUE(red_at(cropped, 0, 0));
    EXPECT_TRUE(red_at(cropped, 319, 159));
    // Once the old entry is removed, the new one takes index 0, where the background index still
    // points.
    viewer.GetListTextures().supprimer(0);
    viewer.GetListTextures().ajouter(id, 64, 64, 64, 48, false);
    // The half width is now 32 * 0.75 / 0.5 = 48 texels for a picture of 32. It covers two thirds
    // of the 320 pixels, about x = 53 to 267, so columns 2 and 317 lie in the bands.
    const RgbaPicture whole = render(context, viewer);
    EXPECT_TRUE(red_at(whole, 160, 80));
    EXPECT_TRUE(is_background(whole.At(2, 80)));
    EXPECT_TRUE(is_background(whole.At(317, 80)));
    // The free step lets the textures go with the context.
    EXPECT_EQ(viewer.GetListTextures().get_Element(0).idTexture, 0u);
}

TEST(ViewerRendering, StippledSelectionRectangle) {
    OffscreenContext context(160, 120);
    ViewerRenderer viewer;
    viewer.SetTriedreVisible(false);
    viewer.SetLumiereVisible(false);
    viewer.SetSelectionRectangle(20, 30, 140, 90, true);
    const RgbaPicture picture = render(context, viewer);
    int32_t white = 0, black = 0;
    // The edge is at y = 30; one row on either side is searched too, as the rasterised line may
    // land a row off. Both colours of the dashes must appear in that strip.
    for (int32_t x = 20; x <= 140; ++x)
        for (int32_t y = 29; y <= 31; ++y) {
            const uint8_t* p = picture.At(x, y);
            white += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
            black += p[0] < 30 && p[1] < 30 && p[2] < 30 ? 1 : 0;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 20);
    EXPECT_TRUE(is_background(picture.At(5, 5)));
    // Inside: the background lightened by white at alpha 0.2.
    const uint8_t* inside = picture.At(80, 60);
    // Blending gives 51 + 0.2 * (255 - 51), about 92 in red, well over the limit of 71.
    EXPECT_GT(inside[0], 51 + 20);
}

TEST(ViewerRendering, NodeNumbersInRed) {
    OffscreenContext context(160, 120);
    ViewerRenderer viewer;
    viewer.GetScene().ajouter_element(test::box_mesh({-1, -1, 0}, {1, 1, 2}, {40, 40, 40}));
    viewer.SetTriedreVisible(false);
    viewer.SetLumiereVisible(false);
    auto pure_red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; };
    // The box is grey and the axes and light markers are hidden, so a frame without numbers holds
    // no pure red. The red counted below can then only come from the numbers.
    EXPECT_EQ(count_pixels(render(context, viewer), pure_red), 0);
    viewer.SetDessinIndiceNoeuds(true);
    EXPECT_GT(count_pixels(render(context, viewer), pure_red), 20);
}

} // namespace
} // namespace tv
