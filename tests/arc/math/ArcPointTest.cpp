/*
 * Checks how ArcPoint objects move between callers and one shared pool, how weak arguments go back
 * to it, what the arithmetic yields, and how callback and named points behave. A pooled point
 * comes from get or weak and must be returned with put, by the test or by the operation that read
 * it. Points made with lang::make belong to a shared_ptr and stay outside the pool. The pool is
 * static and outlives each test, so lengths are compared with a reading taken shortly before the
 * step under test.
 */
#include "arc/math/ArcPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "arc/math/ArcCallbackPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/math/ArcVector.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Point.h"
#include "lang/PropertyTable.h"

using namespace arc;

namespace {

// The absolute length depends on which tests ran earlier in the process, so only the difference
// between two readings means something.
int poolLength() {
    return ArcPoint::get_pool().get_length();
}

}  // namespace

TEST(ArcPointPool, APointHeldInPlaceNeverEntersThePool) {
    ArcPoint held(ArcPoint::InPlace{}, 3, 4);
    EXPECT_EQ(held.get_x(), 3);
    EXPECT_EQ(held.get_y(), 4);
    int before = poolLength();
    held.put();
    held.put();
    EXPECT_EQ(poolLength(), before);
    EXPECT_FALSE(held.isInPool());
    // The pool hands out its newest entry first, so this get would return held if either put had
    // stored it.
    ArcPoint* taken = ArcPoint::get(1, 1);
    EXPECT_NE(taken, &held);
    taken->put();
}

TEST(ArcPointPool, GetSetsCoordinatesAndPutGivesTheSamePointBackLastInFirstOut) {
    ArcPoint* a = ArcPoint::get(3, 4);
    ArcPoint* b = ArcPoint::get(5, 6);
    EXPECT_EQ(a->get_x(), 3);
    EXPECT_EQ(a->get_y(), 4);
    EXPECT_FALSE(a->isWeak());
    EXPECT_FALSE(a->isInPool());
    a->put();
    b->put();
    EXPECT_TRUE(a->isInPool());
    // b was put last and so comes out first; the next get then reaches a and overwrites its 3, 4
    // with 7, 8.
    EXPECT_EQ(ArcPoint::get(), b);
    ArcPoint* again = ArcPoint::get(7, 8);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->get_x(), 7);
    EXPECT_FALSE(again->isInPool());
    a->put();
    b->put();
}

TEST(ArcPointPool, PutTwiceStoresOnce) {
    ArcPoint* p = ArcPoint::get();
    // Read after get, because get itself shortens a pool that is not empty. A reading taken before
    // it would see no growth once the point is back.
    int       before = poolLength();
    p->put();
    p->put();
    EXPECT_EQ(poolLength(), before + 1);
}

TEST(ArcPointPool, WeakMarksAndRelease) {
    ArcPoint* weak = ArcPoint::weak(1, 2);
    EXPECT_TRUE(weak->isWeak());
    // Storing a point also clears its weak mark; otherwise its next holder would lose it to the
    // first operation that reads it.
    weak->put();
    EXPECT_FALSE(weak->isWeak());
    EXPECT_TRUE(weak->isInPool());

    ArcPoint* owned = ArcPoint::get();
    // putWeak releases only a point marked weak, so this one stays with the test and still needs
    // its own put.
    owned->putWeak();
    EXPECT_FALSE(owned->isInPool());
    owned->put();
}

// The pool keeps only the points it made: one owned by a shared_ptr could be freed while the pool still held it.
TEST(ArcPointPool, PointsOwnedOutsideThePoolNeverEnterIt) {
    auto made = lang::make<ArcPoint>(1, 2);
    auto callback = lang::make<ArcCallbackPoint>([](ArcPoint*) {});
    int  before = poolLength();
    for (ArcPoint* owned : {made.get(), static_cast<ArcPoint*>(callback.get())}) {
        owned->put();
        EXPECT_FALSE(owned->isInPool());
    }
    EXPECT_EQ(poolLength(), before);
    // An unchanged length could still hide a foreign point written over a stored one, so the entry
    // handed out next is checked as well.
    ArcPoint* taken = ArcPoint::get();
    EXPECT_NE(taken, made.get());
    EXPECT_NE(taken, callback.get());
    taken->put();
}

