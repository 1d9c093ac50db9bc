/*
 * Checks the number helpers of ArcMath: rounding, limiting, wrapping, comparing, fast
 * trigonometry, and point and distance tests. Most cases sit on an edge, such as crossed bounds,
 * the ends of the int range, NaN, zero and exact limits, because callers can depend on which way
 * these fall. The distance tests also follow who gives a pooled point back.
 */
#include "arc/math/ArcMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "arc/math/ArcPoint.h"
#include "arc/math/ArcPointerPosition.h"
#include "arc/math/ArcRect.h"
#include "arc/math/FakeSprite.h"
#include "dais/geom/Rectangle.h"
#include "lang/Error.h"

using namespace arc;

namespace {
const double NaN = std::nan("");
}

TEST(ArcMath, ConstantsKeepTheirLiterals) {
    // One above INT_MIN, so its negation still fits in an int.
    EXPECT_EQ(ArcMath::MIN_VALUE_INT, -2147483647);
    EXPECT_EQ(ArcMath::SQUARE_ROOT_OF_TWO, 1.41421356237);
    EXPECT_EQ(ArcMath::MAX_VALUE_FLOAT, 1.79e+308);
    EXPECT_GT(ArcMath::MIN_VALUE_FLOAT, 0);
    // Half of the smallest positive double rounds to 0, which shows that the constant is that
    // smallest value.
    EXPECT_EQ(ArcMath::MIN_VALUE_FLOAT / 2, 0);
}

// Halves go toward positive infinity, so -2.5 becomes -2. A negative precision acts like 0:
// 1234.5678 gives 1235, not 1230.
TEST(ArcMath, RoundDecimalTakesHalvesUp) {
    struct Case {
        double value;
        int    precision;
        double expected;
    } cases[] = {{2.5, 0, 3}, {-2.5, 0, -2}, {1234.5678, -1, 1235}, {3.14159, 2, 3.14}, {0.12345, 3, 0.123}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ArcMath::roundDecimal(c.value, c.precision), c.expected) << c.value;
    EXPECT_TRUE(std::isnan(ArcMath::roundDecimal(NaN, 2)));
}

TEST(ArcMath, BoundAndInBounds) {
    EXPECT_EQ(ArcMath::bound(5, 10, 0), 0);  // crossed bounds: the upper wins
    EXPECT_EQ(ArcMath::bound(5), 5);
    EXPECT_EQ(ArcMath::bound(-1, 0), 0);
    EXPECT_EQ(ArcMath::bound(11, std::nullopt, 10), 10);
    // Comparisons with NaN are false, so a NaN limit never applies. For the same reason a NaN
    // value fails inBounds once a limit is given, but passes without one.
    EXPECT_EQ(ArcMath::bound(5, NaN, NaN), 5);
    EXPECT_TRUE(ArcMath::inBounds(NaN));
    EXPECT_TRUE(ArcMath::inBounds(3, 3, 3));
    EXPECT_FALSE(ArcMath::inBounds(NaN, 0));
    EXPECT_FALSE(ArcMath::inBounds(4, std::nullopt, 3));
}

// Both ends belong to the range, so the cycle is upper - lower + 1 long. In 0..350 that is 351:
// -30 becomes 321 and 380 becomes 29.
TEST(ArcMath, WrapFoldsIntoTheInclusiveRange) {
    struct Case {
        int value, lower, upper, expected;
    } cases[] = {
        {5, 0, 3, 1},
        {-1, 0, 3, 3},
        {-4, 0, 3, 0},
        {360, 0, 359, 0},
        {-30, 0, 350, 321},
        {380, 0, 350, 29},
        {7, 7, 7, 7},
        // the whole int range holds every value: no overflow, no empty range
        {INT_MIN, INT_MIN, INT_MAX, INT_MIN},
        {12345, INT_MIN, INT_MAX, 12345},
        {INT_MIN, 0, 9, 2},  // -2147483648 = -214748365 * 10 + 2
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArcMath::wrap(c.value, c.lower, c.upper), c.expected)
            << c.value << " in " << c.lower << ".." << c.upper;
    }
}

// The range 3..2 has the length 2 - 3 + 1 = 0, so the remainder has no divisor.
TEST(ArcMath, WrapOfAnEmptyRangeFailsWithModByZero) {
    try {
        ArcMath::wrap(7, 3, 2);
        FAIL() << "no error";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "Mod by 0 Error.");
    }
    EXPECT_THROW(ArcMath::wrap(INT_MIN, 3, 2), lang::Error);
}

