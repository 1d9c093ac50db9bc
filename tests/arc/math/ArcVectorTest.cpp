/*
 * Checks vector arithmetic on ArcVector, a view that converts to and from an ArcPoint pointer and
 * shares that type's pool. Most cases take operands from Owned, whose points the test itself
 * holds, so just the results drawn from the pool need a put() afterwards. expectXY compares both
 * components, exactly unless a tolerance is passed. The final test runs a table of operations and
 * watches the pool length to pin down which of them give a weak argument back.
 */
#include "arc/math/ArcVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "arc/math/ArcCallbackPoint.h"

using namespace arc;

namespace {

const double PI = std::numbers::pi;

/// A vector on a point owned by the test, so nothing leaks into the pool.
struct Owned {
    std::shared_ptr<ArcPoint> point;
    Owned(double x, double y) : point(lang::make<ArcPoint>(x, y)) {}
    // The view holds a raw pointer, so it is valid only while this Owned lives. In (*Owned(1,
    // 0)).isNormalized() the temporary lasts to the end of the full expression, which is long
    // enough.
    ArcVector operator*() const { return point.get(); }
};

// With the default tolerance of 0 the values must be equal, although -0.0 still matches 0. A NaN
// component fails at any tolerance, so NaN results are tested with std::isnan or isValid()
// instead.
void expectXY(ArcVector v, double x, double y, double tolerance = 0) {
    EXPECT_NEAR(v.get_x(), x, tolerance);
    EXPECT_NEAR(v.get_y(), y, tolerance);
}

}  // namespace

TEST(ArcVector, IsThePointItself) {
    ArcVector v = ArcVector::get(3, 4);
    ArcPoint* p = v;
    EXPECT_EQ(v.get_length(), 5);
    EXPECT_EQ(p->get_x(), 3);
    v->put();
    EXPECT_TRUE(p->isInPool());
    EXPECT_EQ(&ArcVector::get_pool(), &ArcPoint::get_pool());
}

TEST(ArcVector, EpsilonSquaredIsTheDoubleProduct) {
    // The literal lies just under 1e-14, so a constant written as 1e-14 would fail this exact
    // comparison.
    EXPECT_EQ(ArcVector::EPSILON_SQUARED, 9.999999999999998e-15);
}

TEST(ArcVector, ZeroAndNormalizedTests) {
    // The bound is strict: a component of exactly 1e-7 already counts as non-zero.
    EXPECT_FALSE((*Owned(1e-7, 0)).isZero());
    // Both components are below 1e-7, yet the length is about 1.4e-7. The vector counting as zero
    // shows that the components are tested one by one, not the length.
    Owned tiny(9.9e-8, -9.9e-8);
    EXPECT_TRUE((*tiny).isZero());
    (*tiny).normalize();
    // A vector that counts as zero has no usable direction, so normalize() and the later
    // set_length(5) leave it untouched instead of scaling up rounding noise.
    expectXY(*tiny, 9.9e-8, -9.9e-8);
    EXPECT_FALSE((*tiny).isNormalized());
    EXPECT_EQ((*tiny).get_dx(), 0);
    EXPECT_EQ((*tiny).get_radians(), 0);
    (*tiny).set_length(5);
    expectXY(*tiny, 9.9e-8, -9.9e-8);
    EXPECT_TRUE((*Owned(1, 0)).isNormalized());
    EXPECT_FALSE((*Owned(1.0000001, 0)).isNormalized());
    EXPECT_FALSE((*Owned(std::nan(""), 0)).isValid());
    EXPECT_FALSE((*Owned(INFINITY, 0)).isValid());
}

