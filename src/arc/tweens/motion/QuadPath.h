#pragma once

#include <memory>
#include <vector>

#include "arc/tweens/motion/Motion.h"

namespace arc {

class ArcPoint;

/// Moves an object along a chain of quadratic Bezier curves through its points (start, control, end, control,
/// end, ...); each curve gets the share of the run its length calls for. The object follows in the same step.
class QuadPath : public Motion {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.motion.QuadPath";

    QuadPath() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        Motion::construct(std::move(options), manager);
    }

public:
    /// Appends a point taken from the point pool; the path owns it until `destroy`.
    std::shared_ptr<QuadPath> addPoint(double x = 0, double y = 0);
    /// As `LinearPath::getPoint`.
    ArcPoint* getPoint(int index = 0) const;
    /// `durationOrSpeed`: seconds when `useDuration`, else pixels per second. Throws unless the number of points
    /// is odd and at least 3, starting nothing.
    std::shared_ptr<QuadPath> setMotion(double durationOrSpeed, bool useDuration = true);
    /// Checks the number of points; recomputes the curve lengths when points were added since the last time.
    void      updatePath();
    double    getCurveLength(const ArcPoint& start, const ArcPoint& control, const ArcPoint& end) const;
    QuadPath* start() override;
    void      update(double elapsed) override;
    /// Gives the points back to the pool and empties the list.
    void onDestroy() override;

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    std::vector<ArcPoint*> _points;
    double                 _distance = 0;
    double                 _speed = 0;
    /// The current curve, 0-based.
    int  _index = 0;
    int  _numSegs = 0;
    bool _updateCurve = true;
    /// Entry i: share of the run at which curve i begins; entry i + 1: where it ends. First 0, last exactly 1.
    std::vector<double> _curveT;
    std::vector<double> _curveD;
    ArcPoint*           _a = nullptr;
    ArcPoint*           _b = nullptr;
    ArcPoint*           _c = nullptr;

    double get_distance() const { return _distance; }
};

}  // namespace arc
