/*
 * Builds the default character in a fixed order: base construction, then strength and lives, then
 * `init()`, which therefore runs with both values already set.
 */
#include "game/entities/players/HealthGuy.h"

namespace game::entities::players {

void HealthGuy::construct(arc::ArcState* state, double X, double Y,
                          const std::shared_ptr<helpers::levelstuff::CollisionArray>& collisionArray,
                          const std::shared_ptr<helpers::ControlBox>&                 controller) {
    Player::construct(state, X, Y, collisionArray, controller);
    bulletStrength = 110.0;
    lives = 3;
    init();
}

}  // namespace game::entities::players
