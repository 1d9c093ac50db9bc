/*
 * Checks the angle, distance, duration and text a swipe derives from its two points and start
 * tick, and that a swipe still listed at process exit does no harm.
 */
#include "arc/input/ArcSwipe.h"

#include <gtest/gtest.h>

#include "arc/input/InputFixture.h"
#include "arc/math/ArcPoint.h"
#include "support/ChildProcess.h"

namespace {

using arc::ArcPoint;
using arc::ArcSwipe;
using lang::make;

// Only the start is put back here; the swipe takes over the end point and returns it to the pool
// itself.
std::shared_ptr<ArcSwipe> swipe(double x0, double y0, double x1, double y1, int startTicks = 0) {
    ArcPoint* start = ArcPoint::get(x0, y0);
    auto      made = make<ArcSwipe>(-1, start, ArcPoint::get(x1, y1), startTicks);
    start->put();
    return made;
}

TEST(ArcSwipe, AngleIsTheFastHeading) {
    // Zero is up and angles grow clockwise. The last row shows the approximation: 90 * 3 / (3 + 4)
    // is about 38.57, while the exact heading is about 36.87.
    const std::tuple<double, double, double> table[] = {
        {0, -5, 0},    {5, 0, 90},  {0, 5, 180}, {-5, 0, -90}, {-5, -5, -45},
        {-5, 5, -135}, {5, 5, 135}, {5, -5, 45}, {0, 0, 0},    {3, -4, 270.0 / 7},
    };
    for (const auto& [dx, dy, angle] : table) {
        EXPECT_NEAR(swipe(10, 20, 10 + dx, 20 + dy)->get_angle(), angle, 1e-9) << dx << "," << dy;
    }
}

using SwipeInAGame = InputFixture;

TEST_F(SwipeInAGame, DistanceDurationAndText) {
    game->ticks = 1250;  // the game's clock ends the swipe
    auto s = swipe(100, 50, 130, 90, 1000);
    EXPECT_DOUBLE_EQ(s->get_distance(), 50);
    EXPECT_DOUBLE_EQ(s->get_duration(), 0.25);
    EXPECT_EQ(s->endTimeInTicks(), 1250);
    EXPECT_DOUBLE_EQ(swipe(4, 4, 4, 4)->get_distance(), 0);
    EXPECT_EQ(s->toString(),
              "(ID: -1 | start: (x: 100 | y: 50) | end: (x: 130 | y: 90) | distance: 50 | angle: 141.429 | "
              "duration: 0.25)");
}

}  // namespace

namespace {

TEST_F(SwipeInAGame, ASwipeLeftInTheListWhenTheProcessEndsIsHarmless) {
    int code = exitCodeOfChild([this] {
        pointer(keel::MouseAction::Down, 10, 10);
        mouse->update();
        pointer(keel::MouseAction::Up, 20, 10);
        mouse->update();
        // Code 2 tells a failed setup from a crash. std::exit then runs the static destructors
        // with the swipe still listed.
        if (arc::ArcG::swipes.size() != 1) _exit(2);
        std::exit(0);
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
