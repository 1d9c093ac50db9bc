/*
 * Moves a point along a quadratic Bezier curve, with the tween's scale as the curve parameter.
 * Given a speed, setMotion() divides the arc length by it to get the duration. That length comes
 * from a closed form in curveLength(), with straightCurveLength() stepping in where the formula
 * gives no finite number.
 */
#include "arc/tweens/motion/QuadMotion.h"

#include <cmath>

#include "arc/math/ArcPoint.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {
namespace {

/// Length of a curve whose points lie on one line, from its derivative b + 2at: along the line the speed is
/// |beta + alpha t|, which may change sign once (the object runs back over part of the line).
double straightCurveLength(double ax, double ay, double bx, double by) {
    double dirX = bx, dirY = by;
    // With the control point on the start, b is zero and a gives the direction. If both are zero
    // the three points coincide and the length is 0.
    if (dirX == 0 && dirY == 0) {
        dirX = ax;
        dirY = ay;
    }
    double length = std::sqrt(dirX * dirX + dirY * dirY);
    if (length == 0) return 0;
    double beta = (bx * dirX + by * dirY) / length;
    double alpha = 2 * (ax * dirX + ay * dirY) / length;
    // Constant speed; this also keeps the division below from having a zero divisor.
    if (alpha == 0) return std::abs(beta);
    double turn = -beta / alpha;
    // The speed falls to 0 at turn and grows again, so the length is the area of two triangles.
    // Start 0, control 10 and end 0 give beta 20, alpha -40 and turn 0.5, hence 10: out to 5 and
    // back.
    if (turn > 0 && turn < 1) return (std::abs(beta) * turn + std::abs(beta + alpha) * (1 - turn)) / 2;
    return (std::abs(beta) + std::abs(beta + alpha)) / 2;
}

}  // namespace

std::shared_ptr<QuadMotion> QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY,
                                                  double toX, double toY, double durationOrSpeed, bool useDuration) {
    _distance = -1;
    // get_distance() measures from x and y, so they must be set before the duration is computed.
    x = _fromX = fromX;
    y = _fromY = fromY;
    _controlX = controlX;
    _controlY = controlY;
    _toX = toX;
    _toY = toY;
    duration = useDuration ? durationOrSpeed : get_distance() / durationOrSpeed;
    start();
    return self<QuadMotion>();
}

double QuadMotion::get_distance() {
    if (_distance >= 0) return _distance;
    ArcPoint* from = ArcPoint::get(x, y);
    ArcPoint* control = ArcPoint::get(_controlX, _controlY);
    ArcPoint* to = ArcPoint::get(_toX, _toY);
    _distance = curveLength(*from, *control, *to);
    from->put();
    control->put();
    to->put();
    return _distance;
}

double QuadMotion::curveLength(const ArcPoint& start, const ArcPoint& control, const ArcPoint& end) {
    // The curve is a t^2 + b t + start, so its derivative is 2at + b.
    ArcPoint* a = ArcPoint::get(start.get_x() - 2 * control.get_x() + end.get_x(),
                                start.get_y() - 2 * control.get_y() + end.get_y());
    ArcPoint* b = ArcPoint::get(2 * control.get_x() - 2 * start.get_x(), 2 * control.get_y() - 2 * start.get_y());
    // Copied out first, because points given back to the pool may be handed out again.
    double    ax = a->get_x(), ay = a->get_y(), bx = b->get_x(), by = b->get_y();
    a->put();
    b->put();

    // The squared speed is A t^2 + B t + C. ABC is twice the speed at t = 1, C2 twice the speed at
    // t = 0.
    double A = 4 * (ax * ax + ay * ay);
    double B = 4 * (ax * bx + ay * by);
    double C = bx * bx + by * by;
    double ABC = 2 * std::sqrt(A + B + C);
    double A2 = std::sqrt(A);
    double A32 = 2 * A * A2;
    double C2 = 2 * std::sqrt(C);
    double BA = B / A2;
    double length =
        (A32 * ABC + A2 * B * (ABC - C2) + (4 * C * A - B * B) * std::log((2 * A2 + BA + ABC) / (BA + C2))) / (4 * A32);
    // A control point midway between the ends makes A zero, and the division then yields NaN.
    if (std::isfinite(length)) return length;
    return straightCurveLength(ax, ay, bx, by);
}

void QuadMotion::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    Motion::update(elapsed);
    double s = scale;
    double u = 1 - s;
    // The weights u*u, 2*u*s and s*s add up to 1. At s = 0.5, from 0, control 10 and to 0 give 5.
    x = 2 * _controlX * u * s + u * _fromX * u + s * _toX * s;
    y = 2 * _controlY * u * s + u * _fromY * u + s * _toY * s;
    // Places the object on the end point, as the base step used the previous position.
    if (finished) postUpdate();
}

const lang::PropertyTable& QuadMotion::properties() {
    static const lang::PropertyTable table = lang::PropertyTable(&Motion::properties())
                                                 .property<QuadMotion>("distance", &QuadMotion::get_distance)
                                                 .field<QuadMotion>("_distance", &QuadMotion::_distance)
                                                 .field<QuadMotion>("_fromX", &QuadMotion::_fromX)
                                                 .field<QuadMotion>("_fromY", &QuadMotion::_fromY)
                                                 .field<QuadMotion>("_toX", &QuadMotion::_toX)
                                                 .field<QuadMotion>("_toY", &QuadMotion::_toY)
                                                 .field<QuadMotion>("_controlX", &QuadMotion::_controlX)
                                                 .field<QuadMotion>("_controlY", &QuadMotion::_controlY);
    return table;
}

}  // namespace arc
