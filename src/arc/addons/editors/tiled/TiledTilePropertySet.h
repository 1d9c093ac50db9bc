#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "arc/addons/editors/tiled/TiledPropertySet.h"

namespace arc {

class TiledObject;

/// One animation frame of a tileset tile; the duration is as written (milliseconds in level documents).
struct TiledAnimationFrame {
    int32_t tileID = 0;
    double  duration = 0;
};

/// The properties of one tileset tile, with its animation frames and the objects of its collision group.
class TiledTilePropertySet : public TiledPropertySet {
public:
    /// The local tile id this set belongs to.
    int32_t                                   tileID = 0;
    std::vector<TiledAnimationFrame>          animationFrames;
    std::vector<std::shared_ptr<TiledObject>> tileObjects;

protected:
    friend struct lang::MakeAccess;
    void construct(int32_t id) { tileID = id; }

public:
    void addAnimationFrame(int32_t frameTileID, double duration) { animationFrames.push_back({frameTileID, duration}); }
    void addTileObject(std::shared_ptr<TiledObject> object) { tileObjects.push_back(std::move(object)); }
};

}  // namespace arc
