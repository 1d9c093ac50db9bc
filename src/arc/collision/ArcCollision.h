#pragma once

#include <memory>

#include "arc/group/ArcTypedGroup.h"

namespace arc {

class ArcCamera;
class ArcSprite;

/// Pixel-exact overlap tests of sprites as a camera shows them. Pixels count when their alpha is at least the
/// tolerance (0..255). The working state lives on the stack, so a test may run from inside another's callback.
class ArcCollision {
public:
    ArcCollision() = delete;

    /// Whether the two sprites' current frames overlap in at least one pixel that is opaque enough in both. Boxes
    /// are the frames at their screen positions on the camera (null: the default camera), scroll factor times the
    /// scroll truncated; scale is never considered. When either sprite is turned, both are tested as rendered
    /// copies turned about their origins, in squares around their origins; scratch bitmaps for that come from
    /// the bitmap pool and go back to it. Boxes that only touch, or overlap by less than a pixel, never collide.
    static bool pixelPerfectCheck(ArcSprite* contact, ArcSprite* target, int alphaTolerance = 1,
                                  ArcCamera* camera = nullptr);
    /// Whether the point lies in the sprite's box (edges included) on a pixel of its current frame whose alpha,
    /// times the sprite's alpha on the tile render path, is at least the tolerance.
    static bool pixelPerfectPointCheck(int pointX, int pointY, ArcSprite* target, int alphaTolerance = 1);
    /// A new group of four tile-block walls `thickness` thick (left, right, top, bottom): a ring around the
    /// camera's rectangle (top and bottom covering the corners) or along its inner edge (left and right between top
    /// and bottom). With `adjustWorldBounds` the world rectangle becomes the ring's outer edge (outside) or the
    /// camera's rectangle (inside). The walls are added to no state.
    static std::shared_ptr<ArcGroup> createCameraWall(ArcCamera* camera, bool placeOutside, int thickness,
                                                      bool adjustWorldBounds = false);
};

}  // namespace arc
