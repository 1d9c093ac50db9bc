#pragma once

#include <string>

#include "arc/math/ArcValuePool.h"
#include "lang/Object.h"

namespace dais {
struct Matrix;
struct Point;
}  // namespace dais

namespace arc {

class ArcPooledPoint;
class ArcRect;
class ArcVector;

/// The engine's pooled 2-D point and vector. Take one with `get` (or `weak` for a throw-away argument), give it
/// back with `put`; the pool owns it, so the raw pointer stays valid, but a point must not be used after `put`.
/// Operations that only read a point argument put a weak one back (names ending in Weak do not). Every coordinate
/// change goes through the virtual `set_x` / `set_y`, x before y.
///
/// Lean on purpose, since every object holds several in place: one vtable pointer and the coordinates. The pool's
/// marks live only on the points the pool makes (`ArcPooledPoint`), and no point links to a shared owner (a point is
/// owned by its pool, by the object that holds it in place, or by a shared_ptr that never needs to be found from the
/// point).
class ArcPoint : public lang::ObjectBase {
public:
    /// Tag of the constructor that makes a point held in place.
    struct InPlace {};

    ArcPoint() = default;
    /// A point held in place inside its owner; `put` leaves it alone.
    ArcPoint(InPlace, double x, double y) : _x(x), _y(y) {}

protected:
    friend struct lang::MakeAccess;
    /// Second construction phase: runs the virtual `set`, so a subclass sees the first values.
    void construct(double x = 0, double y = 0) { set(x, y); }

public:
    // pooling
    /// The point stored last in the pool (a new one when empty), set to (x, y); not weak, not in the pool.
    static ArcPoint* get(double x = 0, double y = 0);
    /// As `get`, marked weak: the next operation that reads it as an argument puts it back.
    static ArcPoint*                               weak(double x = 0, double y = 0);
    static ArcValuePool<ArcPoint, ArcPooledPoint>& get_pool();
    /// Stores the point in its pool unless it is already there or the pool did not make it (a point held in place,
    /// a callback point, one made with make<ArcPoint>); clears the weak mark.
    void put();
    /// `put` when weak, else nothing.
    void putWeak() {
        if (isWeak()) put();
    }
    /// Taken with `weak` and not put back since.
    bool isWeak() const;
    /// Stored in the pool and not handed out since.
    bool isInPool() const;
    /// This point as the pool made it; null for a point the pool did not make.
    virtual ArcPooledPoint*       pooled() { return nullptr; }
    virtual const ArcPooledPoint* pooled() const { return nullptr; }
    /// Does nothing: a pooled point keeps its last coordinates.
    // Not the destroy-once interface, whose mark and second vtable pointer would grow by two thirds every point an
    // object holds in place; a point lives again at every `get` anyway, and only a callback point releases anything.
    virtual void destroy() {}

    // coordinates
    double            get_x() const { return _x; }
    double            get_y() const { return _y; }
    virtual double    set_x(double value);
    virtual double    set_y(double value);
    virtual ArcPoint* set(double x = 0, double y = 0);
    /// Stores both coordinates without the setters' dispatch: only for a point known to be a plain `ArcPoint`, such
    /// as an object's own points, whose setters do no more.
    ArcPoint* setPlain(double x, double y) {
        _x = x;
        _y = y;
        return this;
    }

    // arithmetic; each returns this point
    ArcPoint* add(double x = 0, double y = 0);
    ArcPoint* subtract(double x = 0, double y = 0);
    ArcPoint* addPoint(ArcPoint* point);
    ArcPoint* subtractPoint(ArcPoint* point);
    ArcPoint* addPointWeak(ArcPoint* point);
    ArcPoint* subtractPointWeak(ArcPoint* point);
    ArcPoint* scale(double factor);
    ArcPoint* copyFrom(ArcPoint* point);
    /// Writes this point into `point` (a new pooled point when null) and returns it; never releases it.
    ArcPoint* copyTo(ArcPoint* point = nullptr) const;
    /// floor, ceil and floor(v + 0.5), each passed through a 32-bit integer.
    ArcPoint* floor();
    ArcPoint* ceil();
    ArcPoint* round();
    /// Turns about the pivot by degrees (clockwise on screen) with the fast sine and cosine.
    ArcPoint* rotate(ArcPoint* pivot, double degrees);
    ArcPoint* transform(const dais::Matrix& matrix);

    // measurements; arguments are released
    double distanceTo(ArcPoint* point) const;
    /// Approximate bearing in degrees: 0 up, clockwise, in (-180, 180]; within about 4 degrees of the exact one.
    double angleBetween(ArcPoint* point) const;
    /// Both differences within ArcMath::EPSILON, inclusive.
    bool equals(ArcPoint* point) const;
    bool inCoords(double x, double y, double width, double height) const;
    /// A weak rectangle is not released.
    bool inRect(const ArcRect* rect) const;

    // conversions
    /// A new pooled point at this position, seen as a vector.
    ArcVector    toVector() const;
    ArcPoint*    copyFromFlash(const dais::Point& point);
    dais::Point  copyToFlash() const;
    dais::Point& copyToFlash(dais::Point& point) const;
    dais::Point& addToFlash(dais::Point& point) const;
    dais::Point& subtractFromFlash(dais::Point& point) const;
    /// "(x: 1.235 | y: -2)": values rounded to the debugger's precision.
    virtual std::string toString() const;

    // by-name access
    /// x, y. Writes run the setters.
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    double _x = 0;
    double _y = 0;
};

/// A point the pool made, which keeps it for good; only such a point enters the pool, and only it carries the marks.
class ArcPooledPoint final : public ArcPoint {
public:
    ArcPooledPoint*       pooled() override { return this; }
    const ArcPooledPoint* pooled() const override { return this; }
    /// The pool's test for a value it may store.
    static ArcPooledPoint* madeByPool(ArcPoint* point) { return point->pooled(); }

private:
    // The marks are set by the point's own pooling and by the pool that stores it.
    friend class ArcPoint;
    friend class ArcValuePool<ArcPoint, ArcPooledPoint>;

    /// Taken with `weak`: the next operation that reads it puts it back.
    bool _weak = false;
    /// Stored in the pool and not handed out since; guards against a second store.
    bool _inPool = false;
};

inline bool ArcPoint::isWeak() const {
    const ArcPooledPoint* made = pooled();
    return made && made->_weak;
}

inline bool ArcPoint::isInPool() const {
    const ArcPooledPoint* made = pooled();
    return made && made->_inPool;
}

}  // namespace arc
