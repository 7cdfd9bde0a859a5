// Where a window of the 3D view opens: its stored placement record, the default position used
// when nothing was stored, and the correction that brings back a window stored on a monitor that
// is no longer there. Qt-free, so that the rules are tested without a display.
#pragma once

#include "settings/config_record.h"
#include "settings/screen_provider.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tv {

struct WindowBounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

// The record's bounds, or p_default when the record's width is below 0 (nothing stored).
WindowBounds window_bounds_from_record(const t_configWindow& p_record, WindowBounds p_default);

// When no monitor holds the centre of the record's bounds strictly inside its own, the record
// made to fit the first monitor (clipped to its size, centred on it; visible and screen kept);
// nothing when it stays as it is or there is no monitor.
std::optional<t_configWindow> record_kept_on_monitor(const t_configWindow& p_record, WindowBounds p_default,
                                                     const std::vector<ScreenRect>& p_monitors);

} // namespace tv
