#include "shell/window_sizing.h"

#include "platform/number_text.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

int rounded(double p_value) {
    return static_cast<int>(Round(p_value));
}

// A manager that keeps its own size, or takes the size asked and puts its own back each time, is
// asked this often from one size of its own.
constexpr int kMaxAsksFromOneSize = 3;

} // namespace

bool sizing_ratio_applies(double p_ratio) {
    // A ratio that is not a number would give coordinates that are not numbers either.
    return std::isfinite(p_ratio) && p_ratio > 0;
}

SizingRect correct_sizing_rect(SizingEdge p_edge, SizingRect p_rect, double p_ratio, int p_wd, int p_hd) {
    if (!sizing_ratio_applies(p_ratio))
        return p_rect;
    SizingRect r = p_rect;
    switch (p_edge) {
    case SizingEdge::Left:
    case SizingEdge::TopRight:
        r.top = rounded(r.bottom - p_ratio * (r.right - r.left - p_wd) - p_hd);
        break;
    case SizingEdge::Right:
    case SizingEdge::BottomLeft:
        r.bottom = rounded(r.top + p_ratio * (r.right - r.left - p_wd) + p_hd);
        break;
    case SizingEdge::Top:
    case SizingEdge::TopLeft:
        r.left = rounded(r.right - (r.bottom - r.top - p_hd) / p_ratio - p_wd);
        break;
    case SizingEdge::Bottom:
    case SizingEdge::BottomRight:
        r.right = rounded(r.left + (r.bottom - r.top - p_hd) / p_ratio + p_wd);
        break;
    }
    return r;
}

WindowSize fit_window_to_aspect_ratio(int p_width, int p_height, double p_ratio, int p_wd, int p_hd,
                                      int p_screenWidth, int p_screenHeight) {
    WindowSize result;
    if (!sizing_ratio_applies(p_ratio))
        return result;
    const int width = p_wd + rounded((p_height - p_hd) / p_ratio);
    if (p_screenWidth >= width) {
        result.width = width;
        return result;
    }
    const int height = p_hd + rounded((p_width - p_wd) * p_ratio);
    if (p_screenHeight >= height)
        result.height = height;
    return result;
}

bool at_sizing_ratio(WindowExtent p_size, double p_ratio, int p_wd, int p_hd) {
    if (!sizing_ratio_applies(p_ratio))
        return true;
    const double miss = std::abs((p_size.height - p_hd) - p_ratio * (p_size.width - p_wd));
    // A pixel of width moves the wanted height by the ratio: above 1 the height cannot come nearer
    // than half of it.
    return miss <= std::max(0.5, p_ratio / 2) + 1e-9;
}

namespace {

// The largest view at the ratio within a view of p_width x p_height (both 0 or more).
WindowExtent view_at_ratio_within(int p_width, int p_height, double p_ratio) {
    if (rounded(p_ratio * p_width) <= p_height)
        return {p_width, rounded(p_ratio * p_width)};
    return {std::min(p_width, rounded(p_height / p_ratio)), p_height};
}

} // namespace

WindowBounds place_frame_within(WindowBounds p_inside, EdgeMargins p_frame, WindowBounds p_area,
                                double p_ratio, int p_wd, int p_hd) {
    const int frameWidth = p_frame.left + p_frame.right;
    const int frameHeight = p_frame.top + p_frame.bottom;
    WindowBounds placed = p_inside;
    placed.width = std::max(1, std::min(p_inside.width, p_area.width - frameWidth));
    placed.height = std::max(1, std::min(p_inside.height, p_area.height - frameHeight));
    if ((placed.width != p_inside.width || placed.height != p_inside.height) &&
        sizing_ratio_applies(p_ratio)) {
        // Made smaller: the view at the ratio within what the area leaves.
        const int viewWidth = std::max(0, placed.width - p_wd);
        const int viewHeight = std::max(0, placed.height - p_hd);
        const WindowExtent view = view_at_ratio_within(viewWidth, viewHeight, p_ratio);
        if (view.width != viewWidth)
            placed.width = p_wd + view.width;
        if (view.height != viewHeight)
            placed.height = p_hd + view.height;
    }
    // The frame's corner within the area; the top left wins where the frame cannot fit.
    const auto within = [](int p_frameStart, int p_areaStart, int p_areaLength, int p_frameLength) {
        return std::max(p_areaStart, std::min(p_frameStart, p_areaStart + p_areaLength - p_frameLength));
    };
    placed.left = within(p_inside.left - p_frame.left, p_area.left, p_area.width, placed.width + frameWidth) +
                  p_frame.left;
    placed.top = within(p_inside.top - p_frame.top, p_area.top, p_area.height, placed.height + frameHeight) +
                 p_frame.top;
    return placed;
}

EdgeMargins letterbox_margins(WindowExtent p_window, double p_ratio, int p_wd, int p_hd) {
    EdgeMargins margins;
    const int width = p_window.width - p_wd;
    const int height = p_window.height - p_hd;
    if (!sizing_ratio_applies(p_ratio) || width <= 0 || height <= 0)
        return margins;
    const WindowExtent view = view_at_ratio_within(width, height, p_ratio);
    margins.top = (height - view.height) / 2;
    margins.bottom = height - view.height - margins.top;
    margins.left = (width - view.width) / 2;
    margins.right = width - view.width - margins.left;
    return margins;
}

std::optional<WindowExtent> RatioKeeper::SizeSettled(WindowExtent p_size, double p_ratio, int p_wd,
                                                     int p_hd) {
    if (!sizing_ratio_applies(p_ratio)) {
        *this = {};
        return std::nullopt;
    }
    if (at_sizing_ratio(p_size, p_ratio, p_wd, p_hd)) {
        f_atRatio = p_size;
        return std::nullopt;
    }
    WindowExtent wanted{};
    if (f_correctedFrom == p_size) {
        // The manager put its size back, or kept it: asked again, a few times. Whether the size
        // asked was taken in between cannot always be told: a window reads only the last of the
        // sizes that came together.
        if (f_asks >= kMaxAsksFromOneSize)
            return std::nullopt;
        wanted = f_asked;
    } else {
        bool widthDragged = !f_atRatio || p_size.width != f_atRatio->width;
        if (f_atRatio && widthDragged && p_size.height != f_atRatio->height && f_correctedFrom &&
            p_size.width == f_correctedFrom->width)
            widthDragged = false;
        const SizingRect corrected =
            correct_sizing_rect(widthDragged ? SizingEdge::Right : SizingEdge::Bottom,
                                {0, 0, p_size.width, p_size.height}, p_ratio, p_wd, p_hd);
        wanted = {corrected.right, corrected.bottom};
        f_correctedFrom = p_size;
        f_asks = 0;
    }
    ++f_asks;
    f_asked = wanted;
    return wanted;
}

} // namespace tv
