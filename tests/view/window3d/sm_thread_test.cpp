// The sleep-mode animation on the offscreen platform: the step comes again and again while the
// event loop runs and the animation is on, and never once it is off.
#include "view/window3d/sm_thread.h"

#include "support/recording_notifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tv {
namespace {

// Runs the event loop until p_done or about two seconds have passed.
template <class Done> void pump_until(Done p_done) {
    QElapsedTimer clock;
    clock.start();
    while (!p_done() && clock.elapsed() < 2000)
        QCoreApplication::processEvents();
}

TEST(SleepModeAnimation, StepsWhileOnAndStopsWhenOff) {
    t_SMThread animation;
    EXPECT_FALSE(animation.IsRunning());
    int steps = 0;
    animation.OnGoNextStep = [&steps] { ++steps; };
    // Off: the loop runs, the step never comes.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(steps, 0);

    animation.Demarre();
    animation.Demarre();
    EXPECT_TRUE(animation.IsRunning());
    pump_until([&] { return steps >= 5; });
    EXPECT_GE(steps, 5);

    animation.Arrete();
    animation.Arrete();
    EXPECT_FALSE(animation.IsRunning());
    const int stoppedAt = steps;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(steps, stoppedAt);
}

TEST(SleepModeAnimation, AFailingStepDoesNotStopTheNext) {
    test::RecordingNotifier notifier;
    t_SMThread animation;
    int steps = 0;
    animation.OnGoNextStep = [&steps] {
        if (++steps == 1)
            throw std::runtime_error("lost");
    };
    animation.Demarre();
    pump_until([&] { return steps >= 3; });
    EXPECT_GE(steps, 3);
    EXPECT_TRUE(animation.IsRunning());
    ASSERT_FALSE(notifier.logs.empty());
    EXPECT_EQ(notifier.logs.front(), "3D view: a sleep-mode step failed: lost");
}

TEST(SleepModeAnimation, WithoutAStepNothingHappens) {
    t_SMThread animation;
    animation.Demarre();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(animation.IsRunning());
    // A step given later is called.
    int steps = 0;
    animation.OnGoNextStep = [&steps] { ++steps; };
    pump_until([&] { return steps >= 1; });
    EXPECT_GE(steps, 1);
}

} // namespace
} // namespace tv
