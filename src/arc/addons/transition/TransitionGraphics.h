#pragma once

#include "arc/graphics/EmbeddedBitmaps.h"

namespace arc {

inline constexpr char GRAPHIC_DIAGONAL_GRADIENT[] =
    "__ASSET__:bitmap_arc_addons_transition__TransitionFade_GraphicDiagonalGradient";
inline constexpr char GRAPHIC_TRANS_TILE_SQUARE[] = "__ASSET__:bitmap_arc_addons_transition_GraphicTransTileSquare";
inline constexpr char GRAPHIC_TRANS_TILE_CIRCLE[] = "__ASSET__:bitmap_arc_addons_transition_GraphicTransTileCircle";
inline constexpr char GRAPHIC_TRANS_TILE_DIAMOND[] = "__ASSET__:bitmap_arc_addons_transition_GraphicTransTileDiamond";

/// 128 x 128 opaque grey that depends on x + y only: white up to 84, a ramp down to black at 170, black beyond.
class GraphicDiagonalGradient : public EmbeddedBitmap<GRAPHIC_DIAGONAL_GRADIENT> {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition._TransitionFade.GraphicDiagonalGradient";
};

/// 17 frames of 32 x 32: a centred white square of side 2 k in frame k.
class GraphicTransTileSquare : public EmbeddedBitmap<GRAPHIC_TRANS_TILE_SQUARE> {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.GraphicTransTileSquare";
};

/// 17 frames of 32 x 32: a centred white disc growing from nothing to the whole frame.
class GraphicTransTileCircle : public EmbeddedBitmap<GRAPHIC_TRANS_TILE_CIRCLE> {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.GraphicTransTileCircle";
};

/// 17 frames of 32 x 32: a centred white diamond growing from nothing to the whole frame; the default tile.
class GraphicTransTileDiamond : public EmbeddedBitmap<GRAPHIC_TRANS_TILE_DIAMOND> {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.transition.GraphicTransTileDiamond";
};

}  // namespace arc
