/*
 * Records a finished press-to-release movement and works out its distance, angle and duration on
 * demand from its own copies of the points and two tick counts.
 */
#include "arc/input/ArcSwipe.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/math/ArcDebugText.h"
#include "arc/math/ArcPoint.h"

namespace arc {

void ArcSwipe::construct(int id, ArcPoint* start, ArcPoint* end, int startTimeInTicks) {
    ID = id;
    // The button reuses its own point for the next press: a swipe keeps the start it was made with.
    start_ = std::make_unique<ArcPoint>();
    start_->set(start->get_x(), start->get_y());
    end_ = std::make_unique<ArcPoint>();
    end_->set(end->get_x(), end->get_y());
    // Put back only after its coordinates are copied, since the pool may hand it out again; the
    // caller must not use it after this.
    end->put();
    startPosition = start_.get();
    endPosition = end_.get();
    _startTimeInTicks = startTimeInTicks;
    _endTimeInTicks = ArcG::game ? ArcG::game->ticks : 0;
}

// Defined here because the unique_ptr members need the complete ArcPoint, which the header only
// declares.
ArcSwipe::~ArcSwipe() = default;

double ArcSwipe::get_distance() const {
    double dx = startPosition->get_x() - endPosition->get_x();
    double dy = startPosition->get_y() - endPosition->get_y();
    return std::sqrt(dx * dx + dy * dy);
}

double ArcSwipe::get_angle() const {
    return startPosition->angleBetween(endPosition);
}

double ArcSwipe::get_duration() const {
    // The cast comes before the division so that fractions survive: ticks 250 to 1500 give 1.25
    // seconds.
    return static_cast<double>(_endTimeInTicks - _startTimeInTicks) / 1000.0;
}

std::string ArcSwipe::toString() const {
    return ArcDebugText::of({{"ID", ArcDebugText::number(ID)},
                             {"start", startPosition->toString()},
                             {"end", endPosition->toString()},
                             {"distance", ArcDebugText::number(get_distance())},
                             {"angle", ArcDebugText::number(get_angle())},
                             {"duration", ArcDebugText::number(get_duration())}});
}

}  // namespace arc
