#pragma once

#include <memory>
#include <vector>

#include "arc/tweens/motion/Motion.h"

namespace arc {

class ArcPoint;

/// Moves an object along the straight segments between its points, each segment getting the share of the run
/// its length calls for (constant speed with a linear ease). The object follows in the same step.
class LinearPath : public Motion {
public:
    static constexpr const char* CLASS_NAME = "arc.tweens.motion.LinearPath";

    LinearPath() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(TweenOptions options = {}, const std::shared_ptr<ArcTweenManager>& manager = nullptr) {
        Motion::construct(std::move(options), manager);
    }

public:
    /// Appends a point taken from the point pool; the path owns it until `destroy`.
    std::shared_ptr<LinearPath> addPoint(double x = 0, double y = 0);
    /// The point at index modulo the number of points (truncating: a negative index with a remainder gives
    /// null). Throws when there are no points.
    ArcPoint* getPoint(int index = 0) const;
    /// `durationOrSpeed`: seconds when `useDuration`, else pixels per second. Throws with fewer than 2 points,
    /// starting nothing.
    std::shared_ptr<LinearPath> setMotion(double durationOrSpeed, bool useDuration = true);
    /// Throws with fewer than 2 points; brings the shares of the run up to date.
    void        updatePath();
    LinearPath* start() override;
    void        update(double elapsed) override;
    /// Gives the points back to the pool and empties the list.
    void onDestroy() override;

    /// Length of the polyline through all points.
    double                 distance = 0;
    std::vector<ArcPoint*> points;

    static const lang::PropertyTable& properties();
    const lang::PropertyTable*        propertyTable() const override { return &properties(); }

private:
    /// Entry i: length of the polyline up to point i.
    std::vector<double> _pointD{0};
    /// Entry i: share of the run at which the object passes point i.
    std::vector<double> _pointT{0};
    double              _speed = 0;
    /// The current segment: from point _index toward _index + 1 (forward) or _index - 1 (backward).
    int       _index = 0;
    ArcPoint* _last = nullptr;
    ArcPoint* _prevPoint = nullptr;
    ArcPoint* _nextPoint = nullptr;
};

}  // namespace arc
