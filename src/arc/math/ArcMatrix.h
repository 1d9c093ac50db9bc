#pragma once

#include "dais/geom/Matrix.h"

namespace arc {

/// The platform matrix with fast rotations for the draw path: by a precomputed cosine and sine, or by exact
/// quarter and half turns. Each rotation is appended (applied after the current transform) and returns *this.
class ArcMatrix : public dais::Matrix {
public:
    ArcMatrix() = default;
    ArcMatrix(double a, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : dais::Matrix(a, b, c, d, tx, ty) {}

    /// The caller supplies a matching pair (cos^2 + sin^2 = 1); nothing is normalised.
    ArcMatrix& rotateWithTrig(double cos, double sin) {
        setTo(a * cos - b * sin, b * cos + a * sin, c * cos - d * sin, d * cos + c * sin, tx * cos - ty * sin,
              ty * cos + tx * sin);
        return *this;
    }
    /// +90 degrees: clockwise on a screen whose y axis points down.
    ArcMatrix& rotateByPositive90() {
        setTo(-b, a, -d, c, -ty, tx);
        return *this;
    }
    ArcMatrix& rotateByNegative90() {
        setTo(b, -a, d, -c, ty, -tx);
        return *this;
    }
    ArcMatrix& rotateBy180() {
        setTo(-a, -b, -c, -d, -tx, -ty);
        return *this;
    }
    double transformX(double px, double py) const { return a * px + c * py + tx; }
    double transformY(double px, double py) const { return b * px + d * py + ty; }
};

}  // namespace arc