TEST(ArcVector, ParallelAndPerpendicularUseRawProducts) {
    // The products are not divided by the lengths. For a and b the cross product is 1e-16, small
    // enough to pass as parallel although they stand at right angles. For c and d it is 1e4 * 1e-6
    // = 0.01, which fails although their directions differ by only about 1e-10 radians.
    Owned a(1e-8, 0), b(0, 1e-8), c(1e4, 0), d(1e4, 1e-6);
    EXPECT_TRUE((*a).isParallel(*b));
    EXPECT_TRUE((*a).isPerpendicular(*b));
    EXPECT_FALSE((*c).isParallel(*d));
}

TEST(ArcVector, LinesAndSegments) {
    Owned dir(1, 0), a(0, 0), b(2, -1), v(0, 1);
    // The ratio tells how many lengths of dir lead from a to the other line: cross(b - a, v) /
    // cross(dir, v) = 2 / 1 = 2, so the lines meet at (2, 0).
    EXPECT_EQ((*dir).ratio(*a, *b, *v), 2);
    ArcVector hit = (*dir).findIntersection(*a, *b, *v);
    expectXY(hit, 2, 0);
    // The meeting point lies 2 lengths along dir, beyond the segment's end at 1, so the result is
    // NaN. It is written into hit, which is handed in for reuse, and no second point has to be put
    // back.
    ArcVector missed = (*dir).findIntersectionInBounds(*a, *b, *v, hit);
    EXPECT_EQ(missed.point(), hit.point());
    EXPECT_TRUE(std::isnan(missed.get_x()) && std::isnan(missed.get_y()));

    // Now the crossing lies halfway along both segments: 2 of 4 on longDir, and 1 of 2 on v2
    // starting from (2, -1).
    Owned longDir(4, 0), v2(0, 2);
    expectXY((*longDir).findIntersectionInBounds(*a, *b, *v2, hit), 2, 0);
    hit->put();

    Owned parallel(2, 0);
    EXPECT_TRUE(std::isnan((*dir).ratio(*a, *b, *parallel)));
    // The cross product with v is just 1e-8, so these lines are treated as parallel even though
    // they are perpendicular.
    Owned shortDir(1e-8, 0);
    EXPECT_TRUE(std::isnan((*shortDir).ratio(*a, *b, *v)));
}

TEST(ArcVector, ProjectionsAndBounces) {
    Owned     v(3, 4), onto(2, 0), zero(0, 0);
    // The dot product is 6 and the squared length of onto is 4, so the result is (2, 0) * 1.5 =
    // (3, 0). The target need not have unit length.
    ArcVector projected = (*v).projectTo(*onto);
    expectXY(projected, 3, 0);
    (*v).projectTo(*zero, projected);
    EXPECT_FALSE(projected.isValid());
    projected->put();

    Owned up(0, -1);
    Owned ball(1, 1);
    // The part along the normal is reversed: v · n = -1, and v - 2 * (-1) * n = (1, -1).
    expectXY((*ball).bounce(*up), 1, -1);
    Owned slide(1, 1);
    // With the default coefficients the sideways part is lost and only the reversed normal part
    // remains. Passing 1 for both, as below, keeps the sideways part and gives the plain bounce.
    expectXY((*slide).bounceWithFriction(*up), 0, -1);
    Owned grip(1, 1);
    expectXY((*grip).bounceWithFriction(*up, 1, 1), 1, -1);
}

TEST(ArcVector, AnglesBetweenVectors) {
    Owned right(1, 0), left(-1, 0), zero(0, 0);
    EXPECT_EQ((*right).radiansBetween(*right), 0);
    EXPECT_DOUBLE_EQ((*right).radiansBetween(*left), PI);
    EXPECT_DOUBLE_EQ((*right).degreesBetween(*left), 180);
    EXPECT_TRUE(std::isnan((*right).radiansBetween(*zero)));
}

TEST(ArcVector, SideOfALine) {
    // y grows downwards, so (0, 1) is below the line and gives 1. The point (2, 0) lies past a and
    // still gives 0: the line through origin and a has no end.
    Owned origin(0, 0), a(1, 0), below(0, 1), above(0, -1), on(2, 0);
    EXPECT_EQ((*origin).sign(*a, *below), 1);
    EXPECT_EQ((*origin).sign(*a, *above), -1);
    EXPECT_EQ((*origin).sign(*a, *on), 0);
}

