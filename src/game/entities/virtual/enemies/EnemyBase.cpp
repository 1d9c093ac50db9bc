/*
 * Drives a robot through patrol, affected, stun and defeat by polling: calls such as stun and
 * defeat only change flags, and the machine's conditions read them when it steps. Each frame takes
 * the floor contact, steps the machine, whose hooks do the work of the current state, and then
 * runs the motion. The table reaches Stun from Affected only, and leaves it once `stunned` is
 * cleared or the robot is defeated. The stars, flasher and emitter made in construct serve these
 * steps until onDestroy drops them.
 */
#include "game/entities/virtual/enemies/EnemyBase.h"

#include "arc/ArcG.h"
#include "arc/addons/util/ArcFSM.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/Reg.h"
#include "game/entities/virtual/enemies/Affected.h"
#include "game/entities/virtual/enemies/Defeat.h"
#include "game/entities/virtual/enemies/Fall.h"
#include "game/entities/virtual/enemies/Patrol.h"
#include "game/entities/virtual/enemies/Stun.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/effects/DizzyStars.h"
#include "game/helpers/effects/ExEmitter.h"
#include "game/helpers/effects/Flasher.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "lang/CallOut.h"

namespace game::entities::virtual_::enemies {

using Condition = arc::ArcFSMTransitionTable::Condition;
using helpers::effects::DizzyStars;
using helpers::effects::ExEmitter;
using helpers::effects::Flasher;

void EnemyBase::construct(arc::ArcGroup* state, double x, double y) {
    Magnetic::construct(x, y);
    collidesWithPlayer = true;
    collidesWithWorld = true;
    setupFSM();
    _stars = lang::make<DizzyStars>(get_x(), get_y());
    subSprites.push_back(_stars);
    _exEmitter = lang::make<ExEmitter>(get_x(), get_y());
    _flasher = lang::make<Flasher>(this);
    // Without a group the emitter and flasher still exist but are added nowhere; the stars go
    // through subSprites instead.
    if (state) {
        state->add(_exEmitter);
        state->add(_flasher);
    }
    maxVelocity->set_y(260);
}

void EnemyBase::onDestroy() {
    // The machine exits its state on destroy, and the exit hooks still use the stars and the flasher.
    if (fsm) fsm->destroy();
    fsm = nullptr;
    _stars = nullptr;
    _flasher = nullptr;
    _exEmitter = nullptr;
    Magnetic::onDestroy();
}

void EnemyBase::update(double elapsed) {
    _onGround = (touching & FLOOR) != 0;
    // The machine's states tell signals whose listeners may destroy this robot or make its owner drop it.
    lang::CallOut guard(*this);
    fsm->update(elapsed);
    if (!guard.destroyed()) Magnetic::update(elapsed);
}

void EnemyBase::defeat() {
    if (!get_alive()) return;
    _exEmitter->detonateObject(*this);
    // A listener of the defeat may destroy this robot or make its owner drop it.
    lang::CallOut guard(*this);
    Magnetic::defeat();
    if (guard.destroyed()) return;
    disableCollisions();
    // The machine is not told directly: its `defeated` condition reads this flag when it next
    // steps.
    set_alive(false);
    sigStopped->dispatch(self<Magnetic>());
}

void EnemyBase::kill() {
    Magnetic::kill();
}

// Each call starts the full time again: with the default 3 seconds, a second stun after 2 seconds
// leaves 3, not 4.
void EnemyBase::stun() {
    stunned = true;
    _stunTimer = STUN_DURATION;
}

void EnemyBase::recover() {
    stunned = false;
    _stunTimer = 0;
}

// Asks the machine, not the flag: after stun() the flag is already true while this stays false
// until the machine has moved to Stun.
bool EnemyBase::get_isStunned() const {
    return fsm && lang::Class::of<Stun>().isInstance(fsm->get_state().get());
}

void EnemyBase::flash(bool once) {
    (void)once;
    _flasher->startFlashing();
}

bool EnemyBase::set_flashing(bool value) {
    _flashing = value;
    if (!value) _flashValue = 0;
    return value;
}

void EnemyBase::setupStars() {
    if (!_stars) {
        _stars = lang::make<DizzyStars>(get_x(), get_y());
        _stars->disableCollisions();
        subSprites.push_back(_stars);
    }
    // The default 3 seconds give each star 1 second. A later change of STUN_DURATION needs another
    // call to take effect here.
    _starInterval = _starTimer = STUN_DURATION / 3;
    _starCounter = 3;
}

void EnemyBase::showStars() {
    // Centres the stars on the robot with their bottom at its top: a robot at x 100 with
    // half-width 8 and stars of half-width 6 give x 102. The cached sizes are 0 until
    // setFixedValues has run on each sprite.
    _stars->reset(get_x() + fixCenterH - _stars->fixCenterH, get_y() - _stars->fixHeight);
    _starTimer = _starInterval;
    _starCounter = 3;
}

void EnemyBase::updateStars(double elapsed) {
    _stars->set_x(get_x() + fixCenterH - _stars->fixCenterH);
    _stars->set_y(get_y() - _stars->fixHeight);
    _starTimer -= elapsed;
    if (_starTimer > 0) return;
    // Set afresh rather than added to, so the overshoot of a frame is dropped. With an interval of
    // 1 second the count goes to 2, then 1, and the third expiry kills the stars.
    _starTimer = _starInterval;
    --_starCounter;
    if (_starCounter > 0) {
        _stars->showStars(_starCounter);
    } else {
        _stars->kill();
    }
}

bool EnemyBase::isAtLeftEdge() {
    const auto& grid = Reg::collisionArray;
    if (!_onGround || !grid) return false;
    const TileCoords& tile = get_tileCoords();
    int               column = tile.x + get__dir();
    if (!grid->isEmpty(column, tile.y + 1)) return false;
    // With 16-pixel tiles, a robot centred in column 5 and facing left probes column 4 one row
    // down, and is at the edge once x is 80 or less.
    return get__dir() < 0 && get_x() <= grid->tileToPixel(column + 1);
}

bool EnemyBase::isAtRightEdge() {
    const auto& grid = Reg::collisionArray;
    if (!_onGround || !grid) return false;
    const TileCoords& tile = get_tileCoords();
    int               column = tile.x + get__dir();
    if (!grid->isEmpty(column, tile.y + 1)) return false;
    return get__dir() > 0 && get_x() + fixWidth >= grid->tileToPixel(column);
}

bool EnemyBase::isAtWall() {
    const auto& grid = Reg::collisionArray;
    if (!grid) return false;
    const TileCoords& tile = get_tileCoords();
    // Side contact alone may come from something other than the level or from behind, so the tile
    // ahead must be solid too.
    return grid->isSolid(tile.x + get__dir(), tile.y) && ranIntoBox();
}

bool EnemyBase::ranIntoBox() const {
    return (touching & WALL) != 0;
}

void EnemyBase::pushOutOfWalls() {
    const auto& grid = Reg::collisionArray;
    if (!grid) return;
    // get_tileCoords finds the centre through the cached halves, which must be filled in first.
    if (fixWidth == 0) setFixedValues();
    int    column = get_tileCoords().x;
    double foot = get_y() + get_height();
    if (grid->isPointInSolid(get_x() + get_width(), foot)) {
        // Puts the right side on the border of the centre's column: with 16-pixel tiles, width 12
        // and x 86, column 5 gives 96 - 12 = 84.
        set_x((column + 1) * Reg::TILE_WIDTH - get_width());
    } else if (grid->isPointInSolid(get_x(), foot)) {
        set_x(column * Reg::TILE_WIDTH);
    }
}

// Cuts from the current size, so repeated calls add up unless the size is restored in between:
// walking shape turns 16 x 16 into 12 x 12, then 8 x 8.
void EnemyBase::setHitbox(int mode) {
    if (mode == 1) {
        setSize(get_width(), get_height() - 4);
        offset->set(0, 4);
    } else {
        setSize(get_width() - 4, get_height() - 4);
        offset->set(2, 4);
    }
    pushOutOfWalls();
}

void EnemyBase::setupFSM() {
    if (fsm) fsm->destroy();
    fsm = lang::make<arc::ArcFSM>(this);
    // No row leaves Defeat, so a defeated robot patrols again only with a machine that is started
    // anew.
    fsm->transitions->add<Patrol, Affected>(Condition::bind(this, &EnemyBase::gotAffected))
        .add<Affected, Stun>(Condition::bind(this, &EnemyBase::gotStunned))
        .add<Stun, Patrol>(Condition::bind(this, &EnemyBase::recoveredFromStun))
        .add<Patrol, Defeat>(Condition::bind(this, &EnemyBase::defeated))
        .add<Fall, Defeat>(Condition::bind(this, &EnemyBase::defeated))
        .add<Stun, Defeat>(Condition::bind(this, &EnemyBase::defeated))
        .start<Patrol>();
}

void EnemyBase::onPatrolEnter(arc::ArcFSM&) {
    // A listener may destroy this robot or make its owner drop it.
    lang::CallOut guard(*this);
    sigStopped->dispatch(self<Magnetic>());
    if (!guard.destroyed()) isDangerous = true;
}

void EnemyBase::onPatrolUpdate(double, arc::ArcFSM&) {}
void EnemyBase::onPatrolExit() {}

void EnemyBase::onAffectedEnter(arc::ArcFSM&) {
    affected = true;
    isDangerous = true;
}

void EnemyBase::onAffectedUpdate(double, arc::ArcFSM&) {}

void EnemyBase::onAffectedExit() {
    affected = false;
}

void EnemyBase::onStunEnter(arc::ArcFSM&) {
    flash();
    isDangerous = false;
}

void EnemyBase::onStunUpdate(double elapsed, arc::ArcFSM&) {
    // Only the stars move here; the stun timer runs in runStun, so a kind that does not call it
    // must end the stun through recover.
    updateStars(elapsed);
}

void EnemyBase::onStunExit() {
    isDangerous = true;
    _flasher->stop();
}

void EnemyBase::onDefeatEnter(arc::ArcFSM&) {
    if (Reg::soundBank) Reg::soundBank->playSound("hurt");
    flash(true);
}

void EnemyBase::onDefeatUpdate(double, arc::ArcFSM&) {}
void EnemyBase::onDefeatExit() {}
void EnemyBase::onFallEnter(arc::ArcFSM&) {}
void EnemyBase::onFallUpdate(double, arc::ArcFSM&) {}
void EnemyBase::onFallExit() {}
void EnemyBase::onAttackEnter(arc::ArcFSM&) {}
void EnemyBase::onAttackUpdate(double, arc::ArcFSM&) {}
void EnemyBase::onAttackExit() {}

// A step of 2 takes 5 to 3, -5 to -3 and 1 to 0. The step must not be negative.
double EnemyBase::slowedDown(double speed, double step) {
    if (speed < 0) return speed + step < 0 ? speed + step : 0;
    return speed - step > 0 ? speed - step : 0;
}

void EnemyBase::addAnimations(const std::vector<Animation>& animations) {
    for (const Animation& a : animations)
        animation->add(a.name, std::make_shared<std::vector<int>>(a.frames), a.frameRate, a.looped);
}

void EnemyBase::restartStarsIfStunned() {
    if (get_isStunned()) showStars();
}

void EnemyBase::runStun(double elapsed) {
    // This loss is per frame, whatever `elapsed` is, while the timer counts seconds: a slide at 90
    // rests after 60 frames.
    velocity->set_x(slowedDown(velocity->get_x(), 1.5));
    _stunTimer -= elapsed;
    if (_stunTimer <= 0) {
        recover();
        set_angle(0);
    }
}

void EnemyBase::endStun() {
    _stars->kill();
    set_color(0xFFFFFFFF);
    // Were it still set, gotAffected would send the robot from Patrol straight back to Affected.
    affected = false;
}

void EnemyBase::spinOffScreen() {
    set_angle(get_angle() + 20);
    // Listeners of the kill may destroy the robot, so a caller must not touch it afterwards
    // without a guard.
    if (get_y() > arc::ArcG::height + 100) kill();
}

bool EnemyBase::defeated(lang::Object*) {
    return !get_alive();
}

bool EnemyBase::fallingDown(lang::Object*) {
    return !_onGround;
}

bool EnemyBase::gotAffected(lang::Object*) {
    return affected && !stunned;
}

bool EnemyBase::gotStunned(lang::Object*) {
    return stunned;
}

bool EnemyBase::recoveredFromStun(lang::Object*) {
    return !stunned;
}

}  // namespace game::entities::virtual_::enemies
