/*
 * Turns a stored window record into bounds, and recentres on the first monitor a window whose
 * centre lies on none of the given ones.
 */
#include "view/window_placement.h"

#include "platform/number_text.h"

#include <algorithm>

namespace tv {

WindowBounds window_bounds_from_record(const t_configWindow& p_record, WindowBounds p_default) {
    if (p_record.width < 0)
        return p_default;
    return {p_record.left, p_record.top, p_record.width, p_record.height};
}

std::optional<t_configWindow> record_kept_on_monitor(const t_configWindow& p_record, WindowBounds p_default,
                                                     const std::vector<ScreenRect>& p_monitors) {
    if (p_monitors.empty())
        return std::nullopt;
    const WindowBounds b = window_bounds_from_record(p_record, p_default);
    // The centre alone decides, so a window partly off screen stays where it is.
    const auto cx = Round(b.left + b.width / 2.0), cy = Round(b.top + b.height / 2.0);
    for (const ScreenRect& m : p_monitors)
        if (cx > m.left && cx < m.left + m.width && cy > m.top && cy < m.top + m.height)
            return std::nullopt;
    const ScreenRect& first = p_monitors.front();
    // Starting from a copy keeps the record's other fields. An 800 by 600 window at left 2000, top
    // 100 has its centre at (2400, 400); with a single 1920 by 1080 monitor at the origin it moves
    // to left 560, top 240.
    t_configWindow corrected = p_record;
    corrected.width = std::min(b.width, first.width);
    corrected.height = std::min(b.height, first.height);
    // Centred on the monitor's own rectangle: a first monitor need not start at the desktop's origin.
    corrected.top = first.top + static_cast<int32_t>(Round(first.height / 2.0 - corrected.height / 2.0));
    corrected.left = first.left + static_cast<int32_t>(Round(first.width / 2.0 - corrected.width / 2.0));
    return corrected;
}

} // namespace tv
