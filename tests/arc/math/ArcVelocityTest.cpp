/*
 * Checks the velocity rule for a single axis and the helpers that steer a sprite towards an angle,
 * a point, another object or the mouse. The helpers write into the velocity, acceleration and
 * maxVelocity points of a FakeSprite, and the tests read them back from there. Distances are
 * chosen so that the expected speeds can be worked out by hand.
 */
#include "arc/math/ArcVelocity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "arc/math/ArcPoint.h"
#include "arc/math/ArcPointerPosition.h"
#include "arc/math/FakeSprite.h"

using namespace arc;

TEST(ArcVelocityRule, AccelerationDragAndLimit) {
    // Drag removes 100 * 0.05 = 5 and stops at zero, so 3 becomes 0 and not -2. Any non-zero
    // acceleration switches drag off, a max of 0 means no limit, and the limit is applied even
    // when no time has passed.
    struct Case {
        double velocity, acceleration, drag, max, elapsed, expected;
    } cases[] = {
        {10, 0, 100, 0, 0.05, 5},
        {3, 0, 100, 0, 0.05, 0},
        {-3, 0, 100, 0, 0.05, 0},
        {-10, 0, 100, 0, 0.05, -5},
        {0, 10, 100, 0, 1, 10},
        {150, 0, 0, 100, 1.0 / 60, 100},
        {-150, 0, 0, 100, 1.0 / 60, -100},
        {150, 0, 0, 0, 1.0 / 60, 150},
        {-150, 0, 0, 0, 1.0 / 60, -150},
        {150, 0, 100, 100, 0, 100},
        {5, 0, 0, 0, 0, 5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ArcVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, c.elapsed), c.expected)
            << c.velocity << " " << c.acceleration << " " << c.drag << " " << c.max;
    }
    EXPECT_TRUE(std::isnan(ArcVelocity::computeVelocity(10, std::nan(""), 100, 0, 1)));  // NaN counts as non-zero
}

TEST(ArcVelocitySteering, AccelerateFromAngle) {
    test::FakeSprite s;
    s.velocity->set(7, 7);
    // The angle is in radians, and π / 2 points down. By default the old velocity is cleared,
    // while the false passed further below keeps it.
    ArcVelocity::accelerateFromAngle(s, std::numbers::pi / 2, 300, 200);
    EXPECT_EQ(s.velocity->get_x(), 0);
    EXPECT_EQ(s.velocity->get_y(), 0);
    EXPECT_NEAR(s.acceleration->get_x(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(s.acceleration->get_y(), 300);
    EXPECT_NEAR(s.maxVelocity->get_x(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(s.maxVelocity->get_y(), 200);

    s.velocity->set(7, 7);
    ArcVelocity::accelerateFromAngle(s, std::numbers::pi, 10, 10, false);
    EXPECT_EQ(s.velocity->get_x(), 7);
    EXPECT_DOUBLE_EQ(s.maxVelocity->get_x(), 10);  // a limit is never negative
}

TEST(ArcVelocitySteering, MoveTowardsPointCoversTheDistanceInTheMaximumTime) {
    // The origin offset places the start at (10, 10), 100 px above the target. Covering that in
    // 500 ms takes 200 px/s, which replaces the speed of 60.
    test::FakeSprite s(0, 0, 10, 10);
    ArcPoint*        target = ArcPoint::weak(10, 110);
    ArcVelocity::moveTowardsPoint(s, target, 60, 500);
    EXPECT_NEAR(s.velocity->get_x(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(s.velocity->get_y(), 200);
    EXPECT_TRUE(target->isInPool());

    ArcVelocity::moveTowardsPoint(s, ArcPoint::weak(110, 10));
    EXPECT_DOUBLE_EQ(s.velocity->get_x(), 60);
}

TEST(ArcVelocitySteering, TowardsObjectsAndTheMouse) {
    // The distance is 50, so the direction is (0.6, 0.8). It scales the speed, the acceleration
    // and the limit alike.
    test::FakeSprite s(0, 0), target(30, 40);
    ArcVelocity::moveTowardsObject(s, target, 10);
    EXPECT_DOUBLE_EQ(s.velocity->get_x(), 6);
    EXPECT_DOUBLE_EQ(s.velocity->get_y(), 8);
    ArcVelocity::accelerateTowardsObject(s, target, 100, 50);
    EXPECT_DOUBLE_EQ(s.acceleration->get_x(), 60);
    EXPECT_DOUBLE_EQ(s.maxVelocity->get_y(), 40);

    ArcPointerPosition mouse{0, 0, 0, 100};
    // The sprite is passed twice because it serves both as the object to steer and as the one with
    // a screen position.
    ArcVelocity::moveTowardsMouse(s, s, mouse, 60, 1000);  // 100 px in 1 s
    EXPECT_NEAR(s.velocity->get_x(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(s.velocity->get_y(), 100);
    ArcVelocity::accelerateTowardsMouse(s, s, mouse, 10, 10);
    EXPECT_DOUBLE_EQ(s.acceleration->get_y(), 10);
}

TEST(ArcVelocitySteering, VelocityFromAngleAndFacing) {
    // This helper takes degrees, unlike accelerateFromAngle().
    ArcPoint* down = ArcVelocity::velocityFromAngle(90, 10);
    EXPECT_NEAR(down->get_x(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(down->get_y(), 10);
    test::FakeSprite s;
    s.facing = 0x0001;
    ArcPoint* left = ArcVelocity::velocityFromFacing(s, 50);
    EXPECT_DOUBLE_EQ(left->get_x(), -50);
    EXPECT_NEAR(left->get_y(), 0, 1e-12);
    // The returned points belong to the caller, who must put them back.
    EXPECT_FALSE(left->isInPool());
    down->put();
    left->put();
}
