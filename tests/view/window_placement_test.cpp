// Where a window of the 3D view opens, from its stored record and the monitors there are.
#include "view/window_placement.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

constexpr WindowBounds kDefault{40, 53, 350, 350};

TEST(WindowPlacement, RecordOrDefault) {
    EXPECT_EQ(window_bounds_from_record({false, -1, 0, 0, 0, 0}, kDefault), kDefault);
    EXPECT_EQ(window_bounds_from_record({true, 500, 400, 20, 30, 1}, kDefault),
              (WindowBounds{30, 20, 500, 400}));
}

TEST(WindowPlacement, KeptOnAMonitor) {
    // The first monitor stands right of a second one: centring uses its own rectangle.
    const std::vector<ScreenRect> monitors{{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}};
    // Its centre on the second monitor: left alone.
    EXPECT_FALSE(record_kept_on_monitor({true, 400, 300, 100, 100, 0}, kDefault, monitors));
    // A centre on a monitor's edge is not strictly inside it.
    EXPECT_TRUE(record_kept_on_monitor({true, 400, 300, 350, 1720, 0}, kDefault, monitors));
    const auto moved = record_kept_on_monitor({true, 3000, 300, 5000, 5000, 2}, kDefault, monitors);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->width, 1280);
    EXPECT_EQ(moved->height, 300);
    EXPECT_EQ(moved->left, 1920);
    EXPECT_EQ(moved->top, 362);
    EXPECT_TRUE(moved->visible);
    EXPECT_EQ(moved->screen, 2);
    EXPECT_FALSE(record_kept_on_monitor({true, 400, 300, 5000, 5000, 0}, kDefault, {}));
}

} // namespace
} // namespace tv
