/*
 * Moves a point along a straight line, as a start plus an offset multiplied by the tween's scale.
 * setMotion() stores both and, given a speed, needs get_distance() to derive the duration before
 * the run starts.
 */
#include "arc/tweens/motion/LinearMotion.h"

#include <cmath>

#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {

std::shared_ptr<LinearMotion> LinearMotion::setMotion(double fromX, double fromY, double toX, double toY,
                                                      double durationOrSpeed, bool useDuration) {
    // Drops the length cached for an earlier line, which the speed form below would otherwise use.
    _distance = -1;
    x = _fromX = fromX;
    y = _fromY = fromY;
    _moveX = toX - fromX;
    _moveY = toY - fromY;
    // From (0, 0) to (30, 40) the length is 50, so a speed of 25 gives 2 seconds. The offsets must
    // be set by now.
    duration = useDuration ? durationOrSpeed : get_distance() / durationOrSpeed;
    start();
    return self<LinearMotion>();
}

double LinearMotion::get_distance() {
    // A line of length 0 is cached as well, since 0 passes this test.
    if (_distance >= 0) return _distance;
    return _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
}

void LinearMotion::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    Motion::update(elapsed);
    x = _fromX + _moveX * scale;
    y = _fromY + _moveY * scale;
    // This end test ignores the delay, unlike the base step's.
    if (x == _fromX + _moveX && y == _fromY + _moveY && get_active() && get_secondsSinceStart() >= duration) {
        // Lets the line below place the object at the end within this same step.
        finished = true;
    }
    if (finished) postUpdate();
}

const lang::PropertyTable& LinearMotion::properties() {
    // "distance" goes through the getter and computes the length if needed, while "_distance"
    // shows the raw cache, which may be -1.
    static const lang::PropertyTable table = lang::PropertyTable(&Motion::properties())
                                                 .property<LinearMotion>("distance", &LinearMotion::get_distance)
                                                 .field<LinearMotion>("_fromX", &LinearMotion::_fromX)
                                                 .field<LinearMotion>("_fromY", &LinearMotion::_fromY)
                                                 .field<LinearMotion>("_moveX", &LinearMotion::_moveX)
                                                 .field<LinearMotion>("_moveY", &LinearMotion::_moveY)
                                                 .field<LinearMotion>("_distance", &LinearMotion::_distance);
    return table;
}

}  // namespace arc
