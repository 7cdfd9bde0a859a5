#include "shell/window_sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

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

// A size a window manager left the window at once the user paused or let go, and what the window
// asks then.
struct Settled {
    WindowExtent size;
    std::optional<WindowExtent> asked = std::nullopt;
};

// Plays the sizes against a keeper of the ratio 0.5 inside borders of 16 x 60: a window of
// 816 x 460 holds a view 800 x 400.
void play(RatioKeeper& p_keeper, const std::vector<Settled>& p_sizes) {
    for (size_t i = 0; i < p_sizes.size(); ++i) {
        const Settled& s = p_sizes[i];
        EXPECT_EQ(p_keeper.SizeSettled(s.size, 0.5, 16, 60), s.asked)
            << "size " << i << ": " << s.size.width << " x " << s.size.height;
    }
}

TEST(RatioKeeper, TheEdgeDraggedKeepsItsPlaceWhateverOrderTheSizesCome) {
    RatioKeeper keeper;
    play(keeper, {
                     {{816, 460}},
                     // The right edge: the height follows.
                     {{876, 460}, WindowExtent{876, 490}},
                     {{876, 490}},
                     // The manager's own last size after it had taken the window's: asked again.
                     {{876, 460}, WindowExtent{876, 490}},
                     {{876, 490}},
                     // A pause inside a drag of the bottom edge: the window's correction taken...
                     {{876, 520}, WindowExtent{936, 520}},
                     {{936, 520}},
                     // ...then the manager's next step goes from its own width, not the window's.
                     {{876, 540}, WindowExtent{976, 540}},
                     {{976, 540}},
                     // A drag of the right edge after it, moving in.
                     {{900, 540}, WindowExtent{900, 502}},
                     {{900, 502}},
                 });
}

TEST(RatioKeeper, NoLoopWithAManagerThatKeepsItsOwnSize) {
    // One that never takes the size asked, and one that takes it and always puts its own back:
    // asked a few times, then left alone.
    for (const bool takes : {false, true}) {
        RatioKeeper keeper;
        play(keeper, {{{816, 460}}});
        int asks = 0;
        for (int i = 0; i < 20; ++i) {
            const std::optional<WindowExtent> asked = keeper.SizeSettled({916, 460}, 0.5, 16, 60);
            if (!asked)
                continue;
            ++asks;
            EXPECT_EQ(*asked, (WindowExtent{916, 510}));
            if (takes) {
                EXPECT_FALSE(keeper.SizeSettled(*asked, 0.5, 16, 60));
            }
        }
        EXPECT_GE(asks, 2) << takes;
        EXPECT_LE(asks, 4) << takes;
        // A new drag is corrected again.
        play(keeper, {{{1016, 460}, WindowExtent{1016, 560}}});
    }
}

TEST(WindowSizing, TheViewHeldAtTheRatioInsideAWindowOfTheManagersSize) {
    // Borders of 16 x 60 around the view, a window of 1600 x 1000: room for a view of 1584 x 940.
    struct Case {
        double ratio;
        EdgeMargins margins;
    };
    for (const Case& c : {
             // Half as high as wide: the whole width, 792 high, 148 left above and below.
             Case{0.5, {0, 74, 0, 74}},
             // Twice as high as wide: the whole height, 470 wide, centred.
             Case{2.0, {557, 0, 557, 0}},
             // The room's own ratio: no margins. An odd pixel goes below, or to the right.
             Case{940.0 / 1584.0, {}},
             Case{0.59, {0, 2, 0, 3}},
             Case{0.6, {8, 0, 9, 0}},
             Case{-1.0, {}},
             Case{std::nan(""), {}},
         })
        EXPECT_EQ(letterbox_margins({1600, 1000}, c.ratio, 16, 60), c.margins) << c.ratio;
    // No room for a view at all.
    EXPECT_EQ(letterbox_margins({10, 50}, 0.5, 16, 60), EdgeMargins{});
}

TEST(WindowSizing, TheFrameIsPlacedWithinTheScreensArea) {
    // A frame of 1 pixel at the sides, a title bar of 20 and a bottom edge of 5; an area of 1600 x
    // 1000 below a panel 30 high; borders of 16 x 60 around the view.
    const EdgeMargins frame{1, 20, 1, 5};
    const WindowBounds area{0, 30, 1600, 1000};
    struct Case {
        const char* what;
        WindowBounds inside;
        double ratio;
        WindowBounds placed;
    };
    for (const Case& c : {
             Case{"within", {101, 150, 816, 460}, 0.5, {101, 150, 816, 460}},
             Case{"the inside at the area's corner", {0, 30, 816, 460}, 0.5, {1, 50, 816, 460}},
             Case{"above and left of the area", {-200, -40, 816, 460}, -1.0, {1, 50, 816, 460}},
             Case{"past the bottom right", {1000, 900, 816, 460}, 0.5, {783, 565, 816, 460}},
             // Larger than the area: as large as it allows, the view at the ratio.
             Case{"too large, free", {50, 60, 2000, 1200}, -1.0, {1, 50, 1598, 975}},
             Case{"too large, half as high as wide", {50, 60, 2000, 1200}, 0.5, {1, 60, 1598, 851}},
             Case{"too high, twice as high as wide", {50, 60, 600, 1200}, 2.0, {50, 50, 474, 975}},
         })
        EXPECT_EQ(place_frame_within(c.inside, frame, area, c.ratio, 16, 60), c.placed) << c.what;
}

TEST(RatioKeeper, ASizeAtTheRatioWithinRoundingIsLeftAsItIs) {
    // A view of ratio 2 (twice as high as wide): no whole width comes nearer to a height of 401
    // than 201 does, though the height 201 asks is 402.
    RatioKeeper keeper;
    EXPECT_FALSE(keeper.SizeSettled({201, 401}, 2.0, 0, 0));
    EXPECT_FALSE(keeper.SizeSettled({300, 200}, -1.0, 0, 0));
}

} // namespace
} // namespace tv
