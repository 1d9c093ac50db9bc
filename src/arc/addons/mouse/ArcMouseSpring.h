#pragma once

#include <memory>

#include "lang/Object.h"

namespace arc {

class ArcExtendedSprite;

/// A damped spring from the mouse pointer to an anchor on a sprite, stepped once per update (not per second), with
/// an optional constant pull along y. It moves the sprite directly and leaves its velocity alone.
class ArcMouseSpring : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.display.ArcMouseSpring";

protected:
    friend struct lang::MakeAccess;
    /// `sprite` owns the spring; the spring holds it weakly.
    void construct(ArcExtendedSprite* sprite, bool retainVelocity = false, double tension = 0.1, double friction = 0.95,
                   double gravity = 0);

public:
    /// One step toward the mouse's world position; nothing once the sprite has gone.
    void update();
    /// Clears the motion, so the next step starts from rest.
    void reset();

    /// The sprite moved; the caller may keep the spring after the sprite has gone.
    std::weak_ptr<ArcExtendedSprite> sprite;
    /// Fraction of the distance to the mouse added to the velocity each step.
    double tension = 0.1;
    /// Factor on the velocity each step; 1 leaves the swing undamped.
    double friction = 0.95;
    /// Added to the y velocity each step.
    double gravity = 0;

private:
    friend struct ArcMouseSpringTestAccess;

    bool   _retainVelocity = false;
    double _vx = 0;
    double _vy = 0;
    double _dx = 0;
    double _dy = 0;
    double _ax = 0;
    double _ay = 0;
};

}  // namespace arc
