// Pictures for rendering tests: PNG reading and writing, and comparison with a reference picture
// that holds across compilers and optimisation levels.
#pragma once

#include "platform/offscreen_context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv::test {

// False when the file cannot be written.
bool write_png(const std::string& p_path, const RgbaPicture& p_picture);
// Nothing when the file is missing or not a PNG.
std::optional<RgbaPicture> read_png(const std::string& p_path);

// Prepares the current context for a picture of a scene: cleared to a dark background, depth
// tested, an orthographic view of the box given, and lit as the 3D view lights (both sides, facets
// wound clockwise in front, one light from the front, above and to the right).
void begin_lit_ortho_picture(double p_left, double p_right, double p_bottom, double p_top, double p_near,
                             double p_far);

// How two pictures of the same size differ. The last bits of the coordinates a drawing computes
// move with the compiler and its optimisation level (a vectorising optimiser may skip a rounding
// to float that the code writes), and rasterisation turns them into a line or a point on the
// other side of a pixel centre, or into which of two nearly equal depths wins where a line lies
// on a facet. So a pixel disagrees only when no pixel at most one away in the other picture has
// every channel within the tolerance, looked at both ways (a line present in only one of the two
// shows either way). A line moved by one pixel agrees; what still disagrees is a pixel or a short
// run here and there (the end of a line, a crossing, a few pixels of a line on a facet hidden by
// it), while a missing or added line or a wrong colour over an area disagrees all along.
struct PictureDifference {
    // The disagreeing pixels.
    int64_t pixels = 0;
    // The largest channel difference of a disagreeing pixel with the nearest colour around it.
    int32_t largest = 0;
    // One byte per pixel, rows from the top: 1 where the pictures disagree.
    std::vector<uint8_t> marks;
};

// Disagreeing pixels allowed in a picture of that many pixels: 8, and one in 4000 in a picture
// of more than 32000 (18 in 200 x 360, 38 in 320 x 480). A missing line of a picture is longer.
int64_t disagreeing_pixels_allowed(int64_t p_pixels);

// The difference of two pictures of the same size (a precondition of the caller).
PictureDifference compare_pictures(const RgbaPicture& p_picture, const RgbaPicture& p_reference,
                                   int32_t p_tolerance);

// Succeeds when the picture has the reference's size and no more disagreeing pixels (as
// compare_pictures says, with p_tolerance on each channel) than disagreeing_pixels_allowed. A
// missing reference fails. On failure the picture goes to $TV_TEST_OUTPUT/<p_name>.png and, when
// sizes agree, the disagreeing pixels in red over the picture dimmed to <p_name>-diff.png.
testing::AssertionResult matches_reference(const RgbaPicture& p_picture, const std::string& p_reference_path,
                                           const std::string& p_name, int32_t p_tolerance);

} // namespace tv::test
