#pragma once

namespace arc {

/// What the separation reads of an object, as plain numbers: its box and where it stood at the start of the latest
/// update. Both `ArcObject::computeOverlapX/Y` and the broad phase (which keeps a copy per filed object) decide a
/// contact here, so a copy tells exactly whether separating two objects would do anything.
struct ArcSweptBox {
    // the sides of `ArcObject`, repeated so that this header stays light
    static constexpr int LEFT = 0x0001;
    static constexpr int RIGHT = 0x0010;
    static constexpr int UP = 0x0100;
    static constexpr int DOWN = 0x1000;

    /// One axis of a separation: the signed depth to take out of the first object and the sides each object touched;
    /// no sides when the objects do not meet on that axis (then nothing is changed).
    struct Contact {
        double depth = 0;
        int    sides1 = 0;
        int    sides2 = 0;
    };

    double x = 0, y = 0, lastX = 0, lastY = 0, width = 0, height = 0;
    int    allowCollisions = 0;

    /// The contact along x: the boxes swept over their x movements, standing at their last y. With
    /// `checkMaxOverlap`, a depth beyond both movements plus `bias` is no contact.
    static Contact contactX(const ArcSweptBox& one, const ArcSweptBox& two, bool checkMaxOverlap, double bias) {
        return contact(Axis{one.x, one.lastX, one.width, one.lastY, one.height, one.allowCollisions},
                       Axis{two.x, two.lastX, two.width, two.lastY, two.height, two.allowCollisions}, LEFT, RIGHT,
                       checkMaxOverlap, bias);
    }
    /// The contact along y: the boxes swept over their y movements, standing at their present x.
    static Contact contactY(const ArcSweptBox& one, const ArcSweptBox& two, bool checkMaxOverlap, double bias) {
        return contact(Axis{one.y, one.lastY, one.height, one.x, one.width, one.allowCollisions},
                       Axis{two.y, two.lastY, two.height, two.x, two.width, two.allowCollisions}, UP, DOWN,
                       checkMaxOverlap, bias);
    }

    /// One axis of a box with the sums a contact test takes from it alone, rounded exactly as `contact` rounds
    /// them, so that a pair's test costs a few comparisons.
    struct Reach {
        double position = 0, delta = 0, magnitude = 0, start = 0, end = 0, size = 0, far = 0, across = 0, acrossEnd = 0;
    };
    /// Both axes of a box, as `contactX` and `contactY` see them.
    struct Reaches {
        Reach x, y;
        int   allowCollisions = 0;
    };
    static Reaches reaches(const ArcSweptBox& box) {
        return {reach(Axis{box.x, box.lastX, box.width, box.lastY, box.height, box.allowCollisions}),
                reach(Axis{box.y, box.lastY, box.height, box.x, box.width, box.allowCollisions}), box.allowCollisions};
    }
    /// Whether `contactX` or `contactY` (bounding the depth, with `bias`) would find a contact: exactly when
    /// `separate` of two plain objects changes anything at all. No branches: most pairs tested here do not touch.
    static bool touches(const Reaches& one, const Reaches& two, double bias) {
        return touchesX(one, two, bias) | touchesY(one, two, bias);
    }
    /// Whether `contactX` would find a contact.
    static bool touchesX(const Reaches& one, const Reaches& two, double bias) {
        return touchesAlong(one.x, two.x, one.allowCollisions, two.allowCollisions, LEFT, RIGHT, bias);
    }
    /// Whether `contactY` would find a contact.
    static bool touchesY(const Reaches& one, const Reaches& two, double bias) {
        return touchesAlong(one.y, two.y, one.allowCollisions, two.allowCollisions, UP, DOWN, bias);
    }

