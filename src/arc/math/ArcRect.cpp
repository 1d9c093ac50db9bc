/*
 * Carries out the rectangle's pooling, edge moves, copying, set operations and tests. `get` takes
 * a rectangle from the one shared pool and `put` returns it; `weak` adds a mark that makes the
 * next operation reading the rectangle as an argument give it back. Methods with a rectangle or
 * point argument therefore read what they need first, release it through `putWeak`, and only then
 * write or return their result. The setters do not normalise, so negative sizes can be stored.
 */
#include "arc/math/ArcRect.h"

#include <cmath>

#include "arc/math/ArcDebugText.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcPoint.h"
#include "dais/geom/Rectangle.h"
#include "lang/Num.h"

namespace arc {

namespace {

// Minimum and maximum that keep NaN, whichever side it is on.
double minKeepNaN(double a, double b) {
    // A bare `a < b ? a : b` would return b when a is NaN and so lose it, hence the explicit test.
    return std::isnan(a) || std::isnan(b) ? NAN : (a < b ? a : b);
}
double maxKeepNaN(double a, double b) {
    return std::isnan(a) || std::isnan(b) ? NAN : (a > b ? a : b);
}

}  // namespace

ArcPool<ArcRect>& ArcRect::get_pool() {
    // Built at the first call, so it is ready whenever other code first asks for a rectangle.
    static ArcPool<ArcRect> pool([] { return lang::make<ArcRect>(); }, true);
    return pool;
}

ArcRect* ArcRect::get(double x, double y, double width, double height) {
    ArcRect* rect = get_pool().get().get();
    rect->set(x, y, width, height);
    // Without this reset the next `put` would return early and the rectangle would never get back
    // into the pool.
    rect->_inPool = false;
    return rect;
}

ArcRect* ArcRect::weak(double x, double y, double width, double height) {
    ArcRect* rect = get(x, y, width, height);
    rect->_weak = true;
    return rect;
}

void ArcRect::put() {
    if (_inPool || _inPlace) return;
    // Marked before storing, so a second `put` stops at the check above and the same rectangle is
    // not stored twice.
    _inPool = true;
    // Cleared here so that a later plain `get` does not hand out a rectangle still marked weak.
    _weak = false;
    get_pool().putUnsafe(self<ArcRect>());
}

double ArcRect::set_left(double value) {
    // The width must change while x still holds the old edge. With x 10 and width 20, a left of 4
    // gives width 20 - (4 - 10) = 26, and the right edge stays at 30.
    width -= value - x;
    x = value;
    return value;
}

double ArcRect::set_right(double value) {
    // A value left of x gives a negative width: x 10 and right 4 store -6.
    width = value - x;
    return value;
}

double ArcRect::set_top(double value) {
    height -= value - y;
    y = value;
    return value;
}

double ArcRect::set_bottom(double value) {
    height = value - y;
    return value;
}

ArcRect* ArcRect::setSize(double w, double h) {
    width = w;
    height = h;
    return this;
}

ArcRect* ArcRect::setPosition(double nx, double ny) {
    x = nx;
    y = ny;
    return this;
}

ArcRect* ArcRect::set(double nx, double ny, double w, double h) {
    x = nx;
    y = ny;
    width = w;
    height = h;
    return this;
}

ArcRect* ArcRect::copyFrom(ArcRect* rect) {
    set(rect->x, rect->y, rect->width, rect->height);
    rect->putWeak();
    return this;
}

ArcRect* ArcRect::copyTo(ArcRect* rect) const {
    rect->set(x, y, width, height);
    rect->putWeak();
    return rect;
}

ArcRect* ArcRect::copyFromFlash(const dais::Rectangle& rect) {
    return set(rect.x, rect.y, rect.width, rect.height);
}

dais::Rectangle ArcRect::copyToFlash() const {
    return {x, y, width, height};
}

dais::Rectangle& ArcRect::copyToFlash(dais::Rectangle& rect) const {
    rect.setTo(x, y, width, height);
    return rect;
}

ArcRect* ArcRect::offset(double dx, double dy) {
    x += dx;
    y += dy;
    return this;
}

ArcRect* ArcRect::floor() {
    // Position and size are floored separately, so the right edge can move by more than its own
    // fraction: x 1.5 and width 1.5 end at 3, but become 1 and 1, ending at 2.
    return set(lang::num::floorInt(x), lang::num::floorInt(y), lang::num::floorInt(width), lang::num::floorInt(height));
}

ArcRect* ArcRect::ceil() {
    return set(lang::num::ceilInt(x), lang::num::ceilInt(y), lang::num::ceilInt(width), lang::num::ceilInt(height));
}

ArcRect* ArcRect::round() {
    return set(lang::num::roundInt(x), lang::num::roundInt(y), lang::num::roundInt(width), lang::num::roundInt(height));
}

ArcRect* ArcRect::union_(ArcRect* rect) {
    // All four edges are held in locals before `rect` is released and before `set` overwrites this
    // rectangle, whose right and bottom are sums of its fields.
    double minX = minKeepNaN(x, rect->x), minY = minKeepNaN(y, rect->y);
    double maxX = maxKeepNaN(get_right(), rect->get_right()), maxY = maxKeepNaN(get_bottom(), rect->get_bottom());
    rect->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

ArcRect* ArcRect::unionWithPoint(ArcPoint* point) {
    double minX = minKeepNaN(x, point->get_x()), minY = minKeepNaN(y, point->get_y());
    double maxX = maxKeepNaN(get_right(), point->get_x()), maxY = maxKeepNaN(get_bottom(), point->get_y());
    point->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

// Ignores the rectangle's old values. The points may be any two opposite corners: (5, 1) and (2,
// 7) give x 2, y 1, width 3, height 6.
ArcRect* ArcRect::fromTwoPoints(ArcPoint* point1, ArcPoint* point2) {
    double minX = minKeepNaN(point1->get_x(), point2->get_x()), minY = minKeepNaN(point1->get_y(), point2->get_y());
    double maxX = maxKeepNaN(point1->get_x(), point2->get_x()), maxY = maxKeepNaN(point1->get_y(), point2->get_y());
    point1->putWeak();
    point2->putWeak();
    return set(minX, minY, maxX - minX, maxY - minY);
}

ArcRect* ArcRect::intersection(ArcRect* rect, ArcRect* result) const {
    // Taken while `rect` is still out of the pool, so the two cannot be the same object.
    if (result == nullptr) result = get();
    double x0 = rect->x > x ? rect->x : x;
    double x1 = get_right() > rect->get_right() ? rect->get_right() : get_right();
    double y0 = rect->y > y ? rect->y : y;
    double y1 = get_bottom() > rect->get_bottom() ? rect->get_bottom() : get_bottom();
    // Shared edges give x1 == x0 and do not count. For spans 0 to 10 and 6 to 16, x0 is 6 and x1
    // is 10, so the width is 4.
    bool   overlapping = x1 > x0 && y1 > y0;
    rect->putWeak();
    return overlapping ? result->set(x0, y0, x1 - x0, y1 - y0) : result;
}

bool ArcRect::overlaps(ArcRect* rect) const {
    // A zero-width rectangle strictly inside the other passes: x 5 and width 0 against 0 to 10
    // gives 5 > 0 and 10 > 5, although `intersection` finds no overlap there.
    bool result = rect->get_right() > x && get_right() > rect->x && rect->get_bottom() > y && get_bottom() > rect->y;
    rect->putWeak();
    return result;
}

bool ArcRect::containsPoint(ArcPoint* point) const {
    bool result = ArcMath::pointInArcRect(point->get_x(), point->get_y(), this);
    point->putWeak();
    return result;
}

bool ArcRect::equals(ArcRect* rect) const {
    bool result = ArcMath::equal(x, rect->x) && ArcMath::equal(y, rect->y) && ArcMath::equal(width, rect->width) &&
                  ArcMath::equal(height, rect->height);
    rect->putWeak();
    return result;
}

std::string ArcRect::toString() const {
    return ArcDebugText::of({{"x", ArcDebugText::number(x)},
                             {"y", ArcDebugText::number(y)},
                             {"w", ArcDebugText::number(width)},
                             {"h", ArcDebugText::number(height)}});
}

}  // namespace arc
