#include "arc/tweens/motion/CircularMotion.h"

#include <cmath>

#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {
namespace {

constexpr double PI = 3.141592653589793;

}  // namespace

std::shared_ptr<CircularMotion> CircularMotion::setMotion(double centerX, double centerY, double radius, double angle,
                                                          bool clockwise, double durationOrSpeed, bool useDuration) {
    _centerX = centerX;
    _centerY = centerY;
    _radius = radius;
    this->angle = _angleStart = PI * angle / -180;
    _angleFinish = (clockwise ? 1 : -1) * 2 * PI;
    // At the start point at once, as the other figures are, so a first step during a delay does not put the
    // object at the origin.
    x = _centerX + _radius * std::cos(this->angle);
    y = _centerY + _radius * std::sin(this->angle);
    duration = useDuration ? durationOrSpeed : 2 * PI * _radius / durationOrSpeed;
    start();
    return self<CircularMotion>();
}

double CircularMotion::get_circumference() const {
    return 2 * PI * _radius;
}

void CircularMotion::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    Motion::update(elapsed);
    angle = _angleStart + _angleFinish * scale;
    x = _centerX + _radius * std::cos(angle);
    y = _centerY + _radius * std::sin(angle);
    if (finished) postUpdate();
}

const lang::PropertyTable& CircularMotion::properties() {
    static const lang::PropertyTable table =
        lang::PropertyTable(&Motion::properties())
            .field<CircularMotion>("angle", &CircularMotion::angle)
            .property<CircularMotion>("circumference", &CircularMotion::get_circumference)
            .field<CircularMotion>("_centerX", &CircularMotion::_centerX)
            .field<CircularMotion>("_centerY", &CircularMotion::_centerY)
            .field<CircularMotion>("_radius", &CircularMotion::_radius)
            .field<CircularMotion>("_angleStart", &CircularMotion::_angleStart)
            .field<CircularMotion>("_angleFinish", &CircularMotion::_angleFinish);
    return table;
}

}  // namespace arc
