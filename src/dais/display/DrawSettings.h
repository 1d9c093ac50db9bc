#pragma once

#include <optional>

#include "dais/display/BlendMode.h"
#include "dais/geom/ColorTransform.h"
#include "dais/geom/Matrix.h"
#include "dais/geom/Rectangle.h"

namespace dais {

/// How a source is drawn into a pixel buffer: the options of a bitmap draw.
struct DrawSettings {
    /// From the source's coordinates to the target's pixels.
    Matrix matrix;
    /// Applied to the drawn pixels before they are blended.
    ColorTransform colorTransform;
    BlendMode      blendMode = BlendMode::NORMAL;
    /// Target pixels outside it stay untouched; none means the whole target.
    std::optional<Rectangle> clipRect;
    /// Bilinear sampling of transformed bitmaps instead of nearest pixels; vector edges are always antialiased.
    bool smoothing = false;
};

}  // namespace dais
