#include "game/entities/virtual/Idle.h"

#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/Reg.h"
#include "game/entities/virtual/Player.h"
#include "game/helpers/SoundBank.h"

namespace game::entities::virtual_ {

namespace {

Player& player(lang::Object* owner) {
    return *static_cast<Player*>(owner);
}

/// Standing or walking by the speed; a carrier's names, which no sheet has, leave the animation alone.
void playGroundAnimation(Player& p) {
    bool still = p.vel->get_x() == 0;
    if (p.get__carryingItem()) {
        p.animation->play(still ? "carryIdle" : "carryWalk");
    } else {
        p.animation->play(still ? "idle" : "walk");
    }
}

bool actionRuns(const Player& p) {
    auto name = p.animation->get_name();
    return (name == "kick" || name == "shoot") && !p.animation->get_finished();
}

}  // namespace

void Idle::enter(lang::Object* owner, arc::ArcFSM& /*fsm*/) {
    Player& p = player(owner);
    p.inAir = false;
    p.forcePickup = false;
    p.dropThroughObject.reset();
    playGroundAnimation(p);
    p.sigLanded->dispatch(p.self<Player>());
    Reg::soundBank->playSound("land");
}

void Idle::update(double /*elapsed*/, lang::Object* owner, arc::ArcFSM& /*fsm*/) {
    Player& p = player(owner);
    p.handleMovement();
    p.handleJumping();
    // The jump's listeners may destroy the player.
    if (p.isDestroyed()) return;
    p.handleItems();
    p.handleShooting();
    // So may the shot's.
    if (p.isDestroyed() || p.isTurning || p.get__carryingItem() || actionRuns(p)) return;
    p.animation->play(p.vel->get_x() == 0 ? "idle" : "walk");
}

}  // namespace game::entities::virtual_
