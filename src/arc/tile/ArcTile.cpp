/*
 * Sets up one tile type at (0, 0) with its size, owner and collision sides, and on destroy drops
 * callback, owner and frame before the base teardown.
 */
#include "arc/tile/ArcTile.h"

#include "arc/graphics/frames/ArcFrame.h"

namespace arc {

void ArcTile::construct(ArcTilemap* owner, int value, double width, double height, bool visible, int allowCollisions) {
    ArcObject::construct(0, 0, width, height);
    set_immovable(true);
    set_moves(false);
    tilemap = owner;
    index = value;
    set_visible(visible);
    set_allowCollisions(allowCollisions);
}

void ArcTile::onDestroy() {
    callbackFunction = nullptr;
    tilemap = nullptr;
    frame = nullptr;
    ArcObject::onDestroy();
}

}  // namespace arc
