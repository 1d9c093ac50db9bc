#pragma once

#include <cmath>

namespace arc {

/// Comparison functions for sorting; pass ASCENDING or DESCENDING as the order.
class ArcSort {
public:
    static constexpr int ASCENDING = -1;
    static constexpr int DESCENDING = 1;

    /// order when first < second, -order when first > second, else 0 (also when either is not a number).
    static int byValues(int order, double first, double second) {
        if (first < second) return order;
        if (first > second) return -order;
        return 0;
    }
    /// byValues of the objects' y: with ASCENDING the object higher on the screen comes first. A NaN y goes after
    /// every number in either order, so a sort by y stays consistent.
    template <class P>
    static int byY(int order, const P& first, const P& second) {
        const double firstY = yOf(first), secondY = yOf(second);
        if (std::isnan(firstY) || std::isnan(secondY)) return std::isnan(firstY) - std::isnan(secondY);
        return byValues(order, firstY, secondY);
    }

private:
    template <class P>
    static double yOf(const P& object) {
        if constexpr (requires { object->get_y(); }) {
            return object->get_y();
        } else {
            return object->y;
        }
    }
};

}  // namespace arc
