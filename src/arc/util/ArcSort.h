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
    /// byValues of the objects' y: with ASCENDING the object higher on the screen comes first.
    template <class P>
    static int byY(int order, const P& first, const P& second) {
        return byValues(order, yOf(first), yOf(second));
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
