/*
 * Checks the angle helpers of ArcAngle: folding angles, measuring them between sprites, points and
 * the pointer, turning facing flags into angles and converting polar to Cartesian coordinates.
 * Angles come back in radians unless the last argument asks for degrees. Several tests also follow
 * pooled points, because a helper may hand a weak argument back to the pool, while other points
 * stay with the caller, who must put them back.
 */
#include "arc/math/ArcAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "arc/math/ArcPoint.h"
#include "arc/math/ArcPointerPosition.h"
#include "arc/math/FakeSprite.h"

using namespace arc;

namespace {
const double pi = std::numbers::pi;
}

TEST(ArcAngle, ConversionFactors) {
    EXPECT_NEAR(ArcAngle::get_TO_DEG() * ArcAngle::get_TO_RAD(), 1, 1e-15);
    EXPECT_EQ(ArcAngle::asDegrees(pi), 180.0);
    EXPECT_DOUBLE_EQ(ArcAngle::asRadians(180), pi);
}

// Both ends of the range stay as they are, so 180 and -180 are distinct results. Otherwise whole
// turns are taken off: 190 - 360 = -170, and 1000 - 3 * 360 = -80.
TEST(ArcAngle, WrapAngleFoldsIntoMinus180To180) {
    struct Case {
        double angle, expected;
    } cases[] = {{180, 180},       {-180, -180},       {181, -179},        {-181, 179}, {190, -170},
                 {540, 180},       {-540, -180},       {720, 0},           {1000, -80}, {0.5, 0.5},
                 {360e6 + 90, 90}, {-360e9 - 90, -90}, {360e9 + 181, -179}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ArcAngle::wrapAngle(c.angle), c.expected) << c.angle;
}

// Stepping by 360 never ends on an infinite angle, and never changes a huge one.
TEST(ArcAngle, WrapAngleEndsOnInfiniteAndNaNInput) {
    EXPECT_TRUE(std::isnan(ArcAngle::wrapAngle(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(ArcAngle::wrapAngle(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(ArcAngle::wrapAngle(std::nan(""))));
    // Only the range is checked here, not which remainder comes out.
    double huge = ArcAngle::wrapAngle(1.7e308);
    EXPECT_GE(huge, -180);
    EXPECT_LE(huge, 180);
}

TEST(ArcAngle, AngleBetweenRotationCentres) {
    test::FakeSprite a(0, 0, 5, 5), b(0, 10, 5, 5), same(0, 0, 5, 5);
    EXPECT_EQ(ArcAngle::angleBetween(a, same), 0);
    EXPECT_DOUBLE_EQ(ArcAngle::angleBetween(a, b), pi / 2);
    EXPECT_DOUBLE_EQ(ArcAngle::angleBetween(a, b, true), 90);
}

TEST(ArcAngle, AngleBetweenPointReleasesOnlyWeakTargets) {
    // The last two arguments shift the rotation centre, which lies at (1, 1). The target (1, 2) is
    // then straight along +y, giving 90, and (0, 1) lies along -x, giving pi.
    test::FakeSprite s(0, 0, 1, 1);
    ArcPoint*        weak = ArcPoint::weak(1, 2);
    EXPECT_DOUBLE_EQ(ArcAngle::angleBetweenPoint(s, weak, true), 90);
    EXPECT_TRUE(weak->isInPool());
    ArcPoint* owned = ArcPoint::get(0, 1);
    EXPECT_DOUBLE_EQ(ArcAngle::angleBetweenPoint(s, owned), pi);
    EXPECT_FALSE(owned->isInPool());
    owned->put();
}

TEST(ArcAngle, AngleBetweenMouseUsesTheScreenPosition) {
    // The last two values are the screen position. From (10, 10) to (10, 20) is 90 degrees; the
    // world positions would give another angle.
    ArcPointerPosition mouse{0, 0, 10, 20};
    EXPECT_EQ(ArcAngle::angleBetweenMouse(nullptr, mouse), 0);
    test::FakeSprite s(500, 500);
    s.screenX = 10;
    s.screenY = 10;
    ArcPoint::get()->put();  // so the screen position comes from the pool
    int before = ArcPoint::get_pool().get_length();
    EXPECT_DOUBLE_EQ(ArcAngle::angleBetweenMouse(&s, mouse, true), 90);
    EXPECT_EQ(ArcPoint::get_pool().get_length(), before);  // its screen-position point went back
}

TEST(ArcAngle, AngleFromFacing) {
    // Each hex digit is one direction, and two neighbours give the angle halfway: 0x0101 joins 180
    // and -90 into -135. No flag, or opposite flags together, give 0.
    struct Case {
        int    facing;
        double degrees;
    } cases[] = {{0x0001, 180}, {0x0010, 0},  {0x0100, -90}, {0x1000, 90}, {0x0101, -135}, {0x0110, -45},
                 {0x1001, 135}, {0x1010, 45}, {0x0011, 0},   {0, 0},       {0x1111, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArcAngle::angleFromFacing(c.facing, true), c.degrees) << c.facing;
        EXPECT_DOUBLE_EQ(ArcAngle::angleFromFacing(c.facing), c.degrees * (pi / 180)) << c.facing;
    }
}

TEST(ArcAngle, PolarAndCartesianCoordinates) {
    ArcPoint* polar = ArcAngle::getPolarCoords(0, 0);
    EXPECT_EQ(polar->get_x(), 0);
    EXPECT_EQ(polar->get_y(), 0);
    // Passing the point back in reuses it. Its x then holds the radius and its y the angle in
    // degrees.
    ArcAngle::getPolarCoords(-1, 0, polar);
    EXPECT_EQ(polar->get_x(), 1);
    EXPECT_EQ(polar->get_y(), 180);
    ArcPoint* cartesian = ArcAngle::getCartesianCoords(2, 90, ArcPoint::weak());
    // The cosine of 90 degrees in floating point is not exactly 0, hence the tolerance.
    EXPECT_NEAR(cartesian->get_x(), 0, 1e-15);
    EXPECT_EQ(cartesian->get_y(), 2);
    EXPECT_FALSE(cartesian->isInPool());  // a given point is the destination, never released
    cartesian->put();
    polar->put();
}
