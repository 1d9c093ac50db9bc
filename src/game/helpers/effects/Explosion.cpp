/*
 * Gives a temporary sprite its explosion image and adds a sound to each activation; Reg::soundBank
 * must be set by then.
 */
#include "game/helpers/effects/Explosion.h"

#include "game/Reg.h"
#include "game/helpers/SoundBank.h"

namespace game::helpers::effects {

void Explosion::construct(double x, double y) {
    TempSprite::construct(x, y);
    initGraphics("assets/images/explosion.png", 16, 16, 4);
}

void Explosion::activate(double x, double y) {
    TempSprite::activate(x, y);
    Reg::soundBank->playSound("explosion");
}

}  // namespace game::helpers::effects
