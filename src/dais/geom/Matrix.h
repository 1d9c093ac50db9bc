#pragma once

#include <cmath>

#include "dais/geom/Point.h"

namespace dais {

/// An affine 2-D transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a, double b, double c, double d, double tx, double ty) : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}

    void setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
        a = na, b = nb, c = nc, d = nd, tx = ntx, ty = nty;
    }
    void   identity() { setTo(1, 0, 0, 1, 0, 0); }
    void   copyFrom(const Matrix& other) { *this = other; }
    Matrix clone() const { return *this; }

    /// This transform becomes: this one first, then `m`.
    void concat(const Matrix& m) {
        setTo(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx,
              tx * m.b + ty * m.d + m.ty);
    }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { setTo(a * sx, b * sy, c * sx, d * sy, tx * sx, ty * sy); }
    /// Rotation by `radians`, applied after this transform.
    void rotate(double radians) {
        double cos = std::cos(radians), sin = std::sin(radians);
        setTo(a * cos - b * sin, a * sin + b * cos, c * cos - d * sin, c * sin + d * cos, tx * cos - ty * sin,
              tx * sin + ty * cos);
    }
    /// Leaves a singular matrix as the identity translated by the negated offset, so callers never get NaN.
    void invert() {
        double det = a * d - b * c;
        if (det == 0) {
            setTo(1, 0, 0, 1, -tx, -ty);
            return;
        }
        setTo(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
    }
    /// The box a gradient fill spans: the gradient's -819.2..819.2 square scaled to width x height, rotated by
    /// `rotation` radians and moved so that it covers (tx, ty, width, height).
    void createGradientBox(double width, double height, double rotation = 0, double boxX = 0, double boxY = 0) {
        double sx = width / 1638.4, sy = height / 1638.4;
        double cos = std::cos(rotation), sin = std::sin(rotation);
        setTo(cos * sx, sin * sy, -sin * sx, cos * sy, boxX + width / 2, boxY + height / 2);
    }
    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    bool  operator==(const Matrix&) const = default;
};

}  // namespace dais