TEST(ArcVector, TruncateAndLength) {
    Owned v(3, 4);
    (*v).truncate(10);
    // The length of 5 is under the limit, but the components may be recomputed from length and
    // angle, hence the tolerance.
    expectXY(*v, 3, 4, 1e-12);
    (*v).truncate(-5);
    // The smaller of the limit and the length wins, so a limit of -5 becomes a length of -5 and
    // turns the vector round.
    expectXY(*v, -3, -4, 1e-12);
    (*v).truncate(std::nan(""));
    EXPECT_TRUE(std::isnan((*v).get_x()) && std::isnan((*v).get_y()));
    Owned w(3, 4);
    (*w).truncate(2.5);
    EXPECT_NEAR((*w).get_length(), 2.5, 1e-12);
    (*w).set_degrees(90);
    // Setting the angle keeps the length, so the 2.5 left by truncate() moves onto the y axis.
    expectXY(*w, 0, 2.5, 1e-12);
}

TEST(ArcVector, RoundingAndRotation) {
    Owned v(2.5, -2.5);
    // Halves round upwards, so -2.5 becomes -2, where std::round would give -3.
    expectXY((*v).round(), 3, -2);
    Owned big(3.0e9, 0);
    // The result wraps like a signed 32-bit integer: 3000000000 - 2^32 = -1294967296.
    expectXY((*big).floor(), 3.0e9 - 4294967296.0, 0);
    Owned turn(1, 0);
    (*turn).rotateByDegrees(90);
    expectXY(*turn, 0, 1, 1e-15);
    (*turn).rightNormal(turn.point.get());
    // The operand is also the output here, so both components must be read before either is
    // written. Writing x = -1 first and then copying it into y would give (-1, -1) instead of (-1,
    // 0).
    expectXY(*turn, -1, 0, 1e-15);
}

TEST(ArcVector, NewResultsComeFromThePoolAndLeaveTheOperand) {
    Owned     v(1, 2);
    ArcVector scaled = (*v).scaleNew(3), added = (*v).addNew(ArcPoint::weak(1, 1)), negated = (*v).negateNew();
    expectXY(scaled, 3, 6);
    expectXY(added, 2, 3);
    expectXY(negated, -1, -2);
    expectXY(*v, 1, 2);
    // The results are ordinary pooled points, not weak ones, so the caller has to put them back.
    for (ArcVector r : {scaled, added, negated}) {
        EXPECT_FALSE(r->isWeak());
        r->put();
    }
}

TEST(ArcVector, CallbackPointSeesEveryChangeInOrder) {
    std::vector<std::string> log;
    // The "xy" callback stays silent throughout, because these operations set one component at a
    // time. The order is part of the contract too: zero() writes y before x, while add() and
    // negate() write x first.
    auto                     p = lang::make<ArcCallbackPoint>(lang::detached([&log](ArcPoint*) { log.push_back("x"); }),
                                          lang::detached([&log](ArcPoint*) { log.push_back("y"); }),
                                          lang::detached([&log](ArcPoint*) { log.push_back("xy"); }));
    ArcVector                v = p.get();
    v.zero();
    EXPECT_EQ(log, (std::vector<std::string>{"y", "x"}));
    log.clear();
    v.add(1, 1).negate();
    EXPECT_EQ(log, (std::vector<std::string>{"x", "y", "x", "y"}));
}

