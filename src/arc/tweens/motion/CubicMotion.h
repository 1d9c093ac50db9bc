#pragma once

#include <memory>

#include "arc/tweens/motion/Motion.h"

namespace arc {

/// Moves an object along a cubic Bezier curve through two control points; the object stands one step behind `x`,
/// `y` while it runs.
class CubicMotion : public Motion {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.motion.CubicMotion";

    CubicMotion() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        Motion::construct(std::move(options), manager);
    }

public:
    /// `a` is the control point nearer the start; the duration is in seconds (no speed form). Starts the motion.
    std::shared_ptr<CubicMotion> setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY,
                                           double toX, double toY, double duration);
    void                         update(double elapsed) override;

    // by-name access
    /// The control and end points, then Motion's fields.
    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    double _fromX = 0;
    double _fromY = 0;
    double _toX = 0;
    double _toY = 0;
    double _aX = 0;
    double _aY = 0;
    double _bX = 0;
    double _bY = 0;
};

}  // namespace arc
