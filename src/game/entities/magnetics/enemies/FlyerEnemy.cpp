/*
 * Moves a robot between free flight and a fall under gravity. The state handlers switch what the
 * two need: patrol has full elasticity, no gravity and a velocity made by fly, while a pull turns
 * elasticity off and gravity on until the stun ends. flightDir links them: update derives it from
 * the actual velocity, and fly turns it back into a velocity on entering patrol or at a screen
 * edge. Each handler runs its EnemyBase counterpart too, mostly first, so that the values set here
 * are the ones that stay.
 */
#include "game/entities/magnetics/enemies/FlyerEnemy.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/virtual/enemies/GroundEnemy.h"
#include "lang/CallOut.h"

namespace game::entities::magnetics::enemies {

using virtual_::enemies::GroundEnemy;

void FlyerEnemy::construct(arc::ArcGroup* state, double x, double y) {
    EnemyBase::construct(state, x, y);
    acceleration->set_y(0);
    loadGraphic("assets/images/flyer.png", true, 16, 16);
    addAnimations({{"patrol", {0, 1, 2}, 15, true},
                   {"spin", {3, 4}, 15, true},
                   {"stun", {5, 6}, 15, false},
                   {"recover", {6, 5}, 15, false}});
    animation->play("patrol");
    setFlightDir(1, -1);
    elasticity = 1;
    setHitbox(0);
    setFixedValues();
    setupStars();
    set_wraps(true);
}

void FlyerEnemy::update(double elapsed) {
    // The robot's machine may end it (see `EnemyBase::update`).
    lang::CallOut guard(*this);
    EnemyBase::update(elapsed);
    if (guard.destroyed()) return;
    double vx = velocity->get_x();
    double vy = velocity->get_y();
    // Keeps the last direction once a slide has ended: a pull to the right leaves x at -1, and the
    // robot flies off to the left after its stun.
    if (vx == 0) return;
    // Comparisons false for NaN give +1 on both axes.
    setFlightDir(vx > 0 ? -1 : 1, vy < 0 ? -1 : vy == 0 ? 0 : 1);
}

void FlyerEnemy::affect(double speed) {
    // A listener of the pull may destroy this robot or make its owner drop it.
    lang::CallOut guard(*this);
    EnemyBase::affect(speed);
    if (guard.destroyed()) return;
    velocity->set(speed, 0);
    acceleration->set_y(GRAVITY);
}

void FlyerEnemy::stun() {
    EnemyBase::stun();
    restartStarsIfStunned();
}

void FlyerEnemy::setHitbox(int mode) {
    if (mode == 1) {
        setSize(16, 12);
        // The 12-pixel height is centred in the 16-pixel frame in both postures, so only the sides
        // move.
        offset->set(0, 2);
    } else {
        setSize(12, 12);
        offset->set(2, 2);
    }
    pushOutOfWalls();
}

void FlyerEnemy::fly() {
    // Each axis gets the full speed, so 50 means about 71 pixels per second along the diagonal.
    velocity->set(flightDir.x * get__currentSpeed(), flightDir.y * get__currentSpeed());
}

void FlyerEnemy::setFlightDir(int x, int y) {
    flightDir = {x, y};
    set__dir(x);
}

void FlyerEnemy::onPatrolEnter(arc::ArcFSM& fsm) {
    // A listener of the stop may destroy this robot or make its owner drop it.
    lang::CallOut guard(*this);
    EnemyBase::onPatrolEnter(fsm);
    if (guard.destroyed()) return;
    // Must precede fly, which reads the current speed.
    set__currentSpeed(patrolSpeed);
    elasticity = 1;
    animation->play("patrol");
    // A flyer that recovers off the screen comes back at the edge it left by.
    if (get_y() >= arc::ArcG::height) {
        set_y(arc::ArcG::height - get_height());
    } else if (get_y() + get_height() <= 0) {
        set_y(0);
    }
    fly();
}

void FlyerEnemy::onPatrolUpdate(double elapsed, arc::ArcFSM& fsm) {
    // Once update has set flightDir.x against the motion, a turn here reverses both axes: a robot
    // moving at (50, -50) leaves the top at (-50, 50), back along its diagonal.
    if (get_y() < 0) {
        set_y(0);
        setFlightDir(flightDir.x, 1);
        fly();
    } else if (get_y() + get_height() > arc::ArcG::height) {
        set_y(arc::ArcG::height - get_height());
        setFlightDir(flightDir.x, -1);
        fly();
    }
    EnemyBase::onPatrolUpdate(elapsed, fsm);
}

void FlyerEnemy::onAffectedEnter(arc::ArcFSM& fsm) {
    EnemyBase::onAffectedEnter(fsm);
    elasticity = 0;
    acceleration->set_y(GRAVITY);
    animation->play("spin");
}

void FlyerEnemy::onAffectedUpdate(double elapsed, arc::ArcFSM& fsm) {
    EnemyBase::onAffectedUpdate(elapsed, fsm);
    // A pull of 100 is down to 20, and harmless, after 40 frames and at rest after 50, if nothing
    // stops it sooner.
    double speed = slowedDown(velocity->get_x(), 2.0);
    velocity->set_x(speed);
    if (std::abs(speed) <= GroundEnemy::HARMLESS_SPEED) isDangerous = false;
    if (speed == 0) stun();
    screenWrap(true, true, true, true);
}

void FlyerEnemy::onStunEnter(arc::ArcFSM& fsm) {
    EnemyBase::onStunEnter(fsm);
    setHitbox(1);
    animation->play("stun");
    showStars();
}

void FlyerEnemy::onStunUpdate(double elapsed, arc::ArcFSM& fsm) {
    EnemyBase::onStunUpdate(elapsed, fsm);
    runStun(elapsed);
    screenWrap(true, true, true, true);
}

void FlyerEnemy::onStunExit() {
    EnemyBase::onStunExit();
    setHitbox(0);
    endStun();
    // Without this, gravity would bend the next patrol's straight path.
    acceleration->set_y(0);
}

void FlyerEnemy::onDefeatEnter(arc::ArcFSM& fsm) {
    EnemyBase::onDefeatEnter(fsm);
    // Thrown 120 sideways by its facing and 90 upwards; under a gravity of 300 it rises for 0.3
    // seconds, about 13.5 pixels, and then drops.
    velocity->set(get__dir() * 120, -90);
    acceleration->set_y(GRAVITY);
}

void FlyerEnemy::onDefeatUpdate(double elapsed, arc::ArcFSM& fsm) {
    EnemyBase::onDefeatUpdate(elapsed, fsm);
    spinOffScreen();
}

}  // namespace game::entities::magnetics::enemies
