#include "arc/addons/editors/tiled/TiledTile.h"

namespace arc {

void TiledTile::construct(int32_t stored) {
    tileID = stored;
    tilesetID = resolveTilesetID();
    resolveFlipAndRotation();
}

void TiledTile::resolveFlipAndRotation() {
    bool horizontal = (tileID & FLIPPED_HORIZONTAL) != 0;
    bool vertical = (tileID & FLIPPED_VERTICAL) != 0;
    if ((tileID & FLIPPED_DIAGONAL) == 0) {
        isFlipHorizontally = horizontal;
        isFlipVertically = vertical;
        rotate = ROTATE_0;
        return;
    }
    // A diagonal flip is a quarter turn; the other two flags pick its direction and any mirror left over.
    isFlipHorizontally = horizontal && vertical;
    isFlipVertically = !horizontal && !vertical;
    rotate = horizontal && !vertical ? ROTATE_90 : ROTATE_270;
}

}  // namespace arc
