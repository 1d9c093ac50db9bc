/*
 * Checks ArcRect's pooling, its geometry and its conversions. Pool tests follow one rectangle from
 * get or weak to put and compare the pool's length around the step, as the pool is shared between
 * tests. Operations that read a weak rectangle or point give it back themselves, so geometry tests
 * can pass weak arguments inline and forget them. Rectangles that the tests keep are owned by a
 * shared_ptr or put back by hand.
 */
#include "arc/math/ArcRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "arc/math/ArcPoint.h"
#include "dais/geom/Rectangle.h"

using namespace arc;

namespace {

int rectPoolLength() {
    return ArcRect::get_pool().get_length();
}

// Compares exactly, without a tolerance, so expected values must be representable results. NaN
// would fail here even against NaN.
void expectRect(const ArcRect* r, double x, double y, double w, double h) {
    EXPECT_EQ(r->x, x);
    EXPECT_EQ(r->y, y);
    EXPECT_EQ(r->width, w);
    EXPECT_EQ(r->height, h);
}

}  // namespace

TEST(ArcRectPool, ARectangleHeldInPlaceNeverEntersThePool) {
    ArcRect held(ArcRect::InPlace{});
    int     before = rectPoolLength();
    held.put();
    EXPECT_EQ(rectPoolLength(), before);
    EXPECT_FALSE(held.isInPool());
    // The newest entry comes out first, so a wrongly stored held would be returned by this get.
    ArcRect* taken = ArcRect::get();
    EXPECT_NE(taken, &held);
    taken->put();
}

// Every object holds one in place: its pool marks share the padding after the edges, with no second vtable.
TEST(ArcRectPool, ARectangleIsAnObjectItsEdgesAndItsMarks) {
    // With 8-byte doubles the edges take 32 bytes and the marks at most one more 8-byte unit.
    EXPECT_EQ(sizeof(ArcRect), sizeof(lang::Object) + 4 * sizeof(double) + 8);
}

TEST(ArcRectPool, GetPutLastInFirstOutAndPutTwiceStoresOnce) {
    ArcRect* r = ArcRect::get(1, 2, 3, 4);
    expectRect(r, 1, 2, 3, 4);
    EXPECT_FALSE(r->isInPool());
    int before = rectPoolLength();
    r->put();
    r->put();
    EXPECT_EQ(rectPoolLength(), before + 1);
    EXPECT_EQ(ArcRect::get(), r);
    // A get without arguments resets the edges, so nothing of the earlier 1, 2, 3, 4 remains.
    expectRect(r, 0, 0, 0, 0);
    r->put();
}

TEST(ArcRectWeakArguments, ReleasedExactlyOnceByEveryReadingOperation) {
    // Unlike the point's copyTo, the rectangle's copyTo releases a weak destination, so the caller
    // must not rely on it afterwards. The intersection writes into r because a result taken from
    // the pool would disturb the length check.
    struct Case {
        const char*                             name;
        std::function<void(ArcRect*, ArcRect*)> call;
    } cases[] = {
        {"overlaps", [](ArcRect* r, ArcRect* a) { r->overlaps(a); }},
        {"union", [](ArcRect* r, ArcRect* a) { r->union_(a); }},
        {"equals", [](ArcRect* r, ArcRect* a) { r->equals(a); }},
        {"copyFrom", [](ArcRect* r, ArcRect* a) { r->copyFrom(a); }},
        {"copyTo", [](ArcRect* r, ArcRect* a) { r->copyTo(a); }},
        {"intersection", [](ArcRect* r, ArcRect* a) { r->intersection(a, r); }},
    };
    for (const auto& c : cases) {
        ArcRect* self = ArcRect::get(0, 0, 10, 10);
        ArcRect* arg = ArcRect::weak(5, 5, 10, 10);
        int      before = rectPoolLength();
        c.call(self, arg);
        EXPECT_TRUE(arg->isInPool()) << c.name;
        EXPECT_FALSE(arg->isWeak()) << c.name;
        EXPECT_EQ(rectPoolLength(), before + 1) << c.name;
        EXPECT_FALSE(self->isInPool()) << c.name;
        self->put();
    }
    ArcRect* self = ArcRect::get();
    ArcRect* owned = ArcRect::get(1, 1, 1, 1);
    // An argument without the weak mark stays with its caller.
    self->overlaps(owned);
    EXPECT_FALSE(owned->isInPool());
    owned->put();
    self->put();
}

