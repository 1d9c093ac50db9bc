#pragma once

#include "dais/geom/ColorTransform.h"

namespace dais {

/// The transform record of a display object: its colour transform (read every frame by the renderer).
struct Transform {
    ColorTransform colorTransform;
};

}  // namespace dais