// Every releasing operation puts a weak argument back exactly once; the Weak twins and the operand never.
TEST(ArcVector, WeakArgumentsReleasedExactlyOnce) {
    // The lambdas give the calls one signature, and name identifies the failing row. Where an
    // operation takes a result argument, v itself is passed, so there is no further point to put
    // back.
    struct Case {
        const char*                               name;
        std::function<void(ArcVector, ArcPoint*)> call;
        bool                                      releases;
    } cases[] = {
        {"dotProduct", [](ArcVector v, ArcPoint* a) { v.dotProduct(a); }, true},
        {"dotProductWeak", [](ArcVector v, ArcPoint* a) { v.dotProductWeak(a); }, false},
        {"dotProdWithNormalizing", [](ArcVector v, ArcPoint* a) { v.dotProdWithNormalizing(a); }, true},
        {"isPerpendicular", [](ArcVector v, ArcPoint* a) { v.isPerpendicular(a); }, true},
        {"crossProductLength", [](ArcVector v, ArcPoint* a) { v.crossProductLength(a); }, true},
        {"crossProductLengthWeak", [](ArcVector v, ArcPoint* a) { v.crossProductLengthWeak(a); }, false},
        {"isParallel", [](ArcVector v, ArcPoint* a) { v.isParallel(a); }, true},
        {"isParallelWeak", [](ArcVector v, ArcPoint* a) { v.isParallelWeak(a); }, false},
        {"perpProduct", [](ArcVector v, ArcPoint* a) { v.perpProduct(a); }, true},
        {"perpProductWeak", [](ArcVector v, ArcPoint* a) { v.perpProductWeak(a); }, false},
        {"dist", [](ArcVector v, ArcPoint* a) { v.dist(a); }, true},
        {"distSquared", [](ArcVector v, ArcPoint* a) { v.distSquared(a); }, true},
        {"copyFrom", [](ArcVector v, ArcPoint* a) { v.copyFrom(a); }, true},
        {"radiansBetween", [](ArcVector v, ArcPoint* a) { v.radiansBetween(a); }, true},
        {"degreesBetween", [](ArcVector v, ArcPoint* a) { v.degreesBetween(a); }, true},
        {"bounce", [](ArcVector v, ArcPoint* a) { v.bounce(a); }, true},
        {"bounceWithFriction", [](ArcVector v, ArcPoint* a) { v.bounceWithFriction(a); }, true},
        {"projectToNormalized", [](ArcVector v, ArcPoint* a) { v.projectToNormalized(a, v); }, true},
        {"projectToNormalizedWeak", [](ArcVector v, ArcPoint* a) { v.projectToNormalizedWeak(a, v); }, false},
        {"projectTo", [](ArcVector v, ArcPoint* a) { v.projectTo(a, v); }, true},
        {"rotate", [](ArcVector v, ArcPoint* a) { v.rotate(a, 10); }, true},
        {"ratio", [](ArcVector v, ArcPoint* a) { v.ratio(a, a, a); }, true},
        {"ratioWeak", [](ArcVector v, ArcPoint* a) { v.ratioWeak(a, a, a); }, false},
        {"findIntersection", [](ArcVector v, ArcPoint* a) { v.findIntersection(a, a, a, v); }, true},
        {"findIntersectionInBounds", [](ArcVector v, ArcPoint* a) { v.findIntersectionInBounds(a, a, a, v); }, true},
    };
    for (const auto& c : cases) {
        // The operand is weak as well, so an operation that wrongly released its own vector would
        // be caught below.
        ArcVector operand = ArcVector::weak(3, 4);
        ArcPoint* arg = ArcPoint::weak(1, 2);
        // Taken after both points have left the pool, so the difference afterwards comes from the
        // call alone.
        int       before = ArcPoint::get_pool().get_length();
        c.call(operand, arg);
        EXPECT_EQ(arg->isInPool(), c.releases) << c.name;
        // isInPool() cannot tell one put from two, but the length can. This matters for ratio(a,
        // a, a) and similar rows, where the same point fills three parameters and must still go
        // back once.
        EXPECT_EQ(ArcPoint::get_pool().get_length(), before + (c.releases ? 1 : 0)) << c.name;
        EXPECT_FALSE(operand->isInPool()) << c.name;
        arg->put();
        operand->put();
    }
}