TEST(ArcRectWeakArguments, PointArgumentsAreReleasedToo) {
    ArcRect*  r = ArcRect::get(0, 0, 10, 10);
    ArcPoint* p1 = ArcPoint::weak(20, 20);
    ArcPoint* p2 = ArcPoint::weak(-1, 3);
    r->containsPoint(p1);
    // Checked before the next weak call, which may hand out this very object again. The point lies
    // outside the rectangle, so the release does not depend on the answer.
    EXPECT_TRUE(p1->isInPool());
    r->fromTwoPoints(ArcPoint::weak(1, 1), p2);
    EXPECT_TRUE(p2->isInPool());
    ArcPoint* p3 = ArcPoint::weak(50, 50);
    r->unionWithPoint(p3);
    EXPECT_TRUE(p3->isInPool());
    r->put();
}

TEST(ArcRect, OverlapIsStrict) {
    // Sharing only an edge is no overlap: 10 is not below 0 + 10, while 9.9 is. A box without size
    // overlaps when it lies strictly inside, as at (5, 5), but not on the edge at (10, 5). NaN
    // makes the comparisons false.
    struct Case {
        double x, y, w, h;
        bool   overlaps;
    } cases[] = {
        {10, 0, 10, 10, false}, {9.9, 0, 10, 10, true}, {5, 5, 0, 0, true},
        {10, 5, 0, 0, false},   {0, 10, 10, 10, false}, {std::nan(""), 0, 10, 10, false},
    };
    auto base = lang::make<ArcRect>(0, 0, 10, 10);
    for (const auto& c : cases) {
        EXPECT_EQ(base->overlaps(ArcRect::weak(c.x, c.y, c.w, c.h)), c.overlaps) << c.x << "," << c.y;
    }
}

TEST(ArcRect, IntersectionKeepsAGivenResultWhenThereIsNoOverlap) {
    auto     base = lang::make<ArcRect>(0, 0, 10, 10);
    // Both reach from 5 to 10 on each axis, which leaves 5, 5 with size 5 by 5.
    ArcRect* overlap = base->intersection(ArcRect::weak(5, 5, 10, 10));
    expectRect(overlap, 5, 5, 5, 5);
    overlap->put();

    auto given = lang::make<ArcRect>(7, 7, 7, 7);
    // The rectangles only touch, so the given result comes back with its old 7s. A caller who
    // reuses a result must clear it first to recognise this case.
    EXPECT_EQ(base->intersection(ArcRect::weak(10, 0, 5, 5), given.get()), given.get());
    expectRect(given.get(), 7, 7, 7, 7);

    // Without a given result the caller gets a zeroed rectangle from the pool and has to put it
    // back.
    ArcRect* none = base->intersection(ArcRect::weak(10, 0, 5, 5));
    expectRect(none, 0, 0, 0, 0);
    EXPECT_FALSE(none->isInPool());
    none->put();
}

TEST(ArcRect, ContainsPointIncludesEveryEdge) {
    auto r = lang::make<ArcRect>(0, 0, 10, 10);
    // The far corner counts here, although a rectangle starting at that corner would not overlap.
    EXPECT_TRUE(r->containsPoint(ArcPoint::weak(10, 10)));
    EXPECT_TRUE(r->containsPoint(ArcPoint::weak(0, 0)));
    EXPECT_FALSE(r->containsPoint(ArcPoint::weak(10.001, 5)));
}

TEST(ArcRect, EqualsWithinEpsilon) {
    auto r = lang::make<ArcRect>();
    EXPECT_TRUE(r->equals(ArcRect::weak(1e-07, 0, 0, 0)));
    EXPECT_FALSE(r->equals(ArcRect::weak(2e-07, 0, 0, 0)));
    // One NaN among the four values is enough to make rectangles unequal.
    EXPECT_FALSE(r->equals(ArcRect::weak(0, 0, std::nan(""), 0)));
}

