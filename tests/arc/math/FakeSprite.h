/*
 * Stands in for a sprite in the steering tests by implementing both interfaces over plain public
 * fields that a test can set and read directly.
 */
#pragma once

#include <memory>

#include "arc/math/ArcPoint.h"
#include "arc/math/IArcScreenPositioned.h"
#include "arc/math/IArcSteerable.h"

namespace arc::test {

/// The few fields the math functions read and write of a sprite, with a screen position for the mouse angles.
struct FakeSprite : IArcSteerable, IArcScreenPositioned {
    double x = 0, y = 0, originX = 0, originY = 0;
    int    facing = 0;
    double screenX = 0, screenY = 0;

    // The sprite owns these points, and the steer getters hand out raw pointers to them, which
    // must not outlive it.
    std::shared_ptr<ArcPoint> velocity = lang::make<ArcPoint>(), acceleration = lang::make<ArcPoint>(),
                              maxVelocity = lang::make<ArcPoint>();

    FakeSprite(double x = 0, double y = 0, double originX = 0, double originY = 0)
        : x(x), y(y), originX(originX), originY(originY) {}

    // Steering measures from position plus origin: FakeSprite(0, 0, 10, 10) starts at (10, 10).
    double    originPointX() const override { return x + originX; }
    double    originPointY() const override { return y + originY; }
    int       steerFacing() const override { return facing; }
    ArcPoint* steerVelocity() override { return velocity.get(); }
    ArcPoint* steerAcceleration() override { return acceleration.get(); }
    ArcPoint* steerMaxVelocity() override { return maxVelocity.get(); }
    // Without a point to fill, one is taken from the pool and the caller must put it back. The
    // camera is ignored.
    ArcPoint* getScreenPosition(ArcPoint* point, ArcCamera*) override {
        if (point == nullptr) point = ArcPoint::get();
        return point->set(screenX, screenY);
    }
};

}  // namespace arc::test
