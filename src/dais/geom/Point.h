#pragma once

namespace dais {

/// A 2-D position or vector in pixels.
struct Point {
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x, double y) : x(x), y(y) {}
    void setTo(double nx, double ny) {
        x = nx;
        y = ny;
    }
    bool operator==(const Point&) const = default;
};

}  // namespace dais