TEST(ArcRect, EdgesMoveOneSideOnly) {
    auto r = lang::make<ArcRect>(0, 0, 10, 10);
    // The right side stays at 10, so the width becomes 10 - 15 = -5; nothing clamps it at 0.
    EXPECT_EQ(r->set_left(15), 15);
    expectRect(r.get(), 15, 0, -5, 10);
    r->set(0, 0, 10, 10);
    r->set_right(5);
    expectRect(r.get(), 0, 0, 5, 10);
    // The bottom stays at 10, so the height shrinks to 10 - 4 = 6. Setting the bottom to 20 then
    // leaves the top alone and gives 20 - 4 = 16.
    r->set_top(4);
    expectRect(r.get(), 0, 4, 5, 6);
    r->set_bottom(20);
    expectRect(r.get(), 0, 4, 5, 16);
    EXPECT_EQ(r->get_right(), 5);
    EXPECT_EQ(r->get_bottom(), 20);
}

TEST(ArcRect, IsEmptyOnlyForAZeroSide) {
    EXPECT_TRUE(lang::make<ArcRect>(0, 0, 0, 5)->get_isEmpty());
    EXPECT_TRUE(lang::make<ArcRect>(0, 0, 5, 0)->get_isEmpty());
    // A negative side is not empty, so code that needs a positive area must test for that itself.
    EXPECT_FALSE(lang::make<ArcRect>(0, 0, -5, 3)->get_isEmpty());
}

TEST(ArcRect, RoundingTakesHalvesUpAndWrapsThrough32Bits) {
    // The four values are rounded independently, sizes included, and not by way of the right and
    // bottom edges. The height wraps to 3000000000 - 4294967296 = -1294967296.
    auto r = lang::make<ArcRect>(2.5, -2.5, -0.5, 3000000000.0);
    r->round();
    expectRect(r.get(), 3, -2, 0, -1294967296);
    r->set(2.5, -2.5, -0.5, 0.2);
    r->floor();
    expectRect(r.get(), 2, -3, -1, 0);
    r->set(2.5, -2.5, -0.5, 0.2);
    r->ceil();
    expectRect(r.get(), 3, -2, 0, 1);
}

TEST(ArcRect, FromTwoPointsIgnoresTheirOrder) {
    auto a = lang::make<ArcRect>(), b = lang::make<ArcRect>();
    // The smaller coordinates give the corner (2, 1); the differences give 5 - 2 = 3 and 7 - 1 =
    // 6.
    a->fromTwoPoints(ArcPoint::weak(5, 1), ArcPoint::weak(2, 7));
    b->fromTwoPoints(ArcPoint::weak(2, 7), ArcPoint::weak(5, 1));
    expectRect(a.get(), 2, 1, 3, 6);
    expectRect(b.get(), 2, 1, 3, 6);
}

TEST(ArcRect, UnionsGrowAndKeepNaN) {
    auto r = lang::make<ArcRect>(0, 0, 10, 10);
    r->union_(ArcRect::weak(5, -5, 10, 10));
    // The sides become 0, -5, 15 and 10, hence a size of 15 by 15. The point then moves the left
    // side to -3 and the bottom to 20, giving 18 by 25.
    expectRect(r.get(), 0, -5, 15, 15);
    r->unionWithPoint(ArcPoint::weak(-3, 20));
    expectRect(r.get(), -3, -5, 18, 25);
    // NaN has to survive the union; a plain std::min keeps its first argument when the second is
    // NaN and would hide it.
    r->union_(ArcRect::weak(std::nan(""), 0, 1, 1));
    EXPECT_TRUE(std::isnan(r->x));
}

TEST(ArcRect, PlatformRectangleAndOffset) {
    auto r = lang::make<ArcRect>(1, 2, 3, 4);
    EXPECT_EQ(r->copyToFlash(), dais::Rectangle(1, 2, 3, 4));
    // The offset moves the position to 5 + 1 and 6 - 1 and leaves the size alone.
    r->copyFromFlash(dais::Rectangle(5, 6, 7, 8))->offset(1, -1);
    expectRect(r.get(), 6, 5, 7, 8);
}

TEST(ArcRect, TextForm) {
    EXPECT_EQ(lang::make<ArcRect>(1, 2, 3.14159, 4)->toString(), "(x: 1 | y: 2 | w: 3.142 | h: 4)");
    EXPECT_EQ(lang::make<ArcRect>()->toString(), "(x: 0 | y: 0 | w: 0 | h: 0)");
}
