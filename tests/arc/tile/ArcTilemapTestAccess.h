#pragma once

#include <memory>
#include <vector>

#include "arc/tile/ArcTilemap.h"

namespace arc {

/// What the tile map tests read of a map's internals: the tile types, the camera buffers and the scratch state.
struct ArcTilemapTestAccess {
    static const std::vector<std::shared_ptr<ArcTile>>& tileObjects(const ArcBaseTilemap& map) {
        return map._tileObjects;
    }
    static const std::vector<std::shared_ptr<ArcTilemapBuffer>>& buffers(const ArcTilemap& map) { return map._buffers; }
    static bool&              checkBufferChanges(ArcTilemap& map) { return map._checkBufferChanges; }
    static const dais::Point& helperPoint(const ArcTilemap& map) { return map._helperPoint; }
    static int                tileWidth(const ArcTilemap& map) { return map._tileWidth; }
    static int                tileHeight(const ArcTilemap& map) { return map._tileHeight; }
    static double             scaledTileWidth(const ArcTilemap& map) { return map._scaledTileWidth; }
};

}  // namespace arc