// Every object holds several points in place, so a point is one vtable pointer and its coordinates; only the
// points the pool makes carry its marks.
TEST(ArcPointPool, APointCarriesNoLinkToASharedOwnerAndNoPoolMarks) {
    // With 8-byte pointers this is 8 + 2 * 8 = 24 bytes. Another field or a second vtable pointer
    // would break the equality.
    EXPECT_EQ(sizeof(ArcPoint), sizeof(void*) + 2 * sizeof(double));
    EXPECT_LE(sizeof(ArcPooledPoint), sizeof(ArcPoint) + 8);
}

// Every operation that only reads a point argument puts a weak one back exactly once; its Weak twin leaves it out.
TEST(ArcPointWeakArguments, ReleasedExactlyOnceByEveryReadingOperation) {
    // releases says whether the call must return its weak argument. copyTo is false because it
    // writes into the argument, which the caller still needs afterwards.
    struct Case {
        const char*                               name;
        std::function<void(ArcPoint*, ArcPoint*)> call;
        bool                                      releases;
    } cases[] = {
        {"addPoint", [](ArcPoint* p, ArcPoint* a) { p->addPoint(a); }, true},
        {"subtractPoint", [](ArcPoint* p, ArcPoint* a) { p->subtractPoint(a); }, true},
        {"copyFrom", [](ArcPoint* p, ArcPoint* a) { p->copyFrom(a); }, true},
        {"distanceTo", [](ArcPoint* p, ArcPoint* a) { p->distanceTo(a); }, true},
        {"angleBetween", [](ArcPoint* p, ArcPoint* a) { p->angleBetween(a); }, true},
        {"equals", [](ArcPoint* p, ArcPoint* a) { p->equals(a); }, true},
        {"rotate", [](ArcPoint* p, ArcPoint* a) { p->rotate(a, 30); }, true},
        {"addPointWeak", [](ArcPoint* p, ArcPoint* a) { p->addPointWeak(a); }, false},
        {"subtractPointWeak", [](ArcPoint* p, ArcPoint* a) { p->subtractPointWeak(a); }, false},
        {"copyTo", [](ArcPoint* p, ArcPoint* a) { p->copyTo(a); }, false},
    };
    for (const auto& c : cases) {
        ArcPoint* self = ArcPoint::get(5, 5);
        ArcPoint* arg = ArcPoint::weak(1, 2);
        // Both points are already taken here, so from now on only the call can change the length.
        int       before = poolLength();
        c.call(self, arg);
        EXPECT_EQ(arg->isInPool(), c.releases) << c.name;
        EXPECT_EQ(poolLength(), before + (c.releases ? 1 : 0)) << c.name;
        EXPECT_FALSE(self->isInPool()) << c.name;
        // A weak point that the call left alone is still the test's to return.
        if (!c.releases) arg->put();
        self->put();
    }
}

TEST(ArcPointWeakArguments, OwnedArgumentStaysWithItsOwner) {
    ArcPoint* self = ArcPoint::get();
    ArcPoint* arg = ArcPoint::get(1, 2);
    // The same unmarked point serves three reading calls in a row. If the first released it, the
    // pool could hand it to someone else while it is still being read.
    self->addPoint(arg)->subtractPoint(arg)->copyFrom(arg);
    EXPECT_FALSE(arg->isInPool());
    arg->put();
    self->put();
}

TEST(ArcPointWeakArguments, WeakPointAddedToItselfDoublesThenGoesBack) {
    ArcPoint* p = ArcPoint::weak(1, 2);
    int       before = poolLength();
    // Target and argument are the same object, so the release has to come after the last read: 1 +
    // 1 = 2 and 2 + 2 = 4. The coordinates can still be checked afterwards because put leaves them
    // alone and nothing takes p out in between.
    ArcPoint* result = p->addPoint(p);
    EXPECT_EQ(result, p);
    EXPECT_EQ(p->get_x(), 2);
    EXPECT_EQ(p->get_y(), 4);
    EXPECT_TRUE(p->isInPool());
    EXPECT_EQ(poolLength(), before + 1);
}

