/*
 * Places the puff and loads its sheet; the rest comes from TempSprite.
 */
#include "game/entities/magnetics/BoxDust.h"

namespace game::entities::magnetics {

void BoxDust::construct(double x, double y) {
    TempSprite::construct(x, y);
    initGraphics("assets/images/bigboxdust.png", 44, 8, 5);
}

}  // namespace game::entities::magnetics
