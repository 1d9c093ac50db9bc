/*
 * Dresses a plain sprite in a character's look through the player's own loader, then adds two
 * poses.
 */
#include "game/entities/Dummy.h"

#include "arc/animation/ArcAnimationController.h"
#include "game/entities/players/PowerGuy.h"

namespace game::entities {

void Dummy::construct(double x, double y, std::optional<PlayerTypes> kind) {
    QuvSprite::construct(x, y);
    type = kind.value_or(PlayerTypes::Health);
    setupGraphics();
}

void Dummy::setupGraphics() {
    // Only Power has its own sheet here; every other kind shows the base player's image.
    const char* image = type == PlayerTypes::Power ? players::PowerGuy::IMAGE : virtual_::Player::IMAGE;
    virtual_::Player::loadCharacterLook(*this, image);
    animation->add("stare", {9}, 15, false);
    animation->add("wave", {10, 11}, 6, true);
}

}  // namespace game::entities
