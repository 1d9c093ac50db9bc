/*
 * Moves a point along a cubic Bezier curve, with the tween's scale as the curve parameter.
 * setMotion() stores the four points and starts the run; each update() lets Motion advance scale
 * and place the object, then computes the next x and y.
 */
#include "arc/tweens/motion/CubicMotion.h"

#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {
namespace {

/// The cubic Bezier curve in power form at s.
double cubic(double s, double from, double a, double b, double to) {
    // At s = 0 only from is left; at s = 1 the other terms cancel and leave to. With 0, 0, 10, 10
    // and s = 0.5 the terms are -2.5 + 7.5 + 0 + 0 = 5.
    return s * s * s * (3 * (a - b) + to - from) + 3 * s * s * (from - 2 * a + b) + 3 * s * (a - from) + from;
}

}  // namespace

std::shared_ptr<CubicMotion> CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX,
                                                    double bY, double toX, double toY, double duration) {
    // Motion::update() places the object before new coordinates are computed, so x and y must
    // already hold the start point.
    x = _fromX = fromX;
    y = _fromY = fromY;
    _aX = aX;
    _aY = aY;
    _bX = bX;
    _bY = bY;
    _toX = toX;
    _toY = toY;
    this->duration = duration;
    start();
    return self<CubicMotion>();
}

void CubicMotion::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    Motion::update(elapsed);
    x = cubic(scale, _fromX, _aX, _bX, _toX);
    y = cubic(scale, _fromY, _aY, _bY, _toY);
    // The base step placed the object at the previous point; without this second placing it would
    // stop one step short of the end.
    if (finished) postUpdate();
}

const lang::PropertyTable& CubicMotion::properties() {
    static const lang::PropertyTable table = lang::PropertyTable(&Motion::properties())
                                                 .field<CubicMotion>("_fromX", &CubicMotion::_fromX)
                                                 .field<CubicMotion>("_fromY", &CubicMotion::_fromY)
                                                 .field<CubicMotion>("_toX", &CubicMotion::_toX)
                                                 .field<CubicMotion>("_toY", &CubicMotion::_toY)
                                                 .field<CubicMotion>("_aX", &CubicMotion::_aX)
                                                 .field<CubicMotion>("_aY", &CubicMotion::_aY)
                                                 .field<CubicMotion>("_bX", &CubicMotion::_bX)
                                                 .field<CubicMotion>("_bY", &CubicMotion::_bY);
    return table;
}

}  // namespace arc
