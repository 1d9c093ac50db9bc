#pragma once

#include "arc/math/ArcPoint.h"

namespace dais {
struct Matrix;
struct Point;
}  // namespace dais

namespace arc {

/// A view of a pooled ArcPoint as a geometric vector: the same object, no copy. It converts to and from
/// `ArcPoint*` freely, so a vector goes wherever a point goes and back to the pool with `put`.
/// Point arguments that are weak are put back once read (in argument order); the *Weak twins release nothing;
/// the operand and a target are never released. A null target means a new vector from the pool (caller puts it).
class ArcVector {
public:
    static constexpr double EPSILON = 1e-7;
    static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;

    ArcVector(ArcPoint* point = nullptr) : _point(point) {}
              operator ArcPoint*() const { return _point; }
    ArcPoint* operator->() const { return _point; }
    ArcPoint* point() const { return _point; }

    // making, copying and setting
    static ArcVector                               get(double x = 0, double y = 0) { return ArcPoint::get(x, y); }
    static ArcVector                               weak(double x = 0, double y = 0) { return ArcPoint::weak(x, y); }
    static ArcValuePool<ArcPoint, ArcPooledPoint>& get_pool() { return ArcPoint::get_pool(); }
    ArcVector                                      set(double x = 0, double y = 0) const;
    ArcVector                                      clone(ArcPoint* target = nullptr) const;
    ArcVector                                      copyFrom(ArcPoint* v) const;
    ArcVector                                      copyFromFlash(const dais::Point& p) const;
    /// y is set to 0 first, then x to what the y setter gave back.
    ArcVector zero() const;

    // properties
    double get_x() const { return _point->get_x(); }
    double get_y() const { return _point->get_y(); }
    double set_x(double value) const { return _point->set_x(value); }
    double set_y(double value) const { return _point->set_y(value); }
    double get_dx() const;
    double get_dy() const;
    double get_length() const;
    /// Keeps the direction (atan2) and sets the length; a zero vector stays unchanged.
    double set_length(double length) const;
    double get_lengthSquared() const;
    double get_radians() const;
    /// Keeps the length and sets the direction (no zero test).
    double set_radians(double radians) const;
    double get_degrees() const;
    double set_degrees(double degrees) const;
    double get_rx() const { return -get_y(); }
    double get_ry() const { return get_x(); }
    double get_lx() const { return get_y(); }
    double get_ly() const { return -get_x(); }

    // component arithmetic
    ArcVector add(double x = 0, double y = 0) const;
    ArcVector addPoint(ArcPoint* v) const;
    ArcVector subtract(double x = 0, double y = 0) const;
    ArcVector subtractPoint(ArcPoint* v) const;
    ArcVector scale(double factor) const;
    ArcVector scaleNew(double factor) const;
    ArcVector addNew(ArcPoint* v) const;
    ArcVector subtractNew(ArcPoint* v) const;
    ArcVector floor() const;
    ArcVector ceil() const;
    ArcVector round() const;
    ArcVector negate() const;
    ArcVector negateNew() const;

    // products, distances and tests
    double dotProduct(ArcPoint* v) const;
    double dotProductWeak(ArcPoint* v) const;
    /// The dot product with v made unit length.
    double dotProdWithNormalizing(ArcPoint* v) const;
    bool   isPerpendicular(ArcPoint* v) const;
    double crossProductLength(ArcPoint* v) const;
    double crossProductLengthWeak(ArcPoint* v) const;
    bool   isParallel(ArcPoint* v) const;
    bool   isParallelWeak(ArcPoint* v) const;
    double perpProduct(ArcPoint* v) const;
    double perpProductWeak(ArcPoint* v) const;
    bool   isZero() const;
    bool   isNormalized() const;
    bool   isValid() const;
    double dist(ArcPoint* v) const;
    double distSquared(ArcPoint* v) const;
    /// -1, 0 or 1: the side of the line from the operand through a on which b lies.
    int sign(ArcPoint* a, ArcPoint* b) const;

    // rotation, normals, length and transform
    /// About a pivot, in degrees, with the fast sine and cosine.
    ArcVector rotate(ArcPoint* pivot, double degrees) const;
    ArcVector rotateByRadians(double radians) const;
    ArcVector rotateByDegrees(double degrees) const;
    ArcVector rotateWithTrig(double sin, double cos) const;
    ArcVector rightNormal(ArcPoint* target = nullptr) const;
    ArcVector leftNormal(ArcPoint* target = nullptr) const;
    /// Unit length; a zero vector stays as it is.
    ArcVector normalize() const;
    ArcVector truncate(double max) const;
    ArcVector transform(const dais::Matrix& matrix) const;

    // projection, intersection, angles and bounce
    ArcVector projectTo(ArcPoint* v, ArcPoint* target = nullptr) const;
    ArcVector projectToNormalized(ArcPoint* normal, ArcPoint* target = nullptr) const;
    ArcVector projectToNormalizedWeak(ArcPoint* normal, ArcPoint* target = nullptr) const;
    /// t such that a + t * operand lies on the line through b along v; NaN for parallel or tiny directions.
    double ratio(ArcPoint* a, ArcPoint* b, ArcPoint* v) const;
    double ratioWeak(ArcPoint* a, ArcPoint* b, ArcPoint* v) const;
    /// Intersection of the two lines, or (NaN, NaN).
    ArcVector findIntersection(ArcPoint* a, ArcPoint* b, ArcPoint* v, ArcPoint* target = nullptr) const;
    /// Intersection of the two segments (start excluded, end included), or (NaN, NaN).
    ArcVector findIntersectionInBounds(ArcPoint* a, ArcPoint* b, ArcPoint* v, ArcPoint* target = nullptr) const;
    double    radiansBetween(ArcPoint* v) const;
    double    degreesBetween(ArcPoint* v) const;
    ArcVector bounce(ArcPoint* normal, double bounceCoeff = 1) const;
    ArcVector bounceWithFriction(ArcPoint* normal, double bounceCoeff = 1, double friction = 0) const;

    /// Scratch vectors shared by the multi-step operations; made once, never pooled.
    static ArcPoint* _vector1();
    static ArcPoint* _vector2();
    static ArcPoint* _vector3();

private:
    static ArcVector orNew(ArcPoint* target) { return target != nullptr ? target : ArcPoint::get(); }
    static double ratioOf(double dirX, double dirY, double ax, double ay, double bx, double by, double vx, double vy);

    ArcPoint* _point;
};

}  // namespace arc
