#include "arc/input/ArcSwipe.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcDebugText.h"

namespace arc {

void ArcSwipe::construct(int id, ArcPoint* start, ArcPoint* end, int startTimeInTicks) {
    ID = id;
    // The button reuses its own point for the next press: a swipe keeps the start it was made with.
    startPosition = ArcPoint::get(start->get_x(), start->get_y());
    endPosition = end;
    _startTimeInTicks = startTimeInTicks;
    _endTimeInTicks = ArcG::game ? ArcG::game->ticks : 0;
}

ArcSwipe::~ArcSwipe() {
    if (startPosition != nullptr) startPosition->put();
    if (endPosition != nullptr) endPosition->put();
}

double ArcSwipe::get_distance() const {
    double dx = startPosition->get_x() - endPosition->get_x();
    double dy = startPosition->get_y() - endPosition->get_y();
    return std::sqrt(dx * dx + dy * dy);
}

double ArcSwipe::get_angle() const {
    return startPosition->angleBetween(endPosition);
}

double ArcSwipe::get_duration() const {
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
