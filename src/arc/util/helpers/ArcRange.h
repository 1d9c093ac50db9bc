#pragma once

#include <optional>
#include <string>

#include "arc/math/ArcDebugText.h"

namespace arc {

/// A start and an end value of one type; users apply it while `active`.
template <class T>
class ArcRange {
public:
    /// end defaults to start.
    explicit ArcRange(T start = T{}, std::optional<T> end = std::nullopt) : start(start), end(end ? *end : start) {}

    /// end defaults to start; `active` stays; returns this range.
    ArcRange& set(T newStart, std::optional<T> newEnd = std::nullopt) {
        start = newStart;
        end = newEnd ? *newEnd : newStart;
        return *this;
    }
    /// Values compared as values (an int range equals a float range of the same numbers), points by identity;
    /// `active` is ignored.
    template <class U>
    bool equals(const ArcRange<U>& other) const {
        return start == other.start && end == other.end;
    }
    /// "(start: 1 | end: 2)".
    std::string toString() const {
        return ArcDebugText::of({{"start", ArcDebugText::value(start)}, {"end", ArcDebugText::value(end)}});
    }

    T    start;
    T    end;
    bool active = true;
};

}  // namespace arc
