#include "shell/window_sizing.h"

#include "platform/number_text.h"

#include <cmath>

namespace tv {

namespace {

int rounded(double p_value) {
    return static_cast<int>(Round(p_value));
}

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

} // namespace tv
