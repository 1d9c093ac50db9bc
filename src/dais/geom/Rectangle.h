#pragma once

#include <algorithm>

namespace dais {

/// An axis-aligned rectangle; a non-positive width or height makes it empty.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool   isEmpty() const { return width <= 0 || height <= 0; }
    void   setTo(double nx, double ny, double w, double h) {
          x = nx;
          y = ny;
          width = w;
          height = h;
    }
    bool contains(double px, double py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    /// The overlap of both; an empty rectangle at the origin when they do not overlap.
    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool intersects(const Rectangle& o) const { return !intersection(o).isEmpty(); }
    bool operator==(const Rectangle&) const = default;
};

}  // namespace dais
