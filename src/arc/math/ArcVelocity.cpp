/*
 * Steers a sprite by splitting an angle into cosine and sine and writing the products into its
 * motion points. Angles come from the shared angle functions or from the caller, then pass through
 * one of two local helpers: one sets acceleration and per-axis limits, the other sets velocity
 * directly. The timed moves first turn a distance and a duration into a speed. Nothing is stored
 * here and nothing follows the target later, so a call aims once, at the positions of that moment.
 */
#include "arc/math/ArcVelocity.h"

#include <cmath>
#include <numbers>

#include "arc/math/ArcAngle.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcPointerPosition.h"
#include "arc/math/IArcSteerable.h"
#include "lang/Num.h"

namespace arc {

namespace {

// Without the reset the sprite keeps its earlier velocity, so it can drift off the new direction
// until the acceleration outweighs it.
void accelerateAlong(IArcSteerable& sprite, double radians, double acceleration, double maxSpeed, bool resetVelocity) {
    double sin = std::sin(radians), cos = std::cos(radians);
    if (resetVelocity) sprite.steerVelocity()->set(0, 0);
    sprite.steerAcceleration()->set(cos * acceleration, sin * acceleration);
    // The limits are magnitudes, since computeVelocity clamps to both +max and -max. Heading along
    // -x (radians = pi) with maxSpeed 100, the cosine gives -100 and fabs makes it the x limit
    // 100.
    sprite.steerMaxVelocity()->set(std::fabs(cos * maxSpeed), std::fabs(sin * maxSpeed));
}

/// The speed that covers the distance (dx, dy) in maxTime milliseconds, or `speed` when maxTime <= 0.
double speedFor(double speed, int maxTime, double dx, double dy) {
    if (maxTime <= 0) return speed;
    // Distance and speed are both made whole numbers. With dx 30, dy 40 and maxTime 500, the
    // distance is 50 and the speed 50 / 0.5 = 100 per second.
    int distance = lang::num::toInt(std::sqrt(dx * dx + dy * dy));
    return lang::num::toInt(distance / (maxTime / 1000.0));
}

void moveAlong(IArcSteerable& sprite, double radians, double speed) {
    sprite.steerVelocity()->set_x(std::cos(radians) * speed);
    sprite.steerVelocity()->set_y(std::sin(radians) * speed);
}

}  // namespace

void ArcVelocity::accelerateFromAngle(IArcSteerable& sprite, double radians, double acceleration, double maxSpeed,
                                      bool resetVelocity) {
    accelerateAlong(sprite, radians, acceleration, maxSpeed, resetVelocity);
}

void ArcVelocity::accelerateTowardsMouse(IArcSteerable& sprite, IArcScreenPositioned& screenSprite,
                                         const ArcPointerPosition& mouse, double acceleration, double maxSpeed) {
    accelerateAlong(sprite, ArcAngle::angleBetweenMouse(&screenSprite, mouse), acceleration, maxSpeed, true);
}

void ArcVelocity::accelerateTowardsObject(IArcSteerable& sprite, const IArcSteerable& destination, double acceleration,
                                          double maxSpeed) {
    accelerateAlong(sprite, ArcAngle::angleBetween(sprite, destination), acceleration, maxSpeed, true);
}

void ArcVelocity::accelerateTowardsPoint(IArcSteerable& sprite, ArcPoint* target, double acceleration,
                                         double maxSpeed) {
    // The angle call puts a weak target back, so the target must not be read after it.
    accelerateAlong(sprite, ArcAngle::angleBetweenPoint(sprite, target), acceleration, maxSpeed, true);
}

void ArcVelocity::moveTowardsMouse(IArcSteerable& sprite, IArcScreenPositioned& screenSprite,
                                   const ArcPointerPosition& mouse, double speed, int maxTime) {
    double radians = ArcAngle::angleBetweenMouse(&screenSprite, mouse);
    speed = speedFor(speed, maxTime, sprite.originPointX() - mouse.screenX, sprite.originPointY() - mouse.screenY);
    moveAlong(sprite, radians, speed);
}

void ArcVelocity::moveTowardsObject(IArcSteerable& sprite, const IArcSteerable& destination, double speed,
                                    int maxTime) {
    double radians = ArcAngle::angleBetween(sprite, destination);
    // The offset points from destination to sprite, against the motion; the sign does not matter
    // because speedFor squares both parts.
    speed = speedFor(speed, maxTime, sprite.originPointX() - destination.originPointX(),
                     sprite.originPointY() - destination.originPointY());
    moveAlong(sprite, radians, speed);
}

void ArcVelocity::moveTowardsPoint(IArcSteerable& sprite, ArcPoint* target, double speed, int maxTime) {
    double dx = sprite.originPointX() - target->get_x(), dy = sprite.originPointY() - target->get_y();
    // angleBetweenPoint puts a weak target back, so its coordinates are read first.
    double radians = ArcAngle::angleBetweenPoint(sprite, target);
    moveAlong(sprite, radians, speedFor(speed, maxTime, dx, dy));
}

// Takes degrees, unlike the steering functions above: 90 degrees at speed 100 gives about (0,
// 100).
ArcPoint* ArcVelocity::velocityFromAngle(double degrees, double speed) {
    double radians = (std::numbers::pi / 180) * degrees;
    return ArcPoint::get(std::cos(radians) * speed, std::sin(radians) * speed);
}

ArcPoint* ArcVelocity::velocityFromFacing(const IArcSteerable& sprite, double speed) {
    double radians = ArcAngle::angleFromFacing(sprite.steerFacing());
    return ArcPoint::get(std::cos(radians) * speed, std::sin(radians) * speed);
}

}  // namespace arc
