#pragma once

#include <memory>

#include "arc/ArcObject.h"
#include "lang/Callback.h"

namespace lang {
class Class;
}  // namespace lang

namespace arc {

class ArcFrame;
class ArcTilemap;

/// One tile value of one map, shared by every cell holding that value: its size, whether it is drawn, which of
/// its sides collide, and the callback fired when an object overlaps one of its cells. The collision pass moves
/// it onto each cell it tests, so its box always describes the cell tested last.
class ArcTile : public ArcObject {
public:
    static constexpr const char* CLASS_NAME = "arc.tile.ArcTile";
    using Callback = lang::Callback<void(ArcObject* tile, ArcObject* object)>;

    ArcTile() = default;

protected:
    friend struct lang::MakeAccess;
    /// Immovable and not moving; `visible` and `allowCollisions` go through their setters.
    void construct(ArcTilemap* tilemap, int index, double width, double height, bool visible, int allowCollisions);

public:
    /// Clears the callback, the owner and the frame; `filter` stays.
    void onDestroy() override;

    /// Called with (this tile, the object) when an object overlaps a cell of this type; null for none. It may destroy
    /// or drop the object or the map: a destroy ends the map's pass, a drop lets it finish.
    Callback callbackFunction;
    /// The callback fires only for instances of this class; null means any object.
    const lang::Class* filter = nullptr;
    /// The map that owns this type.
    // The map holds its tile types, hands them out only for its own calls, and destroys them (clearing this).
    ArcTilemap* tilemap = nullptr;
    /// The tile value this type stands for.
    int index = 0;
    /// The flat index of the cell the callback is being called for; 0 until then.
    int mapIndex = 0;
    /// The sheet frame drawn for this value; set by the map.
    std::shared_ptr<ArcFrame> frame;
};
}  // namespace arc
