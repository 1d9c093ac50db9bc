#pragma once

#include "arc/animation/ArcBaseAnimation.h"

namespace arc {

/// The animation of a sprite whose graphic was baked into a sheet of rotation steps: frame n shows the graphic
/// turned by n x `baked` degrees, and setting `angle` shows the step nearest to it.
class ArcPrerotatedAnimation : public ArcBaseAnimation {
public:
    static constexpr const char* CLASS_NAME = "arc.animation.ArcPrerotatedAnimation";
    static constexpr const char* PREROTATED = "prerotated_animation";

protected:
    friend struct lang::MakeAccess;
    /// `baked` is the angle between two steps; a step of 0 (or less) or above 720 degrees has no whole step in a
    /// turn and throws.
    void construct(ArcAnimationController* parent, double baked);

public:
    double get_angle() const { return _angle; }
    /// Shows the step nearest to the angle when it differs from the current one; NaN throws "angle must not be
    /// NaN".
    double set_angle(double angle);
    /// Always shows the index: a prerotated animation is never the controller's current animation.
    int                               set_curIndex(int index) override;
    std::shared_ptr<ArcBaseAnimation> clone(ArcAnimationController* parent) override;

    /// Steps in a full turn: 360 / `baked`, rounded half up.
    int    rotations = 0;
    double baked = 0;

private:
    double _angle = 0;
};

}  // namespace arc
