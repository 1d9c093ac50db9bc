/*
 * Checks ranges of plain values and of points: how missing arguments fall back to given ones, what
 * equality looks at, and the text forms. Constructors and set are tested side by side because
 * their fallbacks are not the same throughout. The point version holds pooled points, so its tests
 * end by calling destroy to put them back, and the last one measures this through the length of
 * the pool.
 */
#include <gtest/gtest.h>

#include "arc/math/ArcColor.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/helpers/ArcBounds.h"
#include "arc/util/helpers/ArcPointRangeBounds.h"
#include "arc/util/helpers/ArcRange.h"
#include "arc/util/helpers/ArcRangeBounds.h"

using namespace arc;

TEST(ArcBounds, MaxDefaultsToMin) {
    ArcBounds<double> b(5);
    EXPECT_EQ(b.min, 5);
    EXPECT_EQ(b.max, 5);
    EXPECT_TRUE(b.active);
    b.active = false;
    // set changes the values only: active stays false, and the missing max follows the new min
    // instead of keeping 5.
    b.set(1);
    EXPECT_EQ(b.max, 1);
    EXPECT_FALSE(b.active);
    ArcBounds<double> other(1);
    EXPECT_TRUE(b.equals(other));  // active is not compared
}

TEST(ArcBounds, TextForms) {
    // Numbers are rounded to three decimals in the text, so 0.12345 becomes 0.123.
    EXPECT_EQ(ArcBounds<double>(0.12345, 2).toString(), "(min: 0.123 | max: 2)");
    EXPECT_EQ(ArcRangeBounds<int>(1, 2, 3, 4).toString(), "(start.min: 1 | start.max: 2 | end.min: 3 | end.max: 4)");
    // The colour is printed as a signed 32-bit number, and with all bits set that reads -1.
    EXPECT_EQ(ArcBounds<ArcColor>(ArcColor::WHITE).toString(), "(min: -1 | max: -1)");
    EXPECT_EQ(ArcBounds<bool>(true, false).toString(), "(min: true | max: false)");
    EXPECT_EQ(ArcRange<double>(1, 2).toString(), "(start: 1 | end: 2)");
}

TEST(ArcRangeBounds, ConstructorAndSetDifferOnTheMissingEndMax) {
    // With (1, 2, 3) the constructor takes the missing end.max from start.max, giving an end of 3
    // to 2, while set takes it from the given end.min, giving 3 to 3. With both end values
    // missing, the two agree and repeat the start pair. The cases that begin with nines show that
    // set leaves no old value behind.
    struct Case {
        const char*            name;
        ArcRangeBounds<double> bounds;
        double                 startMin, startMax, endMin, endMax;
    } cases[] = {
        {"one", ArcRangeBounds<double>(1), 1, 1, 1, 1},
        {"two", ArcRangeBounds<double>(1, 2), 1, 2, 1, 2},
        {"three", ArcRangeBounds<double>(1, 2, 3), 1, 2, 3, 2},
        {"no end min", ArcRangeBounds<double>(0, 1, std::nullopt, 5), 0, 1, 0, 5},
        {"set three", ArcRangeBounds<double>(9).set(1, 2, 3), 1, 2, 3, 3},
        {"set no end min", ArcRangeBounds<double>(9).set(0, 1, std::nullopt, 5), 0, 1, 0, 5},
        {"set two", ArcRangeBounds<double>(9, 9, 9, 9).set(1, 2), 1, 2, 1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.bounds.start.min, c.startMin) << c.name;
        EXPECT_EQ(c.bounds.start.max, c.startMax) << c.name;
        EXPECT_EQ(c.bounds.end.min, c.endMin) << c.name;
        EXPECT_EQ(c.bounds.end.max, c.endMax) << c.name;
    }
}

TEST(ArcRangeBounds, SetWritesIntoTheSamePairs) {
    ArcRangeBounds<double> bounds(1, 2);
    // Taken before set, so reading 5 through it shows that the pair was written in place and not
    // swapped for another.
    ArcBounds<double>&     start = bounds.start;
    bounds.set(5, 6);
    EXPECT_EQ(start.min, 5);
    EXPECT_TRUE(bounds.equals(ArcRangeBounds<double>(5, 6)));
    // Here end is 7 to 6 instead of 5 to 6, and that one value makes the ranges unequal.
    EXPECT_FALSE(bounds.equals(ArcRangeBounds<double>(5, 6, 7)));
}

