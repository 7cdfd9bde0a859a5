// The monitors, as the settings need them to keep the main window on a screen. The core asks
// an injected provider (the GUI installs one over its screens); without one nothing is moved.
#pragma once

#include <cstdint>
#include <optional>

namespace tv {

struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class IScreenProvider {
public:
    virtual ~IScreenProvider() = default;
    // The rectangle of the monitor nearest to the point, or none.
    virtual std::optional<ScreenRect> NearestMonitor(int32_t x, int32_t y) = 0;
};

// The installed provider, or nullptr. set_screen_provider returns the one it replaces; the
// caller keeps ownership and keeps the provider alive while it is installed.
IScreenProvider* current_screen_provider();
IScreenProvider* set_screen_provider(IScreenProvider* provider);

} // namespace tv
