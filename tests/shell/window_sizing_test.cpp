#include "shell/window_sizing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

TEST(WindowSizing, EachEdgeCorrectsItsCoordinate) {
    // A view of ratio 0.5 inside borders of 16 x 60: the window 516 wide holds a view 500 wide.
    const SizingRect dragged{100, 50, 616, 400};
    struct Case {
        SizingEdge edge;
        SizingRect corrected;
    };
    for (const Case& c : {
             Case{SizingEdge::Left, {100, 90, 616, 400}},
             Case{SizingEdge::TopRight, {100, 90, 616, 400}},
             Case{SizingEdge::Right, {100, 50, 616, 360}},
             Case{SizingEdge::BottomLeft, {100, 50, 616, 360}},
             Case{SizingEdge::Top, {20, 50, 616, 400}},
             Case{SizingEdge::TopLeft, {20, 50, 616, 400}},
             Case{SizingEdge::Bottom, {100, 50, 696, 400}},
             Case{SizingEdge::BottomRight, {100, 50, 696, 400}},
         })
        EXPECT_EQ(correct_sizing_rect(c.edge, dragged, 0.5, 16, 60), c.corrected) << static_cast<int>(c.edge);
}

TEST(WindowSizing, CoordinatesRoundedToNearest) {
    // 0.3 x 503 = 150.9 gives 151; halves go to the even neighbour.
    EXPECT_EQ(correct_sizing_rect(SizingEdge::Right, {0, 0, 503, 0}, 0.3, 0, 0).bottom, 151);
    EXPECT_EQ(correct_sizing_rect(SizingEdge::Right, {0, 0, 5, 0}, 0.5, 0, 0).bottom, 2);
    EXPECT_EQ(correct_sizing_rect(SizingEdge::Right, {0, 0, 7, 0}, 0.5, 0, 0).bottom, 4);
}

TEST(WindowSizing, FreeWithoutARatio) {
    const SizingRect dragged{1, 2, 300, 400};
    for (double ratio : {-1.0, 0.0, std::nan(""), double(INFINITY)}) {
        EXPECT_FALSE(sizing_ratio_applies(ratio)) << ratio;
        EXPECT_EQ(correct_sizing_rect(SizingEdge::Right, dragged, ratio, 0, 0), dragged);
        const WindowSize fitted = fit_window_to_aspect_ratio(300, 400, ratio, 0, 0, 2000, 2000);
        EXPECT_FALSE(fitted.width || fitted.height);
    }
}

TEST(WindowSizing, FitWithABackgroundOfHalfRatio) {
    // Wide enough a screen: the width follows the height. View 500 x 340 in a window 516 x 400.
    WindowSize fitted = fit_window_to_aspect_ratio(516, 400, 0.5, 16, 60, 1920, 1080);
    EXPECT_EQ(fitted.width, 16 + 680);
    EXPECT_FALSE(fitted.height);
    // A screen narrower than that: the height follows the width.
    fitted = fit_window_to_aspect_ratio(516, 400, 0.5, 16, 60, 600, 1080);
    EXPECT_FALSE(fitted.width);
    EXPECT_EQ(fitted.height, 60 + 250);
    // Neither fits: the window stays.
    fitted = fit_window_to_aspect_ratio(516, 400, 0.5, 16, 60, 600, 300);
    EXPECT_FALSE(fitted.width || fitted.height);
}

} // namespace
} // namespace tv
