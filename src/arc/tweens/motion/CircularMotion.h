#pragma once

#include <memory>

#include "arc/tweens/motion/Motion.h"

namespace arc {

/// Moves an object once around a circle, ending where it began; the object stands one step behind `x`, `y`
/// while it runs.
class CircularMotion : public Motion {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.motion.CircularMotion";

    CircularMotion() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        Motion::construct(std::move(options), manager);
    }

public:
    /// `angle`: start in degrees counter-clockwise on screen (0 right of the centre, 90 above it);
    /// `durationOrSpeed` as for `LinearMotion`, the speed along the circumference. Starts the motion.
    std::shared_ptr<CircularMotion> setMotion(double centerX, double centerY, double radius, double angle,
                                              bool clockwise, double durationOrSpeed, bool useDuration = true);
    double                          get_circumference() const;
    void                            update(double elapsed) override;

    /// Current angle in radians from the positive x axis toward positive y (down on screen).
    double angle = 0;

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    double _centerX = 0;
    double _centerY = 0;
    double _radius = 0;
    double _angleStart = 0;
    /// Signed sweep in radians: +2 pi clockwise on screen, -2 pi counter-clockwise.
    double _angleFinish = 0;
};

}  // namespace arc