// The lower limit is 0 unless given, so 2 - 5 ends at 0. With crossed limits, 1 + 1 exceeds the
// upper limit 1 and stays there, although the lower limit is 3.
TEST(ArcMath, MaxAddLimitsUpperFirst) {
    EXPECT_EQ(ArcMath::maxAdd(8, 5, 10), 10);
    EXPECT_EQ(ArcMath::maxAdd(2, -5, 10), 0);
    EXPECT_EQ(ArcMath::maxAdd(1, 1, 1, 3), 1);
    EXPECT_EQ(ArcMath::maxAdd(INT_MAX, 1, INT_MAX, INT_MIN), INT_MIN);  // wraps, then within bounds
}

TEST(ArcMath, ComparisonsAndSigns) {
    EXPECT_EQ(ArcMath::numericComparison(1, 2), -1);
    EXPECT_EQ(ArcMath::numericComparison(2, 1), 1);
    EXPECT_EQ(ArcMath::numericComparison(2, 2), 0);
    EXPECT_EQ(ArcMath::numericComparison(NaN, 1), 0);
    // Zero, negative zero and NaN all count as positive, which is why sameSign(0, -5) is false.
    EXPECT_EQ(ArcMath::signOf(0), 1);
    EXPECT_EQ(ArcMath::signOf(-0.0), 1);
    EXPECT_EQ(ArcMath::signOf(NaN), 1);
    EXPECT_TRUE(ArcMath::sameSign(0, 5));
    EXPECT_FALSE(ArcMath::sameSign(0, -5));
    // Parity looks at the value cut toward zero: 2.9 counts as 2 and -0.5 as 0.
    EXPECT_FALSE(ArcMath::isOdd(2.9));
    EXPECT_TRUE(ArcMath::isOdd(-3));
    EXPECT_TRUE(ArcMath::isEven(-0.5));
    // The positive counterpart of INT_MIN doesn't fit in an int, so the value comes back
    // unchanged.
    EXPECT_EQ(ArcMath::absInt(INT_MIN), INT_MIN);
    EXPECT_EQ(ArcMath::absInt(-5), 5);
    EXPECT_EQ(ArcMath::maxInt(3, 4), 4);
    EXPECT_EQ(ArcMath::minInt(3, 4), 3);
}

TEST(ArcMath, EqualToleranceIsInclusive) {
    EXPECT_TRUE(ArcMath::equal(0, 1e-07));
    EXPECT_FALSE(ArcMath::equal(0, 2e-07));
    EXPECT_TRUE(ArcMath::equal(0, 0.5, 0.5));
    EXPECT_FALSE(ArcMath::equal(NaN, NaN));
}

// The results match the number of characters after the point in the printed number, exponent
// included: "1.5e-10" leaves "5e-10", five characters, while "1e-07" has no point and gives 0.
TEST(ArcMath, GetDecimalsCountsAfterThePoint) {
    struct Case {
        double n;
        int    expected;
    } cases[] = {{0.1, 1}, {100, 0}, {3, 0}, {1e-07, 0}, {1.5e-10, 5}, {-2.25, 2}};
    for (const auto& c : cases) EXPECT_EQ(ArcMath::getDecimals(c.n), c.expected) << c.n;
}

// These are approximations: fastSin(pi / 4) is 0.7078125 where the true sine is 0.7071068. The
// sweep over about three turns keeps the error within 0.0012, also where angles wrap.
TEST(ArcMath, FastSinAndCos) {
    const double pi = std::numbers::pi;
    struct Case {
        double value, expected, tolerance;
    } sines[] = {{0, 0, 0},     {pi / 4, 0.7078125, 1e-7}, {pi / 2, 1, 1e-9},          {-pi / 2, -1, 1e-9},
                 {pi, 0, 1e-9}, {3 * pi / 2, -1, 1e-9},    {2 * pi + pi / 2, 1, 1e-8}, {-5 * pi / 2, -1, 1e-8}};
    for (const auto& c : sines) EXPECT_NEAR(ArcMath::fastSin(c.value), c.expected, c.tolerance) << c.value;
    EXPECT_NEAR(ArcMath::fastCos(pi / 6), 0.8666667, 1e-7);
    EXPECT_NEAR(ArcMath::fastCos(0), 1, 1e-9);
    EXPECT_TRUE(std::isnan(ArcMath::fastSin(NaN)));
    for (double a = -10; a <= 10; a += 0.01) {
        ASSERT_NEAR(ArcMath::fastSin(a), std::sin(a), 0.0012) << a;
        ASSERT_NEAR(ArcMath::fastCos(a), std::cos(a), 0.0012) << a;
    }
}

