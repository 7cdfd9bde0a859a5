// How the main window keeps the 3D view at the aspect ratio of a background picture: the dragged
// rectangle corrected by the edge being dragged, and the fit of a window size. Pure functions;
// the window applies them. The ratio is the wanted view height / view width; the deltas Wd and Hd
// are the window's size less the view's.
#pragma once

#include <optional>

namespace tv {

enum class SizingEdge { Left, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

struct SizingRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const SizingRect&, const SizingRect&) = default;
};

// Whether the window follows the ratio: it is positive and a number.
bool sizing_ratio_applies(double p_ratio);

// The rectangle with the coordinate the edge decides corrected, rounded to the nearest integer:
// left and top-right move the top, right and bottom-left the bottom, top and top-left the left,
// bottom and bottom-right the right. Unchanged when the ratio does not apply.
SizingRect correct_sizing_rect(SizingEdge p_edge, SizingRect p_rect, double p_ratio, int p_wd, int p_hd);

struct WindowSize {
    std::optional<int> width;
    std::optional<int> height;
};

// The fit of a window of size w x h: the width Wd + round((h - Hd) / ratio) when the screen is at
// least that wide, else the height Hd + round((w - Wd) x ratio) when the screen is at least that
// high, else nothing. Nothing when the ratio does not apply.
WindowSize fit_window_to_aspect_ratio(int p_width, int p_height, double p_ratio, int p_wd, int p_hd,
                                      int p_screenWidth, int p_screenHeight);

} // namespace tv