TEST(ArcRange, EndDefaultsToStartAndEqualityIgnoresActive) {
    ArcRange<double> r(5);
    EXPECT_EQ(r.end, 5);
    EXPECT_TRUE(r.active);
    r.set(3, 4);
    // The short form resets end as well: it becomes 1, not the 4 set just before.
    r.set(1);
    EXPECT_EQ(r.start, 1);
    EXPECT_EQ(r.end, 1);
    ArcRange<int>    ints(1, 2);
    ArcRange<double> floats(1.0, 2.0);
    floats.active = false;
    // Ranges of different number types can be compared, and 1 equals 1.0.
    EXPECT_TRUE(ints.equals(floats));
    auto                a = lang::make<ArcPoint>(), b = lang::make<ArcPoint>();
    ArcRange<ArcPoint*> samePoints(a.get()), otherPoints(b.get());
    EXPECT_TRUE(samePoints.equals(ArcRange<ArcPoint*>(a.get())));
    EXPECT_FALSE(samePoints.equals(otherPoints));  // points compare by identity
}

namespace {

// A failure is reported at the lines in here and not at the caller's, so the printed coordinates
// are the clue to which point was wrong.
void expectPoint(const ArcPoint* p, double x, double y) {
    EXPECT_EQ(p->get_x(), x);
    EXPECT_EQ(p->get_y(), y);
}

}  // namespace

TEST(ArcPointRangeBounds, MissingCoordinatesFallBackInOrder) {
    ArcPointRangeBounds one(3);
    for (ArcPoint* p : {one.start.min, one.start.max, one.end.min, one.end.max}) expectPoint(p, 3, 3);
    ArcPointRangeBounds two(1, 2);
    for (ArcPoint* p : {two.start.min, two.start.max, two.end.min, two.end.max}) expectPoint(p, 1, 2);
    // Four coordinates describe the start pair, and the end pair then repeats it: end.min is 0, 0
    // and end.max is 10, 10.
    ArcPointRangeBounds four(0, 0, 10, 10);
    expectPoint(four.end.min, 0, 0);
    expectPoint(four.end.max, 10, 10);
    // Once an end minimum is given, end.max follows it and no longer start.max.
    ArcPointRangeBounds six(0, 0, 10, 10, 5, 5);
    expectPoint(six.end.min, 5, 5);
    expectPoint(six.end.max, 5, 5);
    // Each coordinate falls back on its own. The missing x comes from the start pair, 0 for
    // end.min and 10 for end.max, while the given y of 7 serves both.
    six.set(0, 0, 10, 10, std::nullopt, 7);
    expectPoint(six.end.min, 0, 7);
    expectPoint(six.end.max, 10, 7);
    for (auto* b : {&one, &two, &four, &six}) b->destroy();
}

TEST(ArcPointRangeBounds, EqualityWithinEpsilon) {
    // A difference of 1e-07 still counts as equal and 2e-07 does not, so the tolerance lies
    // between them. A single coordinate out of eight is enough to fail.
    ArcPointRangeBounds zero(0), tiny(1e-07), off(0);
    off.end.max->set_y(2e-07);
    EXPECT_TRUE(zero.equals(tiny));
    EXPECT_FALSE(zero.equals(off));
    for (auto* b : {&zero, &tiny, &off}) b->destroy();
}

TEST(ArcPointRangeBounds, TextListsTheEightCoordinates) {
    ArcPointRangeBounds b(1, 2);
    EXPECT_EQ(b.toString(),
              "(start.min.x: 1 | start.min.y: 2 | start.max.x: 1 | start.max.y: 2 | end.min.x: 1 | end.min.y: 2 | "
              "end.max.x: 1 | end.max.y: 2)");
    b.destroy();
}

TEST(ArcPointRangeBounds, DestroyPutsTheFourPointsBack) {
    ArcPointRangeBounds b(1);
    // The addresses are saved first because destroy sets the members to null.
    ArcPoint*           points[] = {b.start.min, b.start.max, b.end.min, b.end.max};
    // Read after the construction, which may itself take points out of this shared pool.
    int                 before = ArcPoint::get_pool().get_length();
    b.destroy();
    EXPECT_EQ(ArcPoint::get_pool().get_length(), before + 4);
    for (ArcPoint* p : points) EXPECT_TRUE(p->isInPool());
    EXPECT_EQ(b.start.min, nullptr);
    EXPECT_EQ(b.end.max, nullptr);
    b.destroy();  // safe twice
    // Still four more and not eight: a point put back twice could be handed to two users at once.
    EXPECT_EQ(ArcPoint::get_pool().get_length(), before + 4);
}
