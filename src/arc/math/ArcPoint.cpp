/*
 * Moves, measures and converts 2-D points, and takes and returns them through one shared pool.
 * Coordinate writes here go through set_x and set_y, so a subclass that overrides them sees each
 * change. An operation that releases its point argument reads it fully first and calls putWeak
 * last, since a stored point can be handed out again with other coordinates. To read one weak
 * argument twice, use the Weak variants for the earlier reads.
 */
#include "arc/math/ArcPoint.h"

#include <cmath>
#include <numbers>

#include "arc/math/ArcDebugText.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcRect.h"
#include "arc/math/ArcVector.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Point.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"

namespace arc {

ArcValuePool<ArcPoint, ArcPooledPoint>& ArcPoint::get_pool() {
    // Built on the first call, so code running during static initialisation already finds a
    // working pool.
    static ArcValuePool<ArcPoint, ArcPooledPoint> pool;
    return pool;
}

ArcPoint* ArcPoint::get(double x, double y) {
    ArcPoint* point = get_pool().get();
    point->set(x, y);
    return point;
}

ArcPoint* ArcPoint::weak(double x, double y) {
    ArcPoint* point = get(x, y);
    // pooled() cannot be null here, because get() hands out only points the pool made.
    point->pooled()->_weak = true;
    return point;
}

void ArcPoint::put() {
    // The mark goes before the point is stored; otherwise the next get() would hand out a point
    // that its first reader puts back.
    if (ArcPooledPoint* made = pooled()) made->_weak = false;
    get_pool().put(this);
}

double ArcPoint::set_x(double value) {
    _x = value;
    return value;
}

double ArcPoint::set_y(double value) {
    _y = value;
    return value;
}

ArcPoint* ArcPoint::set(double x, double y) {
    set_x(x);
    set_y(y);
    return this;
}

ArcPoint* ArcPoint::add(double x, double y) {
    set_x(_x + x);
    set_y(_y + y);
    return this;
}

ArcPoint* ArcPoint::subtract(double x, double y) {
    set_x(_x - x);
    set_y(_y - y);
    return this;
}

ArcPoint* ArcPoint::addPoint(ArcPoint* point) {
    addPointWeak(point);
    point->putWeak();
    return this;
}

ArcPoint* ArcPoint::subtractPoint(ArcPoint* point) {
    subtractPointWeak(point);
    point->putWeak();
    return this;
}

ArcPoint* ArcPoint::addPointWeak(ArcPoint* point) {
    // Both coordinates are read before add() writes, so adding a point to itself doubles it.
    return add(point->_x, point->_y);
}

ArcPoint* ArcPoint::subtractPointWeak(ArcPoint* point) {
    return subtract(point->_x, point->_y);
}

ArcPoint* ArcPoint::scale(double factor) {
    set_x(_x * factor);
    set_y(_y * factor);
    return this;
}

ArcPoint* ArcPoint::copyFrom(ArcPoint* point) {
    set_x(point->_x);
    set_y(point->_y);
    point->putWeak();
    return this;
}

ArcPoint* ArcPoint::copyTo(ArcPoint* point) const {
    // A point taken here belongs to the caller, who has to put it back.
    if (point == nullptr) point = get();
    point->set_x(_x);
    point->set_y(_y);
    return point;
}

ArcPoint* ArcPoint::floor() {
    set_x(lang::num::floorInt(_x));
    set_y(lang::num::floorInt(_y));
    return this;
}

ArcPoint* ArcPoint::ceil() {
    set_x(lang::num::ceilInt(_x));
    set_y(lang::num::ceilInt(_y));
    return this;
}

ArcPoint* ArcPoint::round() {
    set_x(lang::num::roundInt(_x));
    set_y(lang::num::roundInt(_y));
    return this;
}

ArcPoint* ArcPoint::rotate(ArcPoint* pivot, double degrees) {
    double radians = degrees * (std::numbers::pi / 180);
    double sin = ArcMath::fastSin(radians), cos = ArcMath::fastCos(radians);
    // The offsets are saved first because set_x overwrites _x, which the y line still depends on.
    // Turning (10, 0) by 90 degrees about (0, 0) gives about (0, 10).
    double dx = _x - pivot->_x, dy = _y - pivot->_y;
    set_x(cos * dx - sin * dy + pivot->_x);
    set_y(cos * dy + sin * dx + pivot->_y);
    pivot->putWeak();
    return this;
}

ArcPoint* ArcPoint::transform(const dais::Matrix& m) {
    // Both results are computed before set(), as ty needs the old _x.
    double tx = _x * m.a + _y * m.c + m.tx;
    double ty = _x * m.b + _y * m.d + m.ty;
    return set(tx, ty);
}

double ArcPoint::distanceTo(ArcPoint* point) const {
    double dx = _x - point->_x, dy = _y - point->_y;
    point->putWeak();
    return std::sqrt(dx * dx + dy * dy);
}

double ArcPoint::angleBetween(ArcPoint* point) const {
    double dx = point->_x - _x, dy = point->_y - _y;
    double angle = 0;
    // Equal points would divide 0 by 0 below, so they skip this and yield 0.
    if (dx != 0 || dy != 0) {
        double c1 = std::numbers::pi * 0.25, c2 = 3 * c1, ay = std::fabs(dy);
        // A ratio from -1 to 1 stands in for the arctangent, and dividing by |dx| + |dy| keeps it
        // finite.
        double a = dx >= 0 ? c1 - c1 * ((dx - ay) / (dx + ay)) : c2 - c1 * ((dx + ay) / (ay - dx));
        if (dy < 0) a = -a;
        angle = a * (180 / std::numbers::pi);
        // Shifts the zero direction from right to up and wraps: dx = 10, dy = 0 gives 0, then 90;
        // dx = -10, dy = 0 gives 180, then -90.
        angle = angle > 90 ? angle - 270 : angle + 90;
    }
    point->putWeak();
    return angle;
}

bool ArcPoint::equals(ArcPoint* point) const {
    bool result = ArcMath::equal(_x, point->_x) && ArcMath::equal(_y, point->_y);
    point->putWeak();
    return result;
}

bool ArcPoint::inCoords(double x, double y, double width, double height) const {
    return ArcMath::pointInCoordinates(_x, _y, x, y, width, height);
}

bool ArcPoint::inRect(const ArcRect* rect) const {
    return ArcMath::pointInArcRect(_x, _y, rect);
}

ArcVector ArcPoint::toVector() const {
    return ArcVector(get(_x, _y));
}

ArcPoint* ArcPoint::copyFromFlash(const dais::Point& point) {
    set_x(point.x);
    set_y(point.y);
    return this;
}

dais::Point ArcPoint::copyToFlash() const {
    return {_x, _y};
}

dais::Point& ArcPoint::copyToFlash(dais::Point& point) const {
    point.x = _x;
    point.y = _y;
    return point;
}

dais::Point& ArcPoint::addToFlash(dais::Point& point) const {
    point.x += _x;
    point.y += _y;
    return point;
}

dais::Point& ArcPoint::subtractFromFlash(dais::Point& point) const {
    point.x -= _x;
    point.y -= _y;
    return point;
}

std::string ArcPoint::toString() const {
    return ArcDebugText::of({{"x", ArcDebugText::number(_x)}, {"y", ArcDebugText::number(_y)}});
}

const lang::PropertyTable& ArcPoint::properties() {
    static const lang::PropertyTable table = lang::PropertyTable()
                                                 .property<ArcPoint>("x", &ArcPoint::get_x, &ArcPoint::set_x)
                                                 .property<ArcPoint>("y", &ArcPoint::get_y, &ArcPoint::set_y);
    return table;
}

}  // namespace arc
