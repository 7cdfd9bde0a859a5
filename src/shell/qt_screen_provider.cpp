/*
 * Measures how far a point lies from the rectangle of each screen Qt lists and returns the closest
 * rectangle, or none without screens.
 */
#include "shell/qt_screen_provider.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cstdint>
#include <limits>

namespace tv {

std::optional<ScreenRect> QtScreenProvider::NearestMonitor(int32_t x, int32_t y) {
    std::optional<ScreenRect> nearest;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect r = screen->geometry();
        // QRect edges are inclusive: for a screen 1920 wide from 0, right() is 1919, so x 1925
        // gives 6.
        const int64_t dx = x < r.left() ? r.left() - x : (x > r.right() ? x - r.right() : 0);
        const int64_t dy = y < r.top() ? r.top() - y : (y > r.bottom() ? y - r.bottom() : 0);
        const int64_t distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = ScreenRect{r.left(), r.top(), r.width(), r.height()};
        }
    }
    return nearest;
}

} // namespace tv