    /// Two numbers, one for each axis (x first), worked on together.
    using Pair = double __attribute__((vector_size(16)));
    /// Both axes of a box side by side, lane 0 as `contactX` sees it and lane 1 as `contactY` does, so that one pass
    /// of paired arithmetic decides both contacts with the very roundings of `touchesX` and `touchesY`.
    struct PairedReaches {
        Pair far, start, acrossEnd, across, delta, magnitude, end, position, size;
        /// The sides that may meet a box beyond this one (bit 0: right, bit 1: down) and one before it (left, up).
        int high = 0, low = 0;
    };
    static PairedReaches paired(const Reaches& r) {
        const int allow = r.allowCollisions;
        return {Pair{r.x.far, r.y.far},
                Pair{r.x.start, r.y.start},
                Pair{r.x.acrossEnd, r.y.acrossEnd},
                Pair{r.x.across, r.y.across},
                Pair{r.x.delta, r.y.delta},
                Pair{r.x.magnitude, r.y.magnitude},
                Pair{r.x.end, r.y.end},
                Pair{r.x.position, r.y.position},
                Pair{r.x.size, r.y.size},
                ((allow & RIGHT) != 0) | ((allow & DOWN) != 0) << 1,
                ((allow & LEFT) != 0) | ((allow & UP) != 0) << 1};
    }
    /// Bit 0 when `touchesX` holds, bit 1 when `touchesY` does.
    static int touchingAxes(const PairedReaches& one, const PairedReaches& two, double bias) {
        using Mask = long long __attribute__((vector_size(16)));
        const Mask swept =
            (one.far > two.start) & (two.far > one.start) & (one.acrossEnd > two.across) & (two.acrossEnd > one.across);
        const Pair maxOverlap = one.magnitude + two.magnitude + bias;
        const Mask forward = swept & (one.delta > two.delta) & ~(one.end - two.position > maxOverlap);
        const Mask backward =
            swept & (one.delta < two.delta) & ~(-(one.position - two.size - two.position) > maxOverlap);
        const int ahead = static_cast<int>(forward[0] & 1) | static_cast<int>(forward[1] & 2);
        const int behind = static_cast<int>(backward[0] & 1) | static_cast<int>(backward[1] & 2);
        return (ahead & one.high & two.low) | (behind & one.low & two.high);
    }

private:
    /// One box seen along an axis: its position, last position and size on the axis, its position and size across.
    struct Axis {
        double position, last, size, across, acrossSize;
        int    allowCollisions;
    };

    static double magnitude(double delta) { return delta > 0 ? delta : -delta; }

    static Reach reach(const Axis& axis) {
        Reach r;
        r.position = axis.position;
        r.delta = axis.position - axis.last;
        r.magnitude = magnitude(r.delta);
        r.start = axis.position - (r.delta > 0 ? r.delta : 0);
        r.far = r.start + (axis.size + r.magnitude);
        r.end = axis.position + axis.size;
        r.size = axis.size;
        r.across = axis.across;
        r.acrossEnd = axis.across + axis.acrossSize;
        return r;
    }
    // `contact`'s conditions with the same roundings, as bitwise ands of comparisons.
    static bool touchesAlong(const Reach& one, const Reach& two, int allow1, int allow2, int lowSide, int highSide,
                             double bias) {
        const bool swept =
            (one.far > two.start) & (two.far > one.start) & (one.acrossEnd > two.across) & (two.acrossEnd > one.across);
        const double maxOverlap = one.magnitude + two.magnitude + bias;
        const bool   forward = (one.delta > two.delta) & !(one.end - two.position > maxOverlap) &
                             ((allow1 & highSide) != 0) & ((allow2 & lowSide) != 0);
        const bool backward = (one.delta < two.delta) & !(-(one.position - two.size - two.position) > maxOverlap) &
                              ((allow1 & lowSide) != 0) & ((allow2 & highSide) != 0);
        return swept & (forward | backward);
    }

    static Contact contact(const Axis& one, const Axis& two, int lowSide, int highSide, bool checkMaxOverlap,
                           double bias) {
        const double delta1 = one.position - one.last;
        const double delta2 = two.position - two.last;
        // Also false for a NaN movement.
        const bool forward = delta1 > delta2;
        if (!forward && !(delta1 < delta2)) return {};
        const double abs1 = magnitude(delta1);
        const double abs2 = magnitude(delta2);
        const double start1 = one.position - (delta1 > 0 ? delta1 : 0);
        const double start2 = two.position - (delta2 > 0 ? delta2 : 0);
        const bool   swept = start1 + (one.size + abs1) > start2 && start2 + (two.size + abs2) > start1 &&
                           one.across + one.acrossSize > two.across && two.across + two.acrossSize > one.across;
        if (!swept) return {};
        const double maxOverlap = checkMaxOverlap ? abs1 + abs2 + bias : 0;
        if (forward) {
            const double overlap = one.position + one.size - two.position;
            if ((checkMaxOverlap && overlap > maxOverlap) || !(one.allowCollisions & highSide) ||
                !(two.allowCollisions & lowSide)) {
                return {};
            }
            return {overlap, highSide, lowSide};
        }
        const double overlap = one.position - two.size - two.position;
        if ((checkMaxOverlap && -overlap > maxOverlap) || !(one.allowCollisions & lowSide) ||
            !(two.allowCollisions & highSide)) {
            return {};
        }
        return {overlap, lowSide, highSide};
    }
};

}  // namespace arc
