#pragma once

#include <memory>
#include <string>

#include "lang/Object.h"

namespace arc {

class ArcPoint;

/// One press-to-release movement of a mouse button: where it started and ended on the default camera's screen,
/// how far and in which direction it went and how long it took. Made by the mouse buttons only.
class ArcSwipe : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.input.ArcSwipe";

    ArcSwipe() = default;

protected:
    friend struct lang::MakeAccess;
    /// Keeps copies of both points and puts the end point, which it is handed, back into its pool; the end time is
    /// the current tick.
    void construct(int id, ArcPoint* startPosition, ArcPoint* endPosition, int startTimeInTicks);

public:
    ~ArcSwipe() override;

    /// The button: -1 left, -2 middle, -3 right.
    int ID = 0;
    /// The swipe's own points, outside the pool: a swipe still listed when the process ends may outlive the pools.
    ArcPoint* startPosition = nullptr;
    ArcPoint* endPosition = nullptr;
    /// The game's ticks at the press; -1 when the button was never seen pressed.
    int startTimeInTicks() const { return _startTimeInTicks; }
    /// The game's ticks when the swipe was made, at the release.
    int endTimeInTicks() const { return _endTimeInTicks; }

    /// Screen pixels from start to end.
    double get_distance() const;
    /// Direction from start to end in degrees: 0 up, 90 right, 180 down, -90 left (fast approximation).
    double get_angle() const;
    /// Seconds from press to release.
    double      get_duration() const;
    std::string toString() const;

private:
    int _startTimeInTicks = 0;
    int _endTimeInTicks = 0;

    std::unique_ptr<ArcPoint> start_;
    std::unique_ptr<ArcPoint> end_;
};

}  // namespace arc
