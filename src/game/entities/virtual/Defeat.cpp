/*
 * Runs the knock-out: entering resets a one-second countdown and starts the hop, and each update
 * turns the player and lets the countdown run to a single respawn request.
 */
#include "game/entities/virtual/Defeat.h"

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/Reg.h"
#include "game/entities/virtual/Player.h"
#include "game/helpers/SoundBank.h"

namespace game::entities::virtual_ {

namespace {
constexpr double HOP_SPEED = -60;
/// Degrees per frame.
constexpr double SPIN = 10;
}  // namespace

void Defeat::enter(lang::Object* owner, arc::ArcFSM& /*fsm*/) {
    auto& p = *static_cast<Player*>(owner);
    _counter = 1.0;
    _asked = false;
    p.animation->play("defeat");
    // Up is negative y; the horizontal speed is kept, so the player hops on the way it was moving.
    p.vel->set(p.vel->get_x(), HOP_SPEED);
    Reg::soundBank->playSound("hurt");
}

void Defeat::update(double elapsed, lang::Object* owner, arc::ArcFSM& /*fsm*/) {
    auto& p = *static_cast<Player*>(owner);
    p.set_angle(p.get_angle() + SPIN);
    _counter -= elapsed;
    if (_counter > 0 || _asked) return;
    _asked = true;
    p.sigWillRespawn->dispatch();
}

}  // namespace game::entities::virtual_
