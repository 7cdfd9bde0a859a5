// The monitors as the settings see them, over the screens Qt knows.
#pragma once

#include "settings/screen_provider.h"

namespace tv {

class QtScreenProvider : public IScreenProvider {
public:
    // The screen holding the point, else the nearest one by its distance to the point.
    std::optional<ScreenRect> NearestMonitor(int32_t x, int32_t y) override;
};

} // namespace tv
