/*
 * Computes directions between objects, points and the mouse, and converts between angle units and
 * between polar and Cartesian coordinates. The angleBetween methods take differences of
 * coordinates and leave the arctangent and the choice of unit to one helper. Points used along the
 * way are handed back once their coordinates are read.
 */
#include "arc/math/ArcAngle.h"

#include <cmath>
#include <numbers>

#include "arc/math/ArcPoint.h"
#include "arc/math/ArcPointerPosition.h"
#include "arc/math/IArcScreenPositioned.h"
#include "arc/math/IArcSteerable.h"

namespace arc {

namespace {

constexpr double PI = std::numbers::pi;

// With atan2 the result covers the full circle: (0, 1) gives 90 degrees and (-1, 0) gives 180. Two
// equal positions give 0.
double directionOf(double dx, double dy, bool asDegrees) {
    double radians = std::atan2(dy, dx);
    return asDegrees ? radians * (180 / PI) : radians;
}

}  // namespace

double ArcAngle::get_TO_DEG() {
    return 180 / PI;
}

double ArcAngle::get_TO_RAD() {
    return PI / 180;
}

// Brings an angle into -180 to 180 with both ends allowed: 190 becomes -170, 540 becomes 180, and
// -180 stays. NaN fails each comparison and comes back as NaN.
double ArcAngle::wrapAngle(double degrees) {
    if (std::isinf(degrees)) return NAN;
    // Huge angles first lose their whole turns (exactly), so the steps below run at most once.
    if (std::fabs(degrees) > 1e6) degrees = std::fmod(degrees, 360.0);
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

double ArcAngle::asDegrees(double radians) {
    return (180 / PI) * radians;
}

double ArcAngle::asRadians(double degrees) {
    return (PI / 180) * degrees;
}

// Subtracting A from B makes the angle point from A towards B.
double ArcAngle::angleBetween(const IArcSteerable& spriteA, const IArcSteerable& spriteB, bool asDegrees) {
    return directionOf(spriteB.originPointX() - spriteA.originPointX(), spriteB.originPointY() - spriteA.originPointY(),
                       asDegrees);
}

double ArcAngle::angleBetweenPoint(const IArcSteerable& sprite, ArcPoint* target, bool asDegrees) {
    // Both coordinates are read before putWeak, after which the target may no longer be ours to
    // read.
    double dx = target->get_x() - sprite.originPointX(), dy = target->get_y() - sprite.originPointY();
    target->putWeak();
    return directionOf(dx, dy, asDegrees);
}

double ArcAngle::angleBetweenMouse(IArcScreenPositioned* object, const ArcPointerPosition& mouse, bool asDegrees) {
    if (object == nullptr) return 0;
    ArcPoint* position = object->getScreenPosition(nullptr, nullptr);
    double    dx = mouse.screenX - position->get_x(), dy = mouse.screenY - position->get_y();
    // The point was obtained for this call alone, so it is returned as soon as the differences are
    // taken.
    position->put();
    return directionOf(dx, dy, asDegrees);
}

double ArcAngle::angleFromFacing(int facing, bool asDegrees) {
    double degrees;
    switch (facing) {
        case 0x0001:
            degrees = 180;
            break;
        case 0x0010:
            degrees = 0;
            break;
        case 0x0100:
            degrees = -90;
            break;
        case 0x1000:
            degrees = 90;
            break;
        // Combined values lie midway between their parts: 0x0001 at 180, the same as -180, and
        // 0x0100 at -90 give -135.
        case 0x0101:
            degrees = -135;
            break;
        case 0x0110:
            degrees = -45;
            break;
        case 0x1001:
            degrees = 135;
            break;
        case 0x1010:
            degrees = 45;
            break;
        default:
            // Other values, including 0x0011, give 0 just as 0x0010 does, so callers cannot tell
            // them apart.
            degrees = 0;
            break;
    }
    return asDegrees ? degrees : degrees * (PI / 180);
}

// Writes into the given point, or a new one from ArcPoint::get that the caller then holds. Radius
// 10 at 90 degrees gives about (0, 10).
ArcPoint* ArcAngle::getCartesianCoords(double radius, double degrees, ArcPoint* point) {
    if (point == nullptr) point = ArcPoint::get();
    point->set_x(radius * std::cos((PI / 180) * degrees));
    point->set_y(radius * std::sin((PI / 180) * degrees));
    return point;
}

ArcPoint* ArcAngle::getPolarCoords(double x, double y, ArcPoint* point) {
    if (point == nullptr) point = ArcPoint::get();
    // The point's x carries the length and its y the angle in degrees: (3, 4) becomes 5 and about
    // 53.13.
    point->set_x(std::sqrt(x * x + y * y));
    point->set_y(std::atan2(y, x) * (180 / PI));
    return point;
}

}  // namespace arc