TEST(ArcMath, SmallFormulas) {
    EXPECT_EQ(ArcMath::lerp(10, 20, 0.25), 12.5);
    EXPECT_EQ(ArcMath::remapToRange(5, 0, 10, 100, 200), 150);
    // An empty source range divides 4 * 10 by 0, which gives infinity and raises no error.
    EXPECT_TRUE(std::isinf(ArcMath::remapToRange(5, 1, 1, 0, 10)));
    EXPECT_EQ(ArcMath::dotProduct(1, 2, 3, 4), 11);
    EXPECT_EQ(ArcMath::vectorLength(3, 4), 5);
    EXPECT_DOUBLE_EQ(ArcMath::sinh(1), std::sinh(1));
}

TEST(ArcMath, PointInRectangleTestsIncludeEveryEdge) {
    auto            arcRect = lang::make<ArcRect>(0, 0, 10, 10);
    dais::Rectangle rect(0, 0, 10, 10);
    struct Case {
        double px, py;
        bool   inside;
    } cases[] = {{10, 10, true}, {0, 0, true}, {10, 5, true}, {10.5, 5, false}, {5, -0.1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArcMath::pointInCoordinates(c.px, c.py, 0, 0, 10, 10), c.inside);
        EXPECT_EQ(ArcMath::pointInArcRect(c.px, c.py, arcRect.get()), c.inside);
        EXPECT_EQ(ArcMath::pointInRectangle(c.px, c.py, rect), c.inside);
    }
    ArcRect* weak = ArcRect::weak(0, 0, 1, 1);
    // Unlike the point helpers, this one doesn't release a weak argument, so the test puts it back
    // itself.
    ArcMath::pointInArcRect(0, 0, weak);
    EXPECT_FALSE(weak->isInPool());
    weak->put();
}

TEST(ArcMath, MouseInArcRect) {
    // The flag selects the world position (5, 5) or the screen position (50, 50). A null rectangle
    // counts as containing the mouse.
    ArcPointerPosition mouse{5, 5, 50, 50};
    auto               rect = lang::make<ArcRect>(0, 0, 10, 10);
    EXPECT_TRUE(ArcMath::mouseInArcRect(mouse, true, nullptr));
    EXPECT_TRUE(ArcMath::mouseInArcRect(mouse, true, rect.get()));
    EXPECT_FALSE(ArcMath::mouseInArcRect(mouse, false, rect.get()));
    mouse.screenX = 10;
    mouse.screenY = 10;
    EXPECT_TRUE(ArcMath::mouseInArcRect(mouse, false, rect.get()));
}

TEST(ArcMath, DistancesTruncateToWholePixels) {
    // Distances lose their fraction, so 2.9 becomes 2. The within tests keep it: 5 is within 5.01,
    // and within 5 only when the flag includes the limit. The limit -5 passes too, as if both
    // sides were squared.
    test::FakeSprite a(0, 0, 1, 1), b(3, 4, 1, 1), near(2.9, 0);
    EXPECT_EQ(ArcMath::distanceBetween(a, b), 5);
    test::FakeSprite origin;
    EXPECT_EQ(ArcMath::distanceBetween(origin, near), 2);
    EXPECT_FALSE(ArcMath::isDistanceWithin(a, b, 5));
    EXPECT_TRUE(ArcMath::isDistanceWithin(a, b, 5, true));
    EXPECT_TRUE(ArcMath::isDistanceWithin(a, b, 5.01));
    EXPECT_TRUE(ArcMath::isDistanceWithin(a, b, -5, true));

    // Measured from the centre (1, 1) to the screen position (4, 5), a 3-4-5 triangle.
    ArcPointerPosition mouse{100, 100, 4, 5};
    EXPECT_EQ(ArcMath::distanceToMouse(a, mouse), 5);
    EXPECT_TRUE(ArcMath::isDistanceToMouseWithin(a, mouse, 5, true));
    EXPECT_FALSE(ArcMath::isDistanceToMouseWithin(a, mouse, 5));
}

TEST(ArcMath, DistanceToPointReleasesOnlyAWeakTarget) {
    test::FakeSprite s;
    ArcPoint*        weak = ArcPoint::weak(3, 4);
    EXPECT_EQ(ArcMath::distanceToPoint(s, weak), 5);
    EXPECT_TRUE(weak->isInPool());
    ArcPoint* owned = ArcPoint::get(3, 4);
    EXPECT_TRUE(ArcMath::isDistanceToPointWithin(s, owned, 5, true));
    EXPECT_FALSE(owned->isInPool());
    ArcPoint* weak2 = ArcPoint::weak(3, 4);
    // The weak point is released even though the answer is false.
    EXPECT_FALSE(ArcMath::isDistanceToPointWithin(s, weak2, 5));
    EXPECT_TRUE(weak2->isInPool());
    owned->put();
}
