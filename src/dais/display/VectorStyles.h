#pragma once

#include <cstdint>
#include <vector>

#include "dais/geom/Matrix.h"

namespace dais {

/// Ends of open lines: NONE stops at the end point, SQUARE extends half the thickness beyond it.
enum class CapsStyle { NONE, ROUND, SQUARE };
enum class JointStyle { MITER, ROUND, BEVEL };
/// How the line thickness follows the drawing matrix: NORMAL scales it, NONE keeps it in target pixels,
/// HORIZONTAL and VERTICAL scale it by one axis only.
enum class LineScaleMode { NORMAL, NONE, HORIZONTAL, VERTICAL };
enum class GradientType { LINEAR, RADIAL };
enum class SpreadMethod { PAD, REFLECT, REPEAT };
/// Colour interpolation between gradient stops: RGB mixes the stored values, LINEAR_RGB mixes light intensities.
enum class InterpolationMethod { RGB, LINEAR_RGB };

/// The outline of what follows in a vector drawing.
struct LineStyle {
    /// Pixels; 0 draws a hairline one target pixel wide.
    double        thickness = 0;
    uint32_t      color = 0;  ///< 0xRRGGBB
    double        alpha = 1;  ///< 0..1
    bool          pixelHinting = false;
    LineScaleMode scaleMode = LineScaleMode::NORMAL;
    CapsStyle     caps = CapsStyle::ROUND;
    JointStyle    joints = JointStyle::ROUND;
    double        miterLimit = 3;
};

/// A gradient fill. The gradient runs over the box x -819.2..819.2 (radial: radius 819.2 around the origin) of
/// the space that `matrix` maps into the drawing's coordinates (see Matrix::createGradientBox).
struct GradientFill {
    GradientType          type = GradientType::LINEAR;
    std::vector<uint32_t> colors;  ///< 0xRRGGBB
    std::vector<double>   alphas;  ///< 0..1, one per colour
    std::vector<double>   ratios;  ///< 0..255, one per colour, ascending
    Matrix                matrix;
    SpreadMethod          spread = SpreadMethod::PAD;
    InterpolationMethod   interpolation = InterpolationMethod::RGB;
    /// Radial only: where the focus sits on the gradient's x axis, -1 (left edge) .. 1 (right edge).
    double focalPointRatio = 0;
};

}  // namespace dais
