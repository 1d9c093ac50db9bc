/*
 * Plays the player's "defeat" animation on entry and ends its sideways motion.
 */
#include "game/entities/virtual/Victory.h"

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/virtual/Player.h"

namespace game::entities::virtual_ {

void Victory::enter(lang::Object* owner, arc::ArcFSM& /*fsm*/) {
    auto& p = *static_cast<Player*>(owner);
    p.animation->play("defeat");
    // Only x is cleared, so vertical motion carries on.
    p.vel->set_x(0);
    p.acceleration->set_x(0);
}

}  // namespace game::entities::virtual_
