/*
 * Draws a boat into an offscreen picture and offers the steps that trim such a picture: finding
 * the rectangle that holds content, cropping to it and making the background transparent. Content
 * means a pixel whose colour differs from a flat background, so the drawing step turns off the
 * extras that would count as content. Alpha plays no part in that test, so transparency can be
 * applied before or after the cropping.
 */
#include "shell/batch/batch_picture.h"

#include "boat/bateau.h"
#include "platform/offscreen_context.h"
#include "view/render/gl_control_setup.h"
#include "view/render/viewer_renderer.h"
#include "view/render/visu_skeleton_scene.h"

#include <algorithm>
#include <cstring>

namespace tv {

namespace {

// The match is exact: a difference of 1 in one channel makes the pixel content.
bool is_content(const RgbaPicture& p_picture, int32_t p_x, int32_t p_y, BatchColour p_background) {
    const uint8_t* pixel = p_picture.At(p_x, p_y);
    return pixel[0] != p_background.r || pixel[1] != p_background.g || pixel[2] != p_background.b;
}

// The viewer of batch mode: an offscreen context that is always current and always shown.
class OffscreenHost : public VisuSkeletonHost {
public:
    int32_t GetViewWidth() const override { return kBatchPictureWidth; }
    int32_t GetViewHeight() const override { return kBatchPictureHeight; }
};

} // namespace

// Left and top are inclusive, right and bottom exclusive. A side without a hit keeps the picture's
// own edge, so a picture of background alone comes back whole.
ContentRect content_rectangle(const RgbaPicture& p_picture, BatchColour p_background) {
    const int32_t w = p_picture.width;
    const int32_t h = p_picture.height;
    ContentRect r{0, 0, w, h};
    auto column_hit = [&](int32_t p_x) {
        for (int32_t y = 0; y < h; y += kBatchScanStep)
            if (is_content(p_picture, p_x, y, p_background))
                return true;
        return false;
    };
    auto row_hit = [&](int32_t p_y) {
        // Looks only between the left and right already found, so the column searches must run
        // before the row searches.
        for (int32_t x = r.left; x < r.right; x += kBatchScanStep)
            if (is_content(p_picture, x, p_y, p_background))
                return true;
        return false;
    };
    for (int32_t x = 0; x < w; x += kBatchScanStep)
        if (column_hit(x)) {
            r.left = std::max(0, x - kBatchCropMargin);
            break;
        }
    for (int32_t x = w - 1; x >= r.left; x -= kBatchScanStep)
        if (column_hit(x)) {
            // With a margin of 10, say, a last hit at column 500 gives right = 510, so column 509
            // is the last one kept.
            r.right = std::min(w, x + kBatchCropMargin);
            break;
        }
    for (int32_t y = 0; y < h; y += kBatchScanStep)
        if (row_hit(y)) {
            r.top = std::max(0, y - kBatchCropMargin);
            break;
        }
    for (int32_t y = h - 1; y > r.top; y -= kBatchScanStep)
        if (row_hit(y)) {
            r.bottom = std::min(h, y + kBatchCropMargin);
            break;
        }
    return r;
}

// The rectangle must lie inside the picture, as the row copies are not checked against it. A
// reversed rectangle gives size 0. For {90, 20, 510, 300} the result is 420 x 280, copied in rows
// of 1680 bytes.
RgbaPicture crop_picture(const RgbaPicture& p_picture, const ContentRect& p_rect) {
    RgbaPicture cropped;
    cropped.width = std::max(0, p_rect.right - p_rect.left);
    cropped.height = std::max(0, p_rect.bottom - p_rect.top);
    cropped.pixels.assign(static_cast<size_t>(cropped.width) * static_cast<size_t>(cropped.height) * 4, 0);
    for (int32_t y = 0; y < cropped.height; ++y)
        std::memcpy(cropped.At(0, y), p_picture.At(p_rect.left, p_rect.top + y),
                    static_cast<size_t>(cropped.width) * 4);
    return cropped;
}

RgbaPicture with_transparent_background(const RgbaPicture& p_picture, BatchColour p_background) {
    RgbaPicture result = p_picture;
    for (int32_t y = 0; y < result.height; ++y)
        for (int32_t x = 0; x < result.width; ++x)
            result.At(x, y)[3] = is_content(result, x, y, p_background) ? 255 : 0;
    return result;
}

RgbaPicture render_boat_picture(t_bateau& p_boat, t_VoileSk* p_currentSail,
                                const VisuSkeletonToggles& p_toggles) {
    // Declared first and so destroyed last: the context outlives the viewer and the scene.
    OffscreenContext context(kBatchPictureWidth, kBatchPictureHeight);
    OffscreenHost host;
    ViewerRenderer viewer;
    VisuSkeletonScene scene(viewer, host);
    VisuSkeletonToggles& toggles = scene.GetToggles();
    // The caller's choices are taken first, then these four are forced off whatever was asked.
    toggles = p_toggles;
    toggles.Trihedron = false;
    toggles.RefPlan = false;
    toggles.RefScale = false;
    toggles.MRules = false;
    scene.f_mRulesHidden = true;

    GlControlSettings setup;
    setup.lightOn = true;
    viewer.SetLightOn(true);
    gl_control_setup(setup, kBatchPictureWidth, kBatchPictureHeight);
    viewer.InitGL();
    scene.ApplyViewSettings(false, false);
    // A flat background: no gradient, no picture.
    viewer.RemoveTextureFond();
    // Bytes become fractions of 1: 51 gives 0.2.
    viewer.SetCouleurFond(
        {kBatchBackground.r / 255.0f, kBatchBackground.g / 255.0f, kBatchBackground.b / 255.0f});
    viewer.SetTriedreVisible(false);
    viewer.SetDessinNormales(false);
    viewer.SetDessinPoints(false);

    scene.SetCurrentBoat(&p_boat);
    // The framing is chosen explicitly below, once the scene has been rebuilt.
    scene.f_noReframe = true;
    scene.SetCurrentSail(p_currentSail);
    scene.RebuildScene();
    if (p_currentSail != nullptr)
        scene.CenterViewOnCurrentSail();
    else
        scene.ReframeOnSailOrRig(false, true);
    // Each frame starts with a clear, and the pixels are read after the second.
    for (int frame = 0; frame < 2; ++frame) {
        gl_control_clear();
        viewer.Paint(kBatchPictureWidth, kBatchPictureHeight);
    }
    // Read before FreeGL and while the context lives; the returned picture holds its own pixels.
    RgbaPicture picture = context.ReadPixels();
    viewer.FreeGL();
    return picture;
}

} // namespace tv
