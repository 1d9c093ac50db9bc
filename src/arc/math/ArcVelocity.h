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
    /// Acceleration, or else drag toward 0 (never past it), then the limit to +-max (0: no limit). Inline: every
    /// moving object runs it twice a frame.
    static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
        if (acceleration != 0) {
            velocity += acceleration * elapsed;
        } else if (drag != 0) {
            double d = drag * elapsed;
            if (velocity - d > 0) {
                velocity -= d;
            } else if (velocity + d < 0) {
                velocity += d;
            } else {
                velocity = 0;
            }
        }
        if (velocity != 0 && max != 0) {
            if (velocity > max) {
                velocity = max;
            } else if (velocity < -max) {
                velocity = -max;
            }
        }
        return velocity;
    }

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
