#pragma once

#include <memory>

#include "arc/tweens/motion/Motion.h"

namespace arc {

class ArcPoint;

/// Moves an object along a quadratic Bezier curve through one control point; the object stands one step behind
/// `x`, `y` while it runs.
class QuadMotion : public Motion {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.motion.QuadMotion";

    QuadMotion() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        Motion::construct(std::move(options), manager);
    }

public:
    /// The control point comes before the end point; `durationOrSpeed` as for `LinearMotion`. Starts the motion.
    std::shared_ptr<QuadMotion> setMotion(double fromX, double fromY, double controlX, double controlY, double toX,
                                          double toY, double durationOrSpeed, bool useDuration = true);
    /// Length of the curve from the current position, computed on first use after `setMotion`.
    double get_distance();
    void   update(double elapsed) override;

    /// Exact arc length of the curve from `start` through `control` to `end`. Three points on one line, where the
    /// closed form has no value, get the length of the straight run (counting a stretch travelled back and forth
    /// twice).
    static double curveLength(const ArcPoint& start, const ArcPoint& control, const ArcPoint& end);

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    /// -1: not computed yet.
    double _distance = -1;
    double _fromX = 0;
    double _fromY = 0;
    double _toX = 0;
    double _toY = 0;
    double _controlX = 0;
    double _controlY = 0;
};

}  // namespace arc