TEST(ArcPoint, ArithmeticChainsOnTheSamePoint) {
    auto p = lang::make<ArcPoint>(1, 2);
    // Both calls return the point itself: (1 + 1) * 2 = 4 and (2 + 1) * 2 = 6.
    EXPECT_EQ(p->add(1, 1)->scale(2), p.get());
    EXPECT_EQ(p->get_x(), 4);
    EXPECT_EQ(p->get_y(), 6);
    p->subtract(1, 2);
    EXPECT_EQ(p->get_x(), 3);
    EXPECT_EQ(p->get_y(), 4);
}

TEST(ArcPoint, RoundingPassesThroughA32BitInteger) {
    // Halves round towards positive infinity, so -2.5 becomes -2. A value beyond 32 bits wraps:
    // 3000000000 - 4294967296 = -1294967296. NaN becomes the lowest 32-bit integer. The -0.0
    // compares equal to 0, so the sign of a zero is not checked.
    struct Case {
        double value;
        double floor, ceil, round;
    } cases[] = {
        {2.5, 2, 3, 3},
        {-2.5, -3, -2, -2},
        {-0.5, -1, -0.0, 0},
        {3000000000.0, -1294967296, -1294967296, -1294967296},
        {std::numeric_limits<double>::quiet_NaN(), -2147483648.0, -2147483648.0, -2147483648.0},
    };
    for (const auto& c : cases) {
        auto p = lang::make<ArcPoint>(c.value, c.value);
        EXPECT_EQ(p->floor()->get_x(), c.floor) << c.value;
        // Each rounding overwrites the point, so the next one needs the raw value again.
        p->set(c.value, c.value);
        EXPECT_EQ(p->ceil()->get_y(), c.ceil) << c.value;
        p->set(c.value, c.value);
        EXPECT_EQ(p->round()->get_x(), c.round) << c.value;
    }
}

TEST(ArcPoint, AngleBetweenIsTheApproximateClockwiseBearing) {
    // Zero degrees points to negative y and angles grow towards positive x. The bearing is exact
    // at multiples of 45 degrees only: for (3, -4) the expected 90 * 3 / (3 + 4) is about 38.57,
    // while the true angle is about 36.87, so an arctangent would fail here. Two equal points give
    // 0.
    struct Case {
        double x, y, expected;
    } cases[] = {
        {0, -1, 0}, {1, 0, 90}, {0, 1, 180}, {-1, 0, -90}, {1, -1, 45}, {-1, -1, -45}, {0, 0, 0}, {3, -4, 270.0 / 7},
    };
    auto origin = lang::make<ArcPoint>();
    for (const auto& c : cases) {
        EXPECT_NEAR(origin->angleBetween(ArcPoint::weak(c.x, c.y)), c.expected, 1e-12) << c.x << "," << c.y;
    }
}

TEST(ArcPoint, EqualsWithinEpsilonInclusive) {
    auto origin = lang::make<ArcPoint>();
    // A difference of 0.0000001 on an axis still counts as equal, whatever its sign. NaN must come
    // out unequal, so the comparison has to ask whether the difference is within the bound: asking
    // whether it is beyond would be false for NaN too.
    EXPECT_TRUE(origin->equals(ArcPoint::weak(0.0000001, -0.0000001)));
    EXPECT_FALSE(origin->equals(ArcPoint::weak(0.0000002, 0)));
    EXPECT_FALSE(origin->equals(ArcPoint::weak(std::nan(""), 0)));
}

