// How the main window keeps the 3D view at the aspect ratio of a background picture: the dragged
// rectangle corrected by the edge being dragged, the fit of a window size, the correction of the
// sizes a window manager gives, the frame kept within the screen and the view held at the ratio
// inside a maximised window. Pure; the window applies them. The ratio is the wanted view
// height / view width; the deltas Wd and Hd are the window's size less the view's.
#pragma once

#include "view/window_placement.h"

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

struct WindowExtent {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowExtent&, const WindowExtent&) = default;
};

// Whether the window's size holds the view at the ratio as nearly as whole pixels can: neither
// another height nor another width would come nearer.
bool at_sizing_ratio(WindowExtent p_size, double p_ratio, int p_wd, int p_hd);

// Pixels left free at each side of a rectangle: a frame's borders, or the room around a view.
struct EdgeMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const EdgeMargins&, const EdgeMargins&) = default;
};

// The window's inside placed so that its frame (the manager's title bar and borders around it)
// lies within the screen's available area: moved in, and made smaller when the frame is larger
// than the area, the view then kept at the ratio when one applies.
WindowBounds place_frame_within(WindowBounds p_inside, EdgeMargins p_frame, WindowBounds p_area,
                                double p_ratio, int p_wd, int p_hd);

// The margins around the view that keep it at the ratio inside a window whose size the manager
// decided (maximised, full screen), which a size asked by the window would end under some
// managers: the view takes the whole width or the whole height the window leaves it, whichever
// holds it, and is centred. None when the ratio does not apply.
EdgeMargins letterbox_margins(WindowExtent p_window, double p_ratio, int p_wd, int p_hd);

// Keeps the view at the ratio against a window manager that decides the window's size while the
// user drags it. A size asked in the middle of the manager's resizing may be taken and then undone
// by the manager's next size, so the window asks only once the sizes have settled, and asks again
// when the manager puts back the size it corrected. The edge the user dragged is told from the last
// size that was at the ratio, or, when both sides moved from there, from the manager's size that was
// last corrected: a manager goes on from its own size, not from the one it was asked. A size the
// manager refuses, or keeps undoing, is asked a few times at most. A window the manager maximised
// or shows full screen is not asked a size at all (letterbox_margins).
class RatioKeeper {
public:
    // The sizes have settled at p_size: the size to ask for, or nothing.
    std::optional<WindowExtent> SizeSettled(WindowExtent p_size, double p_ratio, int p_wd, int p_hd);

private:
    std::optional<WindowExtent> f_atRatio;
    std::optional<WindowExtent> f_correctedFrom;
    WindowExtent f_asked;
    int f_asks = 0;
};

} // namespace tv
