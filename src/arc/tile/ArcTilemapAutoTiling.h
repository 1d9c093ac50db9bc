#pragma once

namespace arc {

/// How a load shapes filled cells from their neighbours: not at all, by the four side neighbours (16 shapes),
/// the same with inner corners in four of the shapes, or by all eight neighbours (47 shapes).
enum class ArcTilemapAutoTiling {
    OFF,
    AUTO,
    ALT,
    FULL,
};

}  // namespace arc
