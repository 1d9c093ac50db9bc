/*
 * Adds floor changes to the walking robot's patrol. A countdown in the patrol update leads to a
 * random choice between jumping and dropping, after the tile grid confirms a one-way platform.
 * Both moves stop the walk, store its speed and raise a flag; the landing check later in the
 * patrol update restores the speed once the robot stands.
 */
#include "game/entities/virtual/enemies/JumperEnemy.h"

#include <cmath>

#include "arc/ArcG.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "game/Reg.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "lang/CallOut.h"

namespace game::entities::virtual_::enemies {

void JumperEnemy::construct(arc::ArcGroup* state, double x, double y) {
    GroundEnemy::construct(state, x, y);
    // Starting from the full interval gives a new robot 4 seconds of patrol before its first
    // decision.
    _jumpCheckCounter = _jumpCheckInterval;
}

void JumperEnemy::update(double elapsed) {
    // The robot's machine may end it (see `EnemyBase::update`).
    lang::CallOut guard(*this);
    GroundEnemy::update(elapsed);
    if (guard.destroyed() || _dropThroughTimer <= 0) return;
    // Counted in update steps, not seconds. A drop begun by the machine in this same step is
    // counted at once, so 6 is already 5 here.
    --_dropThroughTimer;
    // A robot defeated while dropping keeps its collisions off, so it still falls out of play.
    if (_dropThroughTimer <= 0 && get_alive()) set_allowCollisions(ANY);
}

bool JumperEnemy::checkForPlatformAbove(int range) {
    const auto& grid = Reg::collisionArray;
    const auto& tile = get_tileCoords();
    // The range is inclusive: range 2 looks at three rows, the centre's own and two above. Without
    // a grid the loop does not run.
    for (int i = 0; grid && i <= range; ++i) {
        if (grid->isOneWay(tile.x, tile.y - i)) {
            // One row more than the offset, so that the jump clears the platform: a tile two rows
            // up gives 3.
            _distanceToNextPlatform = i + 1;
            return true;
        }
    }
    _distanceToNextPlatform = 0;
    return false;
}

bool JumperEnemy::checkForPlatformBelow(int range) {
    (void)range;
    const auto& grid = Reg::collisionArray;
    const auto& tile = get_tileCoords();
    if (!grid || !grid->isOneWay(tile.x, tile.y + 1)) return false;
    _distanceToNextPlatform = 1;
    return true;
}

void JumperEnemy::jumpUp(int tiles) {
    _movingToPlatform = true;
    animation->play("jump");
    _storedVelX = velocity->get_x();
    velocity->set_x(0);
    // Launch speed for a rise h under gravity g is the root of 2gh: 24 pixels at 300 needs 120
    // px/s upwards.
    velocity->set_y(-std::sqrt(2 * acceleration->get_y() * (Reg::TILE_HEIGHT * tiles + 2)));
}

void JumperEnemy::dropThrough() {
    animation->play("drop");
    _storedVelX = velocity->get_x();
    velocity->set_x(0);
    set_allowCollisions(LEFT | RIGHT | UP);
    set_y(get_y() + 2);
    // The downward speed also keeps `landIfStanding`, which runs right after the decision, from
    // ending the move in the same step.
    velocity->set_y(20);
    _dropThroughTimer = DROPTHROUGH_FRAMES;
    _movingToPlatform = true;
}

void JumperEnemy::onPatrolEnter(arc::ArcFSM& fsm) {
    // A listener of the stop may destroy this robot or make its owner drop it.
    lang::CallOut guard(*this);
    GroundEnemy::onPatrolEnter(fsm);
    if (guard.destroyed()) return;
    animation->play("patrol");
}

void JumperEnemy::onPatrolUpdate(double elapsed, arc::ArcFSM& fsm) {
    GroundEnemy::onPatrolUpdate(elapsed, fsm);
    if (_jumpAutomatically) decide(elapsed);
    landIfStanding();
}

void JumperEnemy::decide(double elapsed) {
    _jumpCheckCounter -= elapsed;
    if (_jumpCheckCounter > 0) return;
    if (arc::ArcG::random->float_(0, 100) < 50) {
        if (checkForPlatformAbove(_jumpRange)) jumpUp(_distanceToNextPlatform);
    } else if (checkForPlatformBelow(_jumpRange)) {
        dropThrough();
    }
    // The wait restarts even when no platform was found, so a failed choice is not retried in the
    // next frame.
    _jumpCheckCounter = _jumpCheckInterval;
}

void JumperEnemy::landIfStanding() {
    if (!_movingToPlatform || velocity->get_y() != 0 || !get__onGround()) return;
    _movingToPlatform = false;
    velocity->set_x(_storedVelX);
    _storedVelX = 0;
    animation->play("patrol");
}

}  // namespace game::entities::virtual_::enemies
