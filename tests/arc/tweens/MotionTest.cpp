/*
 * Checks how tweens that carry a sprite along a line, a quadratic or cubic curve and a circle work
 * out their length, duration and position. The shortcuts on ArcTween build a motion, step()
 * advances the manager by hand, and the tests compare two things that can differ: the x and y the
 * motion has computed and the place the sprite has been given. Other tests cover the immovable
 * flag that a motion holds on its object, the fields reachable by name and the release of the
 * object. The order of creating, changing and stepping is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "arc/tweens/TweenFixture.h"
#include "arc/tweens/motion/CircularMotion.h"
#include "arc/tweens/motion/CubicMotion.h"
#include "arc/tweens/motion/LinearMotion.h"
#include "arc/tweens/motion/QuadMotion.h"
#include "lang/PropertyTable.h"

namespace arc {
namespace {

constexpr double PI = 3.141592653589793;

class MotionTest : public test::TweenFixture {
protected:
    // Looks at the sprite, not at the motion's own x and y, which may already be one step ahead.
    // The tolerance absorbs rounding in the curve and circle arithmetic.
    void expectAt(const std::shared_ptr<ArcSprite>& s, double x, double y, const char* what = "") {
        EXPECT_NEAR(s->get_x(), x, 1e-9) << what;
        EXPECT_NEAR(s->get_y(), y, 1e-9) << what;
    }
};

// The closing false makes 10 a speed instead of a duration: the length is sqrt(30 * 30 + 40 * 40)
// = 50, so the run takes 50 / 10 = 5 seconds.
TEST_F(MotionTest, ALinearMotionBySpeedTakesItsDurationFromTheLength) {
    auto m = ArcTween::linearMotion(sprite(), 0, 0, 30, 40, 10, false);
    EXPECT_EQ(m->get_distance(), 50);
    EXPECT_EQ(m->duration, 5);
}

TEST_F(MotionTest, ALinearMotionByDurationComputesItsLengthOnlyWhenRead) {
    auto m = ArcTween::linearMotion(sprite(), 0, 0, 30, 40, 2);
    EXPECT_EQ(lang::PropertyTable::read(m.get(), "distance"), lang::Dynamic(50.0));
    EXPECT_EQ(m->duration, 2);
}

// A length of 0 at speed 10 gives a duration of 0, and the motion is inactive straight after
// creation, before any step.
TEST_F(MotionTest, ALinearMotionBetweenEqualPointsBySpeedNeverRuns) {
    auto m = ArcTween::linearMotion(sprite(), 5, 5, 5, 5, 10, false);
    EXPECT_EQ(m->duration, 0);
    EXPECT_FALSE(m->get_active());
}

TEST_F(MotionTest, TheObjectFollowsOneStepBehindAndLandsOnTheEnd) {
    auto s = sprite(99, 99);
    auto m = ArcTween::linearMotion(s, 0, 0, 100, 0, 1);
    step(0.25);
    expectAt(s, 0, 0, "the start point stored by setMotion");
    // The motion is at 25 while the sprite is still at 0: an ordinary step hands over the position
    // computed by the step before.
    EXPECT_EQ(m->x, 25);
    step(0.25);
    expectAt(s, 25, 0);
    step(0.5);
    // Without this exception for the finishing step the sprite would stop at 50, the last position
    // computed before it.
    expectAt(s, 100, 0, "the finishing step places it at the end");
}

TEST_F(MotionTest, TheFirstStepMovesTheObjectToTheStartDuringADelay) {
    auto s = sprite(99, 99);
    ArcTween::linearMotion(s, 10, 20, 100, 0, 1, true, {.startDelay = 1});
    step(0.25);
    expectAt(s, 10, 20);
    auto c = sprite(99, 99);
    ArcTween::circularMotion(c, 100, 100, 50, 90, true, 1, true, {.startDelay = 1});
    step(0.25);
    // Angle 90 lies straight above the centre because y grows downwards: (100, 100 - 50).
    expectAt(c, 100, 50, "a circle starts on its start angle, not at the origin");
}

// The second run has a loop delay of 2 seconds, yet it ends after 1. Its scale is still 1 from the
// first run, so its position is already the end point, and the run finishes as soon as the clock
// reaches the duration. At 0.5 seconds the position matches too, but the clock does not, so it
// must not finish there.
TEST_F(MotionTest, ALinearMotionIgnoresTheDelayInItsOwnEndTest) {
    auto s = sprite();
    auto m = ArcTween::linearMotion(s, 0, 0, 100, 0, 1, true, {.type = ArcTween::PERSIST, .loopDelay = 2});
    step(1);
    EXPECT_FALSE(m->get_active());
    m->start();
    EXPECT_EQ(m->scale, 1) << "kept from the run before";
    step(0.5);
    EXPECT_FALSE(m->finished);
    step(0.5);
    EXPECT_EQ(m->executions, 2) << "on the end point with its clock at the duration, inside the loop delay";
    EXPECT_FALSE(m->get_active());
}

TEST_F(MotionTest, AQuadraticMotionHasItsExactLength) {
    auto s = sprite();
    auto m = ArcTween::quadMotion(s, 0, 0, 50, 100, 100, 0, 50, false);
    EXPECT_DOUBLE_EQ(m->get_distance(), 147.89428575445973);
    EXPECT_DOUBLE_EQ(m->duration, 2.9578857150891946);
    m->set_percent(0.5);
    // A step of no time recomputes the position for the clock that set_percent has placed.
    // Halfway, x = 0.5 * 50 + 0.25 * 100 = 50 and y = 0.5 * 100 = 50.
    step(0);
    EXPECT_NEAR(m->x, 50, 1e-9);
    EXPECT_NEAR(m->y, 50, 1e-9);
}

TEST_F(MotionTest, AStraightQuadraticCurveGetsTheLengthItTravels) {
    struct Case {
        double cx, cy, length;
    };
    // From (0, 0) to (100, 0).
    for (const Case& c : {Case{50, 0, 100}, Case{0, 0, 100}, Case{100, 0, 100}, Case{25, 0, 100},
                          Case{-50, 0, 100 + 2 * 12.5}, Case{200, 0, 2 * (200.0 * 2 / 3) - 100}}) {
        auto m = ArcTween::quadMotion(sprite(), 0, 0, c.cx, c.cy, 100, 0, 1);
        EXPECT_NEAR(m->get_distance(), c.length, 1e-9) << c.cx;
    }
    auto still = ArcTween::quadMotion(sprite(), 3, 3, 3, 3, 3, 3, 1);
    EXPECT_EQ(still->get_distance(), 0);
}

TEST_F(MotionTest, ACubicMotionFollowsItsCurve) {
    auto s = sprite();
    auto m = ArcTween::cubicMotion(s, 0, 0, 0, 100, 100, 100, 100, 0, 1);
    // A quarter of the way the two control points pull differently (swapped, x would be 43.75).
    step(0.25);
    // At t = 0.25 the second control point weighs 3 * 0.0625 * 0.75 = 0.140625 and the end point
    // 0.015625; both have x = 100, which gives 15.625.
    EXPECT_NEAR(m->x, 15.625, 1e-9);
    EXPECT_NEAR(m->y, 56.25, 1e-9);
    step(0.25);
    EXPECT_NEAR(m->x, 50, 1e-9);
    EXPECT_NEAR(m->y, 75, 1e-9);
    step(0.5);
    expectAt(s, 100, 0);
}

TEST_F(MotionTest, EachMotionListsItsFieldsByNameBeforeThoseOfItsBases) {
    using Names = std::vector<std::string>;
    const Names motion{"x", "y", "_object", "_wasObjectImmovable"};
    const Names tween = ArcTween::properties().names();
    // Takes the first list by value so that it can append to its own copy; the nested call below
    // yields own names, then Motion's, then the tween's.
    auto        then = [](Names own, const Names& more) {
        own.insert(own.end(), more.begin(), more.end());
        return own;
    };
    EXPECT_EQ(Motion::properties().names(), then(motion, tween));
    struct Case {
        const lang::PropertyTable& table;
        Names                      own;
    };
    // The order of the names is compared as well as their presence, so moving an entry in a
    // property table fails here.
    for (const Case& c : {
             Case{LinearMotion::properties(), {"distance", "_fromX", "_fromY", "_moveX", "_moveY", "_distance"}},
             Case{QuadMotion::properties(),
                  {"distance", "_distance", "_fromX", "_fromY", "_toX", "_toY", "_controlX", "_controlY"}},
             Case{CubicMotion::properties(), {"_fromX", "_fromY", "_toX", "_toY", "_aX", "_aY", "_bX", "_bY"}},
             Case{CircularMotion::properties(),
                  {"angle", "circumference", "_centerX", "_centerY", "_radius", "_angleStart", "_angleFinish"}},
         }) {
        EXPECT_EQ(c.table.names(), then(then(c.own, motion), tween));
    }
}

TEST_F(MotionTest, MotionFieldsAreReadAndWrittenByName) {
    auto s = sprite();
    // The arguments run start, control, end: (1, 2), (3, 4), (5, 6). That is why _controlX reads
    // 3.
    auto m = ArcTween::quadMotion(s, 1, 2, 3, 4, 5, 6, 1);
    EXPECT_EQ(lang::PropertyTable::read(m.get(), "_controlX"), lang::Dynamic(3.0));
    EXPECT_TRUE(lang::PropertyTable::read(m.get(), "_object").same(lang::PropertyTable::ref(s.get())));
    EXPECT_TRUE(lang::PropertyTable::write(m.get(), "_toY", lang::Dynamic(60.0)));
    EXPECT_EQ(lang::PropertyTable::read(m.get(), "_toY"), lang::Dynamic(60.0));
    // The length can be read by name but not written, and write reports the refusal by returning
    // false.
    EXPECT_FALSE(lang::PropertyTable::write(m.get(), "distance", lang::Dynamic(1.0)));
    auto c = ArcTween::cubicMotion(s, 0, 0, 7, 8, 9, 10, 11, 12, 1);
    EXPECT_EQ(lang::PropertyTable::read(c.get(), "_bY"), lang::Dynamic(10.0));
}

TEST_F(MotionTest, ACircularMotionTurnsOnceInEitherDirection) {
    struct Case {
        bool   clockwise;
        double x, y;
    };
    // One second of four is a quarter turn from the top of the circle: to its right side
    // clockwise, to its left side otherwise.
    for (const Case& c : {Case{true, 150, 100}, Case{false, 50, 100}}) {
        auto s = sprite();
        auto m = ArcTween::circularMotion(s, 100, 100, 50, 90, c.clockwise, 4);
        EXPECT_NEAR(m->x, 100, 1e-9);
        EXPECT_NEAR(m->y, 50, 1e-9);
        step(1);
        EXPECT_NEAR(m->x, c.x, 1e-9) << c.clockwise;
        EXPECT_NEAR(m->y, c.y, 1e-9) << c.clockwise;
        step(3);
        expectAt(s, 100, 50, "a run ends where it began");
    }
    auto bySpeed = ArcTween::circularMotion(sprite(), 0, 0, 50, 0, true, 100, false);
    // The circumference is 2 * PI * 50 = 100 * PI, which at speed 100 takes PI seconds.
    EXPECT_DOUBLE_EQ(bySpeed->duration, PI);
    EXPECT_DOUBLE_EQ(bySpeed->get_circumference(), 100 * PI);
}

TEST_F(MotionTest, ImmovableIsHeldWhileRunningAndRestoredAtTheEnd) {
    auto free = sprite();
    auto held = sprite();
    held->set_immovable(true);
    ArcTween::linearMotion(free, 0, 0, 10, 0, 1);
    ArcTween::linearMotion(held, 0, 0, 10, 0, 1);
    // The flag is already set at creation, before the first step. The earlier value has to be
    // remembered per motion, because at the end one sprite goes back to false and the other stays
    // true.
    EXPECT_TRUE(free->get_immovable());
    step(1);
    EXPECT_FALSE(free->get_immovable());
    EXPECT_TRUE(held->get_immovable());
}

TEST_F(MotionTest, ALoopingMotionKeepsTheObjectImmovableUntilCancelled) {
    auto s = sprite();
    auto m = ArcTween::linearMotion(s, 0, 0, 10, 0, 1, true, {.type = ArcTween::LOOPING});
    // Three full runs pass without the flag being given back in between; cancelling is what
    // restores it.
    step(1, 3);
    EXPECT_TRUE(s->get_immovable());
    m->cancel();
    EXPECT_FALSE(s->get_immovable());
}

TEST_F(MotionTest, APingPongMotionRunsTheFigureBack) {
    auto s = sprite();
    auto m = ArcTween::quadMotion(s, 0, 0, 50, 100, 100, 0, 1, true, {.type = ArcTween::PINGPONG});
    // Completes the forward leg, so the next half second is the middle of the way back, where x is
    // 50 again.
    step(1);
    step(0.5);
    EXPECT_NEAR(m->x, 50, 1e-9);
    step(0.5);
    expectAt(s, 0, 0, "back at the start");
}

TEST_F(MotionTest, AnOvershootingEaseCarriesTheObjectPastTheEnd) {
    auto s = sprite();
    auto m = ArcTween::linearMotion(s, 0, 0, 100, 0, 1, true, {.ease = ArcEase::backOut});
    step(0.5);
    // backOut yields 1.0876975 at half time, and the position is not limited to the end point.
    EXPECT_NEAR(m->x, 108.76975, 1e-9);
}

TEST_F(MotionTest, AMotionWithoutAnObjectStillComputesItsPosition) {
    auto m = ArcTween::linearMotion(nullptr, 0, 0, 100, 0, 1);
    step(0.5);
    EXPECT_EQ(m->x, 50);
    step(0.5);
    EXPECT_FALSE(m->get_active());
}

// The motion itself stays alive in m, so the weak pointer can expire only if the motion has let go
// of the sprite. Unlike finishing or cancelling, removal leaves the immovable flag as it was.
TEST_F(MotionTest, DestroyDropsTheObjectAndLeavesItImmovable) {
    auto                     s = sprite();
    std::weak_ptr<ArcSprite> weak = s;
    auto                     m = ArcTween::linearMotion(s, 0, 0, 10, 0, 1);
    manager->remove(m);
    EXPECT_TRUE(s->get_immovable());
    // The fixture's list owns the sprite too. Once it is emptied, TearDown no longer destroys this
    // sprite, so the test does so itself.
    sprites.clear();
    s->destroy();
    s = nullptr;
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace arc
