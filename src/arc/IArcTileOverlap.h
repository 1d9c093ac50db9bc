#pragma once

#include <functional>

namespace arc {

class ArcObject;
class ArcPoint;

/// A tile map's side of the object tests and of separation: a tile map is never tested or separated as one box;
/// it calls the given pair function once for every solid tile under the object (`arcType` TILEMAP).
class IArcTileOverlap {
public:
    using PairCallback = std::function<bool(ArcObject*, ArcObject*)>;

    virtual ~IArcTileOverlap() = default;

    /// True when the object overlaps a solid tile (or, with a callback, when the callback said so for one);
    /// the callback gets (object, tile) when `flip`, else (tile, object). A weak position is put back. The callback
    /// and a tile's own callback may destroy or drop the object or the map: a destroy ends the walk of the tiles, a
    /// drop lets it finish; a destroyed object overlaps nothing.
    virtual bool overlapsWithCallback(ArcObject* object, const PairCallback& callback = nullptr, bool flip = false,
                                      ArcPoint* position = nullptr) = 0;
};

}  // namespace arc
