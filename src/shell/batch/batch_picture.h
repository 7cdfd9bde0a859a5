// The pictures of batch mode, without a window: the boat drawn offscreen on a flat background, the
// content rectangle found by scanning every fifth line, and the cropped picture.
#pragma once

#include "platform/rgba_picture.h"

#include <cstdint>

namespace tv {

class t_VoileSk;
class t_bateau;
struct VisuSkeletonToggles;

struct BatchColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};
// The flat background of the pictures; it becomes transparent.
inline constexpr BatchColour kBatchBackground{220, 255, 220};
inline constexpr int32_t kBatchPictureWidth = 1024;
inline constexpr int32_t kBatchPictureHeight = 768;
// The scan looks at every fifth column and row; the rectangle keeps this margin around content.
inline constexpr int32_t kBatchScanStep = 5;
inline constexpr int32_t kBatchCropMargin = 20;

struct ContentRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const ContentRect&, const ContentRect&) = default;
};

// The rectangle around the pixels that differ from the background, starting from the whole
// picture: left from the columns 0, 5, 10, ..., right from the columns W - 1, W - 6, ... not left
// of left, each tested at the rows 0, 5, 10, ...; then top and bottom the same way over the columns
// left, left + 5, ... below right. Each side keeps the margin, clipped to the picture; a side with no
// hit keeps its start. Content thinner than the step between two scanned lines is not seen.
ContentRect content_rectangle(const RgbaPicture& p_picture, BatchColour p_background);

// The part of the picture inside the rectangle.
RgbaPicture crop_picture(const RgbaPicture& p_picture, const ContentRect& p_rect);

// The boat drawn offscreen at the batch size on the flat background, with the display switches the
// 3D view shows it with (p_toggles) but for the trihedron, the reference plane, the reference scale
// model and the measurement-rule list, which are left out; the camera in front of the current sail,
// or on the whole rig without one. Raises when the machine gives no offscreen context.
RgbaPicture render_boat_picture(t_bateau& p_boat, t_VoileSk* p_currentSail,
                                const VisuSkeletonToggles& p_toggles);

// The picture with alpha 0 where it has the background colour, 255 elsewhere.
RgbaPicture with_transparent_background(const RgbaPicture& p_picture, BatchColour p_background);

} // namespace tv
