/*
 * Does two-dimensional vector arithmetic on a point reached through `_point`. The methods are
 * const because they change that point and not the handle, and many return `*this` so that calls
 * can be chained. Where a method releases a point argument itself, it does so with `putWeak` after
 * the last read; the variants ending in `Weak` leave that to the caller, which lets a larger
 * operation read the same argument several times. Intermediate results go into three shared
 * scratch points, whose contents last only until the next method that uses them.
 */
#include "arc/math/ArcVector.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "dais/geom/Matrix.h"
#include "dais/geom/Point.h"
#include "lang/Num.h"

namespace arc {

namespace {

constexpr double PI = std::numbers::pi;

// The index must be 0, 1 or 2. The points are made once and shared by all vectors: `_vector1` is
// overwritten by `dotProdWithNormalizing`, `ratioOf` and `bounceWithFriction`, so do not keep a
// value in it across those calls.
ArcPoint* scratch(int index) {
    static const std::shared_ptr<ArcPoint> vectors[3] = {lang::make<ArcPoint>(), lang::make<ArcPoint>(),
                                                         lang::make<ArcPoint>()};
    return vectors[index].get();
}

}  // namespace

ArcPoint* ArcVector::_vector1() {
    return scratch(0);
}
ArcPoint* ArcVector::_vector2() {
    return scratch(1);
}
ArcPoint* ArcVector::_vector3() {
    return scratch(2);
}

// making, copying and setting

ArcVector ArcVector::set(double x, double y) const {
    _point->set(x, y);
    return *this;
}

// The `New` methods start with this call and then change the result, which keeps their change off
// this vector's own point.
ArcVector ArcVector::clone(ArcPoint* target) const {
    ArcVector result = orNew(target);
    result.set_x(get_x());
    result.set_y(get_y());
    return result;
}

ArcVector ArcVector::copyFrom(ArcPoint* v) const {
    set_x(v->get_x());
    set_y(v->get_y());
    v->putWeak();
    return *this;
}

ArcVector ArcVector::copyFromFlash(const dais::Point& p) const {
    set_x(p.x);
    set_y(p.y);
    return *this;
}

ArcVector ArcVector::zero() const {
    set_x(set_y(0));
    return *this;
}

// properties

double ArcVector::get_dx() const {
    // The cosine of the vector's angle: (3, 4) gives 3 / 5 = 0.6. The zero test avoids dividing by
    // a length of 0.
    return isZero() ? 0 : get_x() / get_length();
}

double ArcVector::get_dy() const {
    return isZero() ? 0 : get_y() / get_length();
}

double ArcVector::get_length() const {
    return std::sqrt(get_lengthSquared());
}

double ArcVector::set_length(double length) const {
    // A zero vector has no direction to stretch along, so it stays as it is, and the requested
    // length is still returned.
    if (!isZero()) {
        // Read before `set_x`, which would change the angle. For (3, 4) and length 10 the result
        // is (6, 8); a negative length turns the vector round.
        double a = get_radians();
        set_x(length * std::cos(a));
        set_y(length * std::sin(a));
    }
    return length;
}

double ArcVector::get_lengthSquared() const {
    return get_x() * get_x() + get_y() * get_y();
}

double ArcVector::get_radians() const {
    // Components within EPSILON count as zero, so a vector that is only rounding noise reports
    // angle 0.
    return isZero() ? 0 : std::atan2(get_y(), get_x());
}

double ArcVector::set_radians(double radians) const {
    // Taken first, since the length would be wrong once `set_x` has replaced one component.
    double length = get_length();
    set_x(length * std::cos(radians));
    set_y(length * std::sin(radians));
    return radians;
}

double ArcVector::get_degrees() const {
    return get_radians() * (180 / PI);
}

double ArcVector::set_degrees(double degrees) const {
    set_radians(degrees * (PI / 180));
    return degrees;
}

// component arithmetic

ArcVector ArcVector::add(double x, double y) const {
    _point->add(x, y);
    return *this;
}

ArcVector ArcVector::addPoint(ArcPoint* v) const {
    _point->addPoint(v);
    return *this;
}

ArcVector ArcVector::subtract(double x, double y) const {
    _point->subtract(x, y);
    return *this;
}

ArcVector ArcVector::subtractPoint(ArcPoint* v) const {
    _point->subtractPoint(v);
    return *this;
}

ArcVector ArcVector::scale(double factor) const {
    _point->scale(factor);
    return *this;
}

ArcVector ArcVector::scaleNew(double factor) const {
    return clone().scale(factor);
}

ArcVector ArcVector::addNew(ArcPoint* v) const {
    return clone().addPoint(v);
}

ArcVector ArcVector::subtractNew(ArcPoint* v) const {
    return clone().subtractPoint(v);
}

ArcVector ArcVector::floor() const {
    _point->floor();
    return *this;
}

ArcVector ArcVector::ceil() const {
    _point->ceil();
    return *this;
}

ArcVector ArcVector::round() const {
    _point->round();
    return *this;
}

ArcVector ArcVector::negate() const {
    set_x(get_x() * -1);
    set_y(get_y() * -1);
    return *this;
}

ArcVector ArcVector::negateNew() const {
    return clone().negate();
}

// products, distances and tests

double ArcVector::dotProduct(ArcPoint* v) const {
    double result = dotProductWeak(v);
    v->putWeak();
    return result;
}

double ArcVector::dotProductWeak(ArcPoint* v) const {
    return get_x() * v->get_x() + get_y() * v->get_y();
}

double ArcVector::dotProdWithNormalizing(ArcPoint* v) const {
    // Normalises a copy in scratch, so `v` keeps its length. The result is this vector's extent
    // along `v`: (3, 4) with (10, 0) gives 3.
    ArcVector unit = ArcVector(v).clone(_vector1()).normalize();
    v->putWeak();
    return get_x() * unit.get_x() + get_y() * unit.get_y();
}

bool ArcVector::isPerpendicular(ArcPoint* v) const {
    // The limit applies to the raw product, so the outcome depends on the lengths as well as the
    // angle. `dotProduct` already releases `v`.
    return std::fabs(dotProduct(v)) < EPSILON_SQUARED;
}

double ArcVector::crossProductLength(ArcPoint* v) const {
    double result = crossProductLengthWeak(v);
    v->putWeak();
    return result;
}

double ArcVector::crossProductLengthWeak(ArcPoint* v) const {
    return get_x() * v->get_y() - get_y() * v->get_x();
}

bool ArcVector::isParallel(ArcPoint* v) const {
    bool result = isParallelWeak(v);
    v->putWeak();
    return result;
}

bool ArcVector::isParallelWeak(ArcPoint* v) const {
    return std::fabs(crossProductLengthWeak(v)) < EPSILON_SQUARED;
}

double ArcVector::perpProduct(ArcPoint* v) const {
    double result = perpProductWeak(v);
    v->putWeak();
    return result;
}

double ArcVector::perpProductWeak(ArcPoint* v) const {
    // The negative of `crossProductLengthWeak`: for (1, 0) and (0, 1) this gives -1 and the other
    // 1.
    return get_y() * v->get_x() - get_x() * v->get_y();
}

bool ArcVector::isZero() const {
    // Tests each component and not the length, because `get_length` would add a square root to the
    // many callers. A NaN component makes this false.
    return std::fabs(get_x()) < EPSILON && std::fabs(get_y()) < EPSILON;
}

bool ArcVector::isNormalized() const {
    // Compares the squared length with 1, which needs no square root.
    return std::fabs(get_lengthSquared() - 1) < EPSILON_SQUARED;
}

bool ArcVector::isValid() const {
    return std::isfinite(get_x()) && std::isfinite(get_y());
}

double ArcVector::dist(ArcPoint* v) const {
    // `distSquared` has already put `v` back when the root is taken.
    return std::sqrt(distSquared(v));
}

double ArcVector::distSquared(ArcPoint* v) const {
    double dx = v->get_x() - get_x(), dy = v->get_y() - get_y();
    v->putWeak();
    return dx * dx + dy * dy;
}

int ArcVector::sign(ArcPoint* a, ArcPoint* b) const {
    // Cross product of the directions from this point to a and to b. From (0, 0) with a (1, 0) and
    // b (0, 1) it is 1; exchanging a and b gives -1, and three points on one line give 0.
    double s = (a->get_x() - get_x()) * (b->get_y() - get_y()) - (b->get_x() - get_x()) * (a->get_y() - get_y());
    a->putWeak();
    b->putWeak();
    return s == 0 ? 0 : lang::num::roundInt(s / std::fabs(s));
}

// rotation, normals, length and transform

ArcVector ArcVector::rotate(ArcPoint* pivot, double degrees) const {
    _point->rotate(pivot, degrees);
    return *this;
}

ArcVector ArcVector::rotateByRadians(double radians) const {
    return rotateWithTrig(std::sin(radians), std::cos(radians));
}

ArcVector ArcVector::rotateByDegrees(double degrees) const {
    return rotateByRadians(degrees * (PI / 180));
}

ArcVector ArcVector::rotateWithTrig(double sin, double cos) const {
    // Kept because the y line needs the x from before the rotation. With sin 1 and cos 0, (1, 0)
    // becomes (0, 1).
    double oldX = get_x();
    set_x(oldX * cos - sin * get_y());
    set_y(cos * get_y() + oldX * sin);
    return *this;
}

ArcVector ArcVector::rightNormal(ArcPoint* target) const {
    // Turns (1, 0) into (0, 1), which is to the right where y grows downwards; `leftNormal` gives
    // (0, -1).
    return orNew(target).set(-get_y(), get_x());
}

ArcVector ArcVector::leftNormal(ArcPoint* target) const {
    return orNew(target).set(get_y(), -get_x());
}

ArcVector ArcVector::normalize() const {
    // Leaves a zero vector unchanged, as the scale factor below would divide by zero or by nearly
    // zero.
    if (isZero()) return *this;
    return scale(1 / std::sqrt(get_lengthSquared()));
}

ArcVector ArcVector::truncate(double max) const {
    double length = get_length();
    // Takes the smaller of the two lengths but lets a NaN through, which then reaches both
    // components unless the vector is zero. (3, 4) with max 2.5 becomes (1.5, 2).
    set_length(std::isnan(max) || std::isnan(length) ? NAN : (max < length ? max : length));
    return *this;
}

ArcVector ArcVector::transform(const dais::Matrix& m) const {
    _point->transform(m);
    return *this;
}

// projection, intersection, angles and bounce

ArcVector ArcVector::projectTo(ArcPoint* v, ArcPoint* target) const {
    // The division by the squared length makes up for `v` not being a unit vector: (3, 4) onto (2,
    // 0) has d 6 and squared length 4, giving (3, 0). A `v` of zero length gives NaN, from 0 / 0.
    double    d = dotProductWeak(v), lengthSquared = v->get_x() * v->get_x() + v->get_y() * v->get_y();
    ArcVector result = orNew(target).set((d * v->get_x()) / lengthSquared, (d * v->get_y()) / lengthSquared);
    v->putWeak();
    return result;
}

ArcVector ArcVector::projectToNormalized(ArcPoint* normal, ArcPoint* target) const {
    ArcVector result = projectToNormalizedWeak(normal, target);
    normal->putWeak();
    return result;
}

ArcVector ArcVector::projectToNormalizedWeak(ArcPoint* normal, ArcPoint* target) const {
    // Skips the division of `projectTo`, so the result is a projection only when `normal` has
    // length 1.
    double d = dotProductWeak(normal);
    return orNew(target).set(d * normal->get_x(), d * normal->get_y());
}

// Solves a + t * dir = b + s * v for t. With a (0, 0), dir (4, 0), b (2, -1) and v (0, 2), the
// quotient is -4 / -8 = 0.5, so the lines meet halfway along dir at (2, 0). Coordinates arrive as
// plain numbers, so writing to scratch cannot disturb them.
double ArcVector::ratioOf(double dirX, double dirY, double ax, double ay, double bx, double by, double vx, double vy) {
    // NaN stands for no single crossing. Parallel directions are caught here; the two length
    // checks are still needed, because a tiny vector against a very long one can pass this test.
    if (std::fabs(dirX * vy - dirY * vx) < EPSILON_SQUARED) return NAN;
    if (dirX * dirX + dirY * dirY < EPSILON_SQUARED) return NAN;
    if (vx * vx + vy * vy < EPSILON_SQUARED) return NAN;
    ArcVector w = _vector1();
    w.set_x(bx);
    w.set_y(by);
    w.set_x(w.get_x() - ax);
    w.set_y(w.get_y() - ay);
    return (vx * w.get_y() - vy * w.get_x()) / (vx * dirY - vy * dirX);
}

double ArcVector::ratio(ArcPoint* a, ArcPoint* b, ArcPoint* v) const {
    double t = ratioWeak(a, b, v);
    a->putWeak();
    b->putWeak();
    v->putWeak();
    return t;
}

double ArcVector::ratioWeak(ArcPoint* a, ArcPoint* b, ArcPoint* v) const {
    return ratioOf(get_x(), get_y(), a->get_x(), a->get_y(), b->get_x(), b->get_y(), v->get_x(), v->get_y());
}

ArcVector ArcVector::findIntersection(ArcPoint* a, ArcPoint* b, ArcPoint* v, ArcPoint* target) const {
    // Both lines are endless here, so t may be negative or above 1. Without a crossing the result
    // is a NaN point, which `isValid` reports as false.
    double    t = ratioWeak(a, b, v);
    ArcVector result = orNew(target);
    if (std::isnan(t)) {
        result.set(NAN, NAN);
    } else {
        result.set(a->get_x() + t * get_x(), a->get_y() + t * get_y());
    }
    a->putWeak();
    b->putWeak();
    v->putWeak();
    return result;
}

ArcVector ArcVector::findIntersectionInBounds(ArcPoint* a, ArcPoint* b, ArcPoint* v, ArcPoint* target) const {
    ArcVector result = orNew(target);
    double    t1 = ratioWeak(a, b, v);
    // The same equation with the two lines exchanged, giving the position along `v` from b.
    double    t2 = ratioOf(v->get_x(), v->get_y(), b->get_x(), b->get_y(), a->get_x(), a->get_y(), get_x(), get_y());
    // Each segment excludes its start and includes its end, so a crossing at the joint of two
    // consecutive segments counts for the first and not for the second.
    if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1) {
        result.set(a->get_x() + t1 * get_x(), a->get_y() + t1 * get_y());
    } else {
        result.set(NAN, NAN);
    }
    a->putWeak();
    b->putWeak();
    v->putWeak();
    return result;
}

