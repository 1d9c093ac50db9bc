/*
 * Builds the second character in the order base construction, lives, `init()`, and replaces the
 * base's gun and picture through two overridden setup steps, so both characters share the rest of
 * the player.
 */
#include "game/entities/players/PowerGuy.h"

#include "game/entities/PowerGun.h"

namespace game::entities::players {

void PowerGuy::construct(arc::ArcState* state, double X, double Y,
                         const std::shared_ptr<helpers::levelstuff::CollisionArray>& collisionArray,
                         const std::shared_ptr<helpers::ControlBox>&                 controller) {
    Player::construct(state, X, Y, collisionArray, controller);
    lives = 2;
    init();
}

void PowerGuy::setupGun() {
    wireGun(lang::make<PowerGun>(this, MUZZLE_X, MUZZLE_Y));
}

void PowerGuy::setupGraphics() {
    loadCharacterLook(*this, IMAGE);
}

}  // namespace game::entities::players
