/*
 * Stops the player and starts its "spawn" animation on entry, then calls lockControls(false) on
 * exit.
 */
#include "game/entities/virtual/Spawning.h"

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/virtual/Player.h"

namespace game::entities::virtual_ {

void Spawning::enter(lang::Object* owner, arc::ArcFSM& /*fsm*/) {
    auto& p = *static_cast<Player*>(owner);
    p.animation->play("spawn");
    p.vel->set(0, 0);
    p.acceleration->set(0, 0);
    // y grows downward, so this lifts the player by 4 pixels.
    p.set_y(p.get_y() - 4);
}

void Spawning::exit(lang::Object* owner) {
    static_cast<Player*>(owner)->lockControls(false);
}

}  // namespace game::entities::virtual_
