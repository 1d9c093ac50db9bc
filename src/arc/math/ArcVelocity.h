#pragma once

namespace arc {

class ArcPoint;
class IArcScreenPositioned;
class IArcSteerable;
struct ArcPointerPosition;

/// The velocity rule of every moving object and steering functions that aim a sprite's velocity or acceleration.
/// Angles in radians, 0 along +x, growing toward +y; exact library sine and cosine.
class ArcVelocity {
public:
    /// Acceleration, or else drag toward 0 (never past it), then the limit to +-max (0: no limit).
    static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed);

    /// Sets acceleration and the per-axis speed limits along the angle; resets the velocity to 0 when asked.
    static void accelerateFromAngle(IArcSteerable& sprite, double radians, double acceleration, double maxSpeed,
                                    bool resetVelocity = true);
    /// `sprite` is the same object seen as steerable and as screen-positioned (a sprite is both).
    static void accelerateTowardsMouse(IArcSteerable& sprite, IArcScreenPositioned& screenSprite,
                                       const ArcPointerPosition& mouse, double acceleration, double maxSpeed);
    static void accelerateTowardsObject(IArcSteerable& sprite, const IArcSteerable& destination, double acceleration,
                                        double maxSpeed);
    /// A weak target is put back.
    static void accelerateTowardsPoint(IArcSteerable& sprite, ArcPoint* target, double acceleration, double maxSpeed);
    /// Sets the velocity toward the target at `speed`; with maxTime > 0 (milliseconds) the speed is chosen so the
    /// distance is covered in that time.
    static void moveTowardsMouse(IArcSteerable& sprite, IArcScreenPositioned& screenSprite,
                                 const ArcPointerPosition& mouse, double speed = 60, int maxTime = 0);
    static void moveTowardsObject(IArcSteerable& sprite, const IArcSteerable& destination, double speed = 60,
                                  int maxTime = 0);
    /// A weak target is put back.
    static void moveTowardsPoint(IArcSteerable& sprite, ArcPoint* target, double speed = 60, int maxTime = 0);
    /// A new pooled point the caller puts back.
    static ArcPoint* velocityFromAngle(double degrees, double speed);
    /// A new pooled point the caller puts back.
    static ArcPoint* velocityFromFacing(const IArcSteerable& sprite, double speed);
};

}  // namespace arc
