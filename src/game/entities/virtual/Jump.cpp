/*
 * Steers the player while it is off the floor. Each update takes movement, items and shooting
 * first, then looks at the vertical speed, where positive means falling, to decide on the late
 * jump, the cut and the picture.
 */
#include "game/entities/virtual/Jump.h"

#include "arc/addons/util/ArcFSM.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/virtual/Player.h"
#include "game/helpers/ControlBox.h"

namespace game::entities::virtual_ {

void Jump::enter(lang::Object* owner, arc::ArcFSM& /*fsm*/) {
    auto& p = *static_cast<Player*>(owner);
    p.inAir = true;
    p.animation->play(p.forcePickup ? "kick" : "jump");
}

void Jump::update(double /*elapsed*/, lang::Object* owner, arc::ArcFSM& fsm) {
    auto& p = *static_cast<Player*>(owner);
    p.handleMovement();
    p.handleItems();
    p.handleShooting();
    // The shot's listeners may destroy the player.
    if (p.isDestroyed()) return;
    bool falling = p.vel->get_y() > 0;
    if (falling) {
        p.forcePickup = false;
        p.isDeadly = false;
    }
    // A fall 0.05 seconds into the state still takes a jump; at 0.08 the chance is over.
    if (falling && fsm.age < LATE_JUMP_WINDOW) p.handleJumping();
    // The jump's listeners may destroy the player.
    if (p.isDestroyed()) return;
    const auto& released = Player::_controller->jumpReleased;
    // Rising at -250 becomes -100, while -60 is already slower and stays.
    if (released && released->triggered && p.vel->get_y() < -JUMP_CUT_SPEED) p.vel->set_y(-JUMP_CUT_SPEED);
    if (!p.bonked && p.vel->get_y() > 0) p.animation->play("fall");
}

}  // namespace game::entities::virtual_