double ArcVector::radiansBetween(ArcPoint* v) const {
    double vx = v->get_x(), vy = v->get_y();
    v->putWeak();
    // The angle has no sign and lies between 0 and pi, whichever side `v` is on. A vector of zero
    // length gives NaN.
    return std::acos((get_x() * vx + get_y() * vy) / (std::sqrt(get_lengthSquared()) * std::sqrt(vx * vx + vy * vy)));
}

double ArcVector::degreesBetween(ArcPoint* v) const {
    return radiansBetween(v) * (180 / PI);
}

ArcVector ArcVector::bounce(ArcPoint* normal, double bounceCoeff) const {
    // Computed before the components change. With a unit normal (0, 1), the vector (3, -4) and
    // coefficient 1 give d -8 and the mirrored (3, 4); coefficient 0 gives d -4 and (3, 0), which
    // only slides.
    double d = (1 + bounceCoeff) * dotProductWeak(normal);
    set_x(get_x() - d * normal->get_x());
    set_y(get_y() - d * normal->get_y());
    normal->putWeak();
    return *this;
}

ArcVector ArcVector::bounceWithFriction(ArcPoint* normal, double bounceCoeff, double friction) const {
    // The three intermediate vectors are needed at the same time, so each has its own scratch
    // point. Both projections finish before `set_x`, because they read this vector.
    ArcVector tangent = ArcVector(normal).rightNormal(_vector3());
    ArcVector tangential = projectToNormalizedWeak(tangent, _vector1());
    ArcVector normalPart = projectToNormalizedWeak(normal, _vector2());
    // Friction is the share of sliding speed that is kept, so 1 keeps it all. For (3, -4), normal
    // (0, 1) and both factors 0.5, the parts are (3, 0) and (0, -4), giving (1.5, 2).
    set_x(-normalPart.get_x() * bounceCoeff + tangential.get_x() * friction);
    set_y(-normalPart.get_y() * bounceCoeff + tangential.get_y() * friction);
    normal->putWeak();
    return *this;
}

}  // namespace arc
