#pragma once

namespace arc {

class ArcPoint;

/// What the angle, distance and steering functions use of a sprite; implemented by the sprite.
class IArcSteerable {
public:
    virtual ~IArcSteerable() = default;

    /// The rotation centre in world coordinates: x + origin.x and y + origin.y.
    virtual double originPointX() const = 0;
    virtual double originPointY() const = 0;
    /// The facing flags (LEFT 0x0001, RIGHT 0x0010, UP 0x0100, DOWN 0x1000).
    virtual int steerFacing() const = 0;
    /// The motion points the steering functions write through their setters; never null.
    virtual ArcPoint* steerVelocity() = 0;
    virtual ArcPoint* steerAcceleration() = 0;
    virtual ArcPoint* steerMaxVelocity() = 0;
};

}  // namespace arc
