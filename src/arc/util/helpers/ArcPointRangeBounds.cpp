/*
 * Holds the corner points of a start range and an end range, for values given coordinate by
 * coordinate. The four points are taken from the point pool on construction, rewritten in place by
 * set, and returned on destroy. set fills missing values from coordinates it has already written,
 * so its statements depend on their order.
 */
#include "arc/util/helpers/ArcPointRangeBounds.h"

#include "arc/math/ArcDebugText.h"
#include "arc/math/ArcPoint.h"

namespace arc {

namespace {

// Returns null so that the caller can give a point back and clear its field in one assignment.
ArcPoint* putBack(ArcPoint* point) {
    if (point != nullptr) point->put();
    return nullptr;
}

}  // namespace

// Both points of a bounds are passed explicitly: max would otherwise default to min, and the two
// would be the same point.
ArcPointRangeBounds::ArcPointRangeBounds(double startMinX, Arg startMinY, Arg startMaxX, Arg startMaxY, Arg endMinX,
                                         Arg endMinY, Arg endMaxX, Arg endMaxY)
    : start(ArcPoint::get(0, 0), ArcPoint::get(0, 0)), end(ArcPoint::get(0, 0), ArcPoint::get(0, 0)) {
    set(startMinX, startMinY, startMaxX, startMaxY, endMinX, endMinY, endMaxX, endMaxY);
}

ArcPointRangeBounds* ArcPointRangeBounds::set(double startMinX, Arg startMinY, Arg startMaxX, Arg startMaxY,
                                              Arg endMinX, Arg endMinY, Arg endMaxX, Arg endMaxY) {
    start.min->set_x(startMinX);
    start.min->set_y(startMinY.value_or(start.min->get_x()));
    start.max->set_x(startMaxX.value_or(start.min->get_x()));
    start.max->set_y(startMaxY.value_or(start.min->get_y()));
    end.min->set_x(endMinX.value_or(start.min->get_x()));
    end.min->set_y(endMinY.value_or(start.min->get_y()));
    // A missing end max looks at its own axis. After set(1, 2, 5, 6, 10) the end min is (10, 2)
    // and the end max is (10, 6): x follows the given end min, y falls back to start max.
    end.max->set_x(endMaxX ? *endMaxX : (endMinX ? end.min->get_x() : start.max->get_x()));
    end.max->set_y(endMaxY ? *endMaxY : (endMinY ? end.min->get_y() : start.max->get_y()));
    return this;
}

bool ArcPointRangeBounds::equals(const ArcPointRangeBounds& other) const {
    return start.min->equals(other.start.min) && start.max->equals(other.start.max) && end.min->equals(other.end.min) &&
           end.max->equals(other.end.max);
}

std::string ArcPointRangeBounds::toString() const {
    auto n = [](double value) { return ArcDebugText::number(value); };
    return ArcDebugText::of({{"start.min.x", n(start.min->get_x())},
                             {"start.min.y", n(start.min->get_y())},
                             {"start.max.x", n(start.max->get_x())},
                             {"start.max.y", n(start.max->get_y())},
                             {"end.min.x", n(end.min->get_x())},
                             {"end.min.y", n(end.min->get_y())},
                             {"end.max.x", n(end.max->get_x())},
                             {"end.max.y", n(end.max->get_y())}});
}

void ArcPointRangeBounds::onDestroy() {
    start.min = putBack(start.min);
    start.max = putBack(start.max);
    end.min = putBack(end.min);
    end.max = putBack(end.max);
}

}  // namespace arc
