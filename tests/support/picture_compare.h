// Pictures for rendering tests: PNG reading and writing, and comparison with a reference picture
// within a per-channel tolerance.
#pragma once

#include "platform/offscreen_context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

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

// Succeeds when the picture has the reference's size and no channel of any pixel differs by more
// than p_tolerance. A missing reference fails. On failure the picture goes to
// $TV_TEST_OUTPUT/<p_name>.png and, when sizes agree, the differences (the largest channel
// difference of each pixel, as grey, stretched) to <p_name>-diff.png.
testing::AssertionResult matches_reference(const RgbaPicture& p_picture, const std::string& p_reference_path,
                                           const std::string& p_name, int32_t p_tolerance);

} // namespace tv::test