TEST(ArcPoint, RotateUsesTheFastSineAndCosine) {
    // At 45 degrees the fast functions give 0.7078125 where the true value is about 0.7071068. The
    // tolerance of 1e-7 is far below that gap, so the library's sine and cosine would fail.
    // Positive degrees take (1, 0) to (0, 1).
    struct Case {
        double degrees, x, y, tolerance;
    } cases[] = {
        {45, 0.7078125, 0.7078125, 1e-7},
        {90, 0, 1, 1e-8},
        {0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        auto p = lang::make<ArcPoint>(1, 0);
        p->rotate(ArcPoint::weak(0, 0), c.degrees);
        EXPECT_NEAR(p->get_x(), c.x, c.tolerance) << c.degrees;
        EXPECT_NEAR(p->get_y(), c.y, c.tolerance) << c.degrees;
    }
    auto p = lang::make<ArcPoint>(1, 0);
    p->rotate(ArcPoint::weak(0, 0), 0);
    EXPECT_EQ(p->get_x(), 1);  // exactly
    EXPECT_EQ(p->get_y(), 0);
}

TEST(ArcPoint, DistanceAndRectangleTests) {
    auto p = lang::make<ArcPoint>(10, 10);
    EXPECT_EQ(p->distanceTo(ArcPoint::weak(13, 14)), 5);
    // The far edge belongs to the area: 10 lies within 0 + 10 but not within 0 + 9.9.
    EXPECT_TRUE(p->inCoords(0, 0, 10, 10));
    EXPECT_FALSE(p->inCoords(0, 0, 9.9, 10));
    ArcRect* weakRect = ArcRect::weak(0, 0, 10, 10);
    EXPECT_TRUE(p->inRect(weakRect));
    EXPECT_FALSE(weakRect->isInPool());  // a weak rectangle is not released by a point test
    weakRect->put();
}

TEST(ArcPoint, TransformReadsTheOldCoordinatesForEachResult) {
    auto         p = lang::make<ArcPoint>(1, 2);
    dais::Matrix m(2, 3, 4, 5, 10, 20);
    p->transform(m);
    // The new x is 2 + 8 + 10 = 20 and the new y is 3 + 10 + 20 = 33. Computing y from the new x
    // would give 60 + 10 + 20 = 90.
    EXPECT_EQ(p->get_x(), 1 * 2 + 2 * 4 + 10);
    EXPECT_EQ(p->get_y(), 1 * 3 + 2 * 5 + 20);
}

TEST(ArcPoint, PlatformPointConversions) {
    auto        p = lang::make<ArcPoint>(1, 2);
    dais::Point flash(10, 20);
    // The add and subtract calls change the platform point and leave p alone, which is why
    // copyToFlash still yields (1, 2) below.
    p->addToFlash(flash);
    EXPECT_EQ(flash, dais::Point(11, 22));
    p->subtractFromFlash(flash);
    EXPECT_EQ(flash, dais::Point(10, 20));
    EXPECT_EQ(p->copyToFlash(), dais::Point(1, 2));
    p->copyFromFlash(flash);
    EXPECT_EQ(p->get_x(), 10);
}

TEST(ArcPoint, CopyToWithoutDestinationTakesAPooledPoint) {
    auto      p = lang::make<ArcPoint>(1, 2);
    // Without a destination the copy comes from the pool, and the caller has to put it back.
    ArcPoint* copy = p->copyTo();
    EXPECT_NE(copy, p.get());
    EXPECT_EQ(copy->get_y(), 2);
    EXPECT_FALSE(copy->isInPool());
    copy->put();
}

TEST(ArcPoint, ToVectorIsANewPooledPoint) {
    auto      p = lang::make<ArcPoint>(3, 4);
    ArcVector v = p->toVector();
    EXPECT_NE(v.point(), p.get());
    EXPECT_EQ(v.get_length(), 5);
    // Being unmarked, the vector's point survives operations that read it and must be put back by
    // hand.
    EXPECT_FALSE(v->isWeak());
    v->put();
}

TEST(ArcPoint, TextForm) {
    // Numbers keep at most three decimals and drop trailing zeros; 0.0005 rounds up to 0.001.
    struct Case {
        double      x, y;
        const char* text;
    } cases[] = {
        {1.23456, -2, "(x: 1.235 | y: -2)"},
        {1, 2, "(x: 1 | y: 2)"},
        {0.0005, 1e20, "(x: 0.001 | y: 1e+20)"},
    };
    for (const auto& c : cases) EXPECT_EQ(lang::make<ArcPoint>(c.x, c.y)->toString(), c.text);
    // The length check would show extra bytes behind the visible text, such as a counted
    // terminator.
    EXPECT_EQ(std::string(lang::make<ArcPoint>(1.23456, -2)->toString()).size(), 18u);
}

TEST(ArcCallbackPoint, OneCallbackServesAllThree) {
    // Declared before p and so destroyed after it, because the callback keeps a reference to this
    // counter.
    int  calls = 0;
    auto p = lang::make<ArcCallbackPoint>(lang::detached([&calls](ArcPoint*) { ++calls; }));
    EXPECT_EQ(calls, 0);  // building calls nothing
    p->set(1, 2);
    EXPECT_EQ(calls, 3);  // x, y, both
    p->add(1, 1);
    EXPECT_EQ(calls, 5);  // x, y
    p->put();
    EXPECT_FALSE(p->isInPool());
}

TEST(ArcCallbackPoint, ReportsEachChangeToItsOwnCallbackInOrder) {
    // Each entry holds the coordinate as the callback saw it, so the log shows that the new value
    // was stored before the call as well as the order.
    std::vector<std::string> log;
    auto                     p = lang::make<ArcCallbackPoint>(
        lang::detached([&log](ArcPoint* q) { log.push_back("x" + std::to_string(int(q->get_x()))); }),
        lang::detached([&log](ArcPoint* q) { log.push_back("y" + std::to_string(int(q->get_y()))); }),
        lang::detached([&log](ArcPoint*) { log.push_back("xy"); }));
    p->set_y(5);
    EXPECT_EQ(log, (std::vector<std::string>{"y5"}));
    log.clear();
    // An identity matrix with an offset of 1, 1 moves (0, 5) to (1, 6).
    p->transform(dais::Matrix(1, 0, 0, 1, 1, 1));  // through set: all three
    EXPECT_EQ(log, (std::vector<std::string>{"x1", "y6", "xy"}));
    log.clear();
    // Turning by 0 degrees leaves the values as they were, yet both setters still report.
    p->rotate(ArcPoint::weak(0, 0), 0);  // through the setters: x then y, no both-axes call
    EXPECT_EQ(log, (std::vector<std::string>{"x1", "y6"}));
}

TEST(ArcCallbackPoint, DestroyEmptiesTheCallbacks) {
    int  calls = 0;
    auto p = lang::make<ArcCallbackPoint>(lang::detached([&calls](ArcPoint*) { ++calls; }));
    p->destroy();
    // The setters must cope with missing callbacks: the value is stored and nothing is called.
    p->set(1, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(p->get_x(), 1);
}

TEST(ArcPointByName, APooledPointIsNamedWithoutAnOwner) {
    ArcPoint*     pooled = ArcPoint::get(1, 2);
    lang::Dynamic named = lang::PropertyTable::ref(pooled);
    EXPECT_EQ(named.instance().get(), pooled);
    // A count of 0 beside a valid pointer means that named neither keeps the point alive nor frees
    // it, so it is used only before the put below.
    EXPECT_EQ(named.instance().use_count(), 0);
    EXPECT_TRUE(lang::PropertyTable::write(named, "x", lang::Dynamic(5.0)));
    EXPECT_EQ(pooled->get_x(), 5);
    pooled->put();
}

// A tween that resolved a group's "scale" holds the callback point; the group letting go must not free it.
TEST(ArcPointByName, ACallbackPointNamedByNameOutlivesItsOwnersReference) {
    int           calls = 0;
    auto          callback = lang::make<ArcCallbackPoint>(lang::detached([&calls](ArcPoint*) { ++calls; }));
    // Only a raw pointer is passed in, yet the result shares ownership; after the reset below,
    // named is what keeps the point alive.
    lang::Dynamic named = lang::PropertyTable::ref(callback.get());
    callback.reset();
    EXPECT_TRUE(lang::PropertyTable::write(named, "x", lang::Dynamic(3.0)));
    EXPECT_EQ(lang::PropertyTable::read(named, "x").asFloat(), 3);
    // Writing by name goes through the setter, so the x callback ran once; reading calls nothing.
    EXPECT_EQ(calls, 1);
}
