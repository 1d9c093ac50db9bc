#pragma once

#include <memory>

#include "arc/tweens/motion/Motion.h"

namespace arc {

/// Moves an object along a straight line. While it runs the object stands one step behind `x`, `y`; the step
/// that ends the run places it at the end.
class LinearMotion : public Motion {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.motion.LinearMotion";

    LinearMotion() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        Motion::construct(std::move(options), manager);
    }

public:
    /// `durationOrSpeed`: seconds when `useDuration`, else pixels per second. Starts the motion.
    std::shared_ptr<LinearMotion> setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                                            bool useDuration = true);
    /// Length of the line, computed on first use after `setMotion`.
    double get_distance();
    void   update(double elapsed) override;

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    double _fromX = 0;
    double _fromY = 0;
    double _moveX = 0;
    double _moveY = 0;
    /// -1: not computed yet.
    double _distance = -1;
};

}  // namespace arc
