#pragma once

#include "arc/graphics/EmbeddedBitmaps.h"

namespace arc {

inline constexpr char GRAPHIC_AUTO[] = "__ASSET__:bitmap_arc_tile_GraphicAuto";
inline constexpr char GRAPHIC_AUTO_ALT[] = "__ASSET__:bitmap_arc_tile_GraphicAutoAlt";
inline constexpr char GRAPHIC_AUTO_FULL[] = "__ASSET__:bitmap_arc_tile_GraphicAutoFull";

/// The built-in sheet for `AUTO`: one row of 16 tiles of 8 x 8; frame k is the shape for side-neighbour bits k.
class GraphicAuto : public EmbeddedBitmap<GRAPHIC_AUTO> {
public:
    static constexpr const char* CLASS_NAME = "arc.tile.GraphicAuto";
};

/// The built-in sheet for `ALT`: as `GraphicAuto`, but frames 1, 2, 4 and 8 are the interior with one inner
/// corner (lower left, upper left, upper right, lower right).
class GraphicAutoAlt : public EmbeddedBitmap<GRAPHIC_AUTO_ALT> {
public:
    static constexpr const char* CLASS_NAME = "arc.tile.GraphicAutoAlt";
};

/// The built-in sheet for `FULL`: 3 rows of 16 tiles of 16 x 16; frames 0 to 46 are the shapes for values 1 to 47,
/// frame 47 is transparent.
class GraphicAutoFull : public EmbeddedBitmap<GRAPHIC_AUTO_FULL> {
public:
    static constexpr const char* CLASS_NAME = "arc.tile.GraphicAutoFull";
};

}  // namespace arc
