#pragma once

namespace arc {

/// How the filled part of an `ArcBar` grows with its value.
enum class ArcBarFillDirection {
    LEFT_TO_RIGHT,
    RIGHT_TO_LEFT,
    TOP_TO_BOTTOM,
    BOTTOM_TO_TOP,
    /// A band centred across the width that widens.
    HORIZONTAL_INSIDE_OUT,
    /// A band as wide as the bar less the filled length.
    HORIZONTAL_OUTSIDE_IN,
    /// A band centred across the height that grows.
    VERTICAL_INSIDE_OUT,
    /// A band as high as the bar less the filled length.
    VERTICAL_OUTSIDE_IN,
};

}  // namespace arc
