#pragma once

#include <memory>
#include <vector>

#include "game/entities/virtual/QuvSprite.h"

namespace arc {
class ArcPath;
class ArcPoint;
class ArcTimer;
}  // namespace arc

namespace game::entities::virtual_ {

/// A sprite that travels its points in a loop at a fixed speed once started, and turns its picture to the way it
/// moves each time it passes a point.
class PathMover : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.PathMover";
    using Points = std::vector<arc::ArcPoint*>;

    PathMover() = default;
    void onDestroy() override;

    /// Loops forward through the points at `_finalSpeed`; without points there is nothing to follow and the
    /// mover keeps still.
    void startMoving();
    /// No effect.
    void pauseMoving() {}
    void resumeMoving() {}
    /// The path step and the motion, then the facing when a point has been passed since the last check.
    void update(double elapsed) override;

    /// The path driving this mover (also its `path`).
    const std::shared_ptr<arc::ArcPath>& get_movePath() const { return _path; }

    /// The velocity at the last point passed; pooled.
    arc::ArcPoint* prevVelocity = nullptr;

protected:
    friend struct lang::MakeAccess;
    /// The points stay the caller's; the path keeps its own list of them.
    void construct(double x = 0, double y = 0, const Points& points = {}, double speedFactor = 1);

private:
    std::shared_ptr<arc::ArcPath> _path;
    Points                        _points;
    int                           _prevNodeIndex = 0;
    int                           _firstNodeIndex = 0;
    int                           _lastNodeIndex = 0;
    arc::ArcPoint*                _headPosition = nullptr;
    arc::ArcPoint*                _tailPosition = nullptr;
    /// Pixels per second.
    double                         _pathSpeed = 30.0;
    double                         _speedFactor = 1;
    double                         _finalSpeed = 30.0;
    bool                           _pausesAtEnds = true;
    double                         _pauseDuration = 1.0;
    std::shared_ptr<arc::ArcTimer> _timer;

    friend struct PathMoverTestAccess;
};

}  // namespace game::entities::virtual_
