#pragma once

#include <string>

#include "arc/math/ArcPool.h"
#include "lang/Object.h"

namespace dais {
struct Rectangle;
}

namespace arc {

class ArcPoint;

/// The engine's pooled axis-aligned rectangle. Take one with `get` (or `weak` for a throw-away argument), give it
/// back with `put`; the pool owns it. Operations put back weak rectangle and point arguments once they have read
/// them; the rectangle they are called on and an `intersection` result are never put back.
class ArcRect : public lang::Object {
public:
    /// Tag of the constructor that makes a rectangle held in place.
    struct InPlace {};

    ArcRect() = default;
    /// A rectangle held in place inside its owner; `put` leaves it alone.
    explicit ArcRect(InPlace) { _inPlace = true; }

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0, double width = 0, double height = 0) { set(x, y, width, height); }

public:
    // pooling
    /// The rectangle stored last in the pool (a new one when empty), set to the four values; not weak.
    static ArcRect* get(double x = 0, double y = 0, double width = 0, double height = 0);
    /// As `get`, marked weak.
    static ArcRect*          weak(double x = 0, double y = 0, double width = 0, double height = 0);
    static ArcPool<ArcRect>& get_pool();
    /// Stores the rectangle in its pool unless it is already there; clears the weak mark.
    void put();
    void putWeak() {
        if (_weak) put();
    }
    /// Taken with `weak` and not put back since.
    bool isWeak() const { return _weak; }
    /// Stored in the pool and not handed out since.
    bool isInPool() const { return _inPool; }
    /// Does nothing (subclasses release what they hold); run by the pool on every store.
    // Not the destroy-once interface: a pooled rectangle releases nothing and lives again at every `get`, and the
    // interface's second vtable pointer would grow every rectangle; the one subclass that releases something, the
    // quad tree node, takes the interface on itself.
    virtual void destroy() {}

    // edges: moving one edge keeps the opposite edge in place
    double get_left() const { return x; }
    double set_left(double value);
    double get_right() const { return x + width; }
    double set_right(double value);
    double get_top() const { return y; }
    double set_top(double value);
    double get_bottom() const { return y + height; }
    double set_bottom(double value);
    /// Width or height exactly 0 (a negative size is not empty).
    bool get_isEmpty() const { return width == 0 || height == 0; }

    // setting; each returns this rectangle
    ArcRect* setSize(double width, double height);
    ArcRect* setPosition(double x, double y);
    ArcRect* set(double x = 0, double y = 0, double width = 0, double height = 0);
    ArcRect* copyFrom(ArcRect* rect);
    /// Writes this rectangle into `rect`, then releases it when weak; returns it.
    ArcRect*         copyTo(ArcRect* rect) const;
    ArcRect*         copyFromFlash(const dais::Rectangle& rect);
    dais::Rectangle  copyToFlash() const;
    dais::Rectangle& copyToFlash(dais::Rectangle& rect) const;
    ArcRect*         offset(double dx, double dy);
    /// Each of the four values floored, ceiled or rounded half up, passed through a 32-bit integer.
    ArcRect* floor();
    ArcRect* ceil();
    ArcRect* round();

    // set operations (min and max keep NaN)
    ArcRect* union_(ArcRect* rect);
    ArcRect* unionWithPoint(ArcPoint* point);
    ArcRect* fromTwoPoints(ArcPoint* point1, ArcPoint* point2);
    /// The overlap written into `result` (a new pooled rectangle when null); an empty overlap leaves it unchanged.
    ArcRect* intersection(ArcRect* rect, ArcRect* result = nullptr) const;

    // tests
    /// Strict: rectangles sharing only an edge do not overlap.
    bool overlaps(ArcRect* rect) const;
    /// Every edge counts as inside.
    bool containsPoint(ArcPoint* point) const;
    /// All four values within ArcMath::EPSILON.
    bool equals(ArcRect* rect) const;

    /// "(x: 1 | y: 2 | w: 3.142 | h: 4)".
    virtual std::string toString() const;

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

private:
    // The pool keeps its own mark on each rectangle it made.
    template <class>
    friend class ArcPool;

    /// Taken with `weak`: the next operation that reads it puts it back.
    bool _weak = false;
    /// Stored in the pool and not handed out since; guards against a second store.
    bool _inPool = false;
    /// Kept alive for good by the pool, which then needs no set of addresses.
    bool _retained = false;
    /// Held in place inside its owner: it never enters the pool, and `put` leaves it alone.
    bool _inPlace = false;
};

}  // namespace arc
