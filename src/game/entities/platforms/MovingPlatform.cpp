/*
 * Makes a PathMover into a platform and starts it once its body is ready.
 */
#include "game/entities/platforms/MovingPlatform.h"

namespace game::entities::platforms {

void MovingPlatform::construct(double x, double y, const Points& points, double speedFactor) {
    PathMover::construct(x, y, points, speedFactor);
    collidesWithPlayer = true;
    // Solid from above only: a player can jump up through it.
    set_allowCollisions(UP);
    makeGraphic(16, 8, 0xFF800080);
    set_immovable(true);
    startMoving();
}

}  // namespace game::entities::platforms
