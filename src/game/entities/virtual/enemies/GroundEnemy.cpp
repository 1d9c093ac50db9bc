/*
 * Moves a walking robot by setting its velocity when a state begins or a turning condition holds,
 * and leaves falling to a constant acceleration. Each hook runs the base robot's part first and
 * then adds the walker's speed, animation or hitbox. A pull sets the slide speed, the affected
 * state wears it down frame by frame, and reaching zero leads to the stun.
 */
#include "game/entities/virtual/enemies/GroundEnemy.h"

#include <cmath>

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "lang/CallOut.h"

namespace game::entities::virtual_::enemies {

void GroundEnemy::construct(arc::ArcGroup* state, double x, double y) {
    EnemyBase::construct(state, x, y);
    set_wraps(true);
    acceleration->set_y(GRAVITY);
    setupStars();
}

void GroundEnemy::update(double elapsed) {
    // The robot's machine may end it (see `EnemyBase::update`).
    lang::CallOut guard(*this);
    EnemyBase::update(elapsed);
    if (!guard.destroyed()) screenWrap(true, true, true, true);
}

void GroundEnemy::affect(double speed) {
    // A listener of the pull may destroy this robot or make its owner drop it.
    lang::CallOut guard(*this);
    EnemyBase::affect(speed);
    if (guard.destroyed()) return;
    // Clears the vertical speed too, so a robot pulled in mid-air starts falling again from rest.
    velocity->set(speed, 0);
}

void GroundEnemy::stun() {
    EnemyBase::stun();
    restartStarsIfStunned();
}

void GroundEnemy::onPatrolEnter(arc::ArcFSM& fsm) {
    // A listener of the stop may destroy this robot or make its owner drop it.
    lang::CallOut guard(*this);
    EnemyBase::onPatrolEnter(fsm);
    if (guard.destroyed()) return;
    set__currentSpeed(patrolSpeed);
    velocity->set_x(get__dir() * get__currentSpeed());
    animation->play("move");
}

void GroundEnemy::onPatrolUpdate(double elapsed, arc::ArcFSM& fsm) {
    EnemyBase::onPatrolUpdate(elapsed, fsm);
    if (isAtLeftEdge() || isAtRightEdge() || isAtWall() || ranIntoBox()) {
        flipDirection();
        // Velocity does not follow the direction by itself, so it is written again after the flip.
        velocity->set_x(get__currentSpeed() * get__dir());
    }
}

void GroundEnemy::onAffectedEnter(arc::ArcFSM& fsm) {
    EnemyBase::onAffectedEnter(fsm);
    animation->play("spin");
}

void GroundEnemy::onAffectedUpdate(double elapsed, arc::ArcFSM& fsm) {
    EnemyBase::onAffectedUpdate(elapsed, fsm);
    double speed = slowedDown(velocity->get_x(), slowdownStep);
    velocity->set_x(speed);
    // The absolute value covers slides to the left: -20 is as harmless as 20.
    if (std::abs(speed) <= HARMLESS_SPEED) isDangerous = false;
    if (speed == 0) stun();
}

void GroundEnemy::onStunEnter(arc::ArcFSM& fsm) {
    EnemyBase::onStunEnter(fsm);
    showStars();
    animation->play("stun");
    if (_stunPosture) setHitbox(1);
}

void GroundEnemy::onStunUpdate(double elapsed, arc::ArcFSM& fsm) {
    EnemyBase::onStunUpdate(elapsed, fsm);
    runStun(elapsed);
}

void GroundEnemy::onStunExit() {
    EnemyBase::onStunExit();
    endStun();
    // Undoes the hitbox change made on entering the stun, so the robot does not patrol with its
    // stunned shape.
    if (_stunPosture) setHitbox(0);
}

void GroundEnemy::onDefeatEnter(arc::ArcFSM& fsm) {
    EnemyBase::onDefeatEnter(fsm);
    // Screen y grows downwards, so the minus throws the robot up: direction -1 with force (50,
    // 100) gives (-50, -100).
    velocity->set(get__dir() * defeatForce.x, -defeatForce.y);
}

void GroundEnemy::onDefeatUpdate(double elapsed, arc::ArcFSM& fsm) {
    EnemyBase::onDefeatUpdate(elapsed, fsm);
    spinOffScreen();
}

}  // namespace game::entities::virtual_::enemies
