#pragma once

#include <optional>
#include <string>

#include "arc/math/ArcDebugText.h"

namespace arc {

/// A lower and an upper value of one type (numbers, colours, points); nothing orders them. `active` says whether
/// the user applies the setting; only the constructor sets it and `equals` ignores it.
template <class T>
class ArcBounds {
public:
    /// max defaults to min.
    explicit ArcBounds(T min = T{}, std::optional<T> max = std::nullopt) : min(min), max(max ? *max : min) {}

    /// max defaults to the new min; returns this pair.
    ArcBounds& set(T newMin, std::optional<T> newMax = std::nullopt) {
        min = newMin;
        max = newMax ? *newMax : min;
        return *this;
    }
    bool equals(const ArcBounds& other) const { return min == other.min && max == other.max; }
    /// "(min: 0.123 | max: 2)".
    std::string toString() const {
        return ArcDebugText::of({{"min", ArcDebugText::value(min)}, {"max", ArcDebugText::value(max)}});
    }

    T    min;
    T    max;
    bool active = true;
};

}  // namespace arc
