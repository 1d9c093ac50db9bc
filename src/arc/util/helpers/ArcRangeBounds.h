#pragma once

#include <optional>
#include <string>

#include "arc/util/helpers/ArcBounds.h"

namespace arc {

/// A start range and an end range of one value type, for a value that moves from one to the other over a life.
template <class T>
class ArcRangeBounds {
public:
    /// Start max defaults to start min; end min to start min; end max to start max.
    explicit ArcRangeBounds(T startMin = T{}, std::optional<T> startMax = std::nullopt,
                            std::optional<T> endMin = std::nullopt, std::optional<T> endMax = std::nullopt)
        : start(startMin, startMax ? *startMax : startMin),
          end(endMin ? *endMin : startMin, endMax ? *endMax : start.max) {}

    /// Writes into the same `start` and `end`. Unlike the constructor, a missing end max takes a given end min.
    ArcRangeBounds& set(T startMin, std::optional<T> startMax = std::nullopt, std::optional<T> endMin = std::nullopt,
                        std::optional<T> endMax = std::nullopt) {
        start.min = startMin;
        start.max = startMax ? *startMax : start.min;
        end.min = endMin ? *endMin : start.min;
        end.max = endMax ? *endMax : (endMin ? end.min : start.max);
        return *this;
    }
    bool equals(const ArcRangeBounds& other) const {
        return start.min == other.start.min && start.max == other.start.max && end.min == other.end.min &&
               end.max == other.end.max;
    }
    /// "(start.min: 1 | start.max: 2 | end.min: 3 | end.max: 4)".
    std::string toString() const {
        return ArcDebugText::of({{"start.min", ArcDebugText::value(start.min)},
                                 {"start.max", ArcDebugText::value(start.max)},
                                 {"end.min", ArcDebugText::value(end.min)},
                                 {"end.max", ArcDebugText::value(end.max)}});
    }

    ArcBounds<T> start;
    ArcBounds<T> end;
    bool         active = true;
};

}  // namespace arc
