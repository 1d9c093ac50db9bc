/*
 * Moves and animates the user's character and runs its gun, carried object, trailing items and
 * timed effects. The state machine updates first in `step`; after it come the timers, the squash
 * test, motion, the carried object, the gun and the trailing items. Speed lives in `vel` and
 * `externalVel`, while `acceleration` and `maxVelocity` merely hold gravity and the caps that
 * `applyVelocity` and `handleMovement` read. Contact data lasts one step: `colliderBelow` and
 * `_overlapItem` are cleared at its end and must be reported again before the next. Signals may
 * destroy the player, so code after a dispatch first checks that it still exists.
 */
#include "game/entities/virtual/Player.h"

#include <algorithm>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcState.h"
#include "arc/addons/util/ArcFSM.h"
#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcDestroyUtil.h"
#include "game/Reg.h"
#include "game/entities/ChargeGun.h"
#include "game/entities/MagnetBullet.h"
#include "game/entities/virtual/Defeat.h"
#include "game/entities/virtual/Idle.h"
#include "game/entities/virtual/Item.h"
#include "game/entities/virtual/Jump.h"
#include "game/entities/virtual/PCond.h"
#include "game/entities/virtual/Pickupable.h"
#include "game/entities/virtual/Spawning.h"
#include "game/entities/virtual/Victory.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/effects/Flasher.h"
#include "game/helpers/levelstuff/CollisionArray.h"
#include "lang/CallOut.h"
#include "lang/Num.h"

namespace game::entities::virtual_ {

namespace {
constexpr uint32_t ORANGE = 0xFFFFA500;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr double   FALL_CAP = 260;
constexpr double   GHOST_ALPHA = 0.5;
constexpr int      DEPTH = 100;
constexpr int      HITBOX_WIDTH = 12;
constexpr int      HITBOX_HEIGHT = 18;
constexpr double   THROW_SPEED = 400;

// An action that is not set counts as not triggered, so callers need no null check of their own.
bool triggered(const helpers::ControlBox::Action& action) {
    return action && action->triggered;
}
}  // namespace

void Player::construct(arc::ArcState* state, double X, double Y,
                       const std::shared_ptr<helpers::levelstuff::CollisionArray>& collisionArray,
                       const std::shared_ptr<helpers::ControlBox>&                 controller) {
    QuvSprite::construct(X, Y);
    depth = DEPTH;
    set_wraps(true);
    spawnCoords = arc::ArcPoint::get(X, Y);
    // The controller is static, so constructing a player with another control box switches the
    // existing players to it as well.
    _controller = controller;
    collisonXDrag = true;
    set_moves(false);
    set_active(false);
    _collisionArray = collisionArray;
    // A new player starts as if dropping through: until the countdown in `step` ends,
    // `applyVelocity` does not snap it onto an object below.
    _dropThroughTimer = DROPTHROUGH_FRAMES;
    numExplosions = 2;
    animation->finishCallback = arc::ArcAnimationController::FinishCallback::bind(this, &Player::onAnimEnd);
    setFacingFlip(LEFT, true, false);
    setFacingFlip(RIGHT, false, false);
    maxVelocity->set(_walkSpeed, FALL_CAP);
    acceleration->set_y(_gravity);
    setupFSM();
    sigJumped = lang::make<Signal>();
    sigLanded = lang::make<Signal>();
    sigTurned = lang::make<Signal>();
    sigGrabbedItem = lang::make<Signal0>();
    sigRespawned = lang::make<Signal0>();
    sigWillRespawn = lang::make<Signal0>();
    setFixedValues();
    vel = arc::ArcPoint::get(0, 0);
    externalVel = arc::ArcPoint::get(0, 0);
    externalPos = arc::ArcPoint::get(0, 0);
    _flasher = lang::make<helpers::effects::Flasher>(this);
    _flasher->setColor(ORANGE, 0.6);
    if (state) state->add(_flasher);
}

void Player::onDestroy() {
    // Listeners go first, so nothing torn down below can call back into a half-destroyed player.
    // The null checks let this run on a player whose gun or signals were not made.
    _listening.disconnectAll();
    for (auto* signal : {sigJumped.get(), sigLanded.get(), sigTurned.get()})
        if (signal) signal->removeAll();
    for (auto* signal : {sigGrabbedItem.get(), sigRespawned.get(), sigWillRespawn.get()})
        if (signal) signal->removeAll();
    if (fsm) fsm->destroy();
    fsm = nullptr;
    if (gun) gun->destroy();
    gun = nullptr;
    for (arc::ArcPoint** point : {&spawnCoords, &vel, &externalVel, &externalPos})
        *point = arc::ArcDestroyUtil::put(*point);
    _flasher = nullptr;
    _itemSlot = nullptr;
    _overlapItem = nullptr;
    _items.clear();
    _collisionArray = nullptr;
    colliderBelow.reset();
    dropThroughObject.reset();
    QuvSprite::onDestroy();
}

void Player::init() {
    if (_initialized) return;
    setupGun();
    setupGraphics();
    // Repeated from `construct`, because `setupGraphics` has changed the hitbox size in between.
    setFixedValues();
    _initialized = true;
}

void Player::setupGun() {
    wireGun(lang::make<ChargeGun>(this, MUZZLE_X, MUZZLE_Y));
}

void Player::wireGun(const std::shared_ptr<ChargeGun>& newGun) {
    gun = newGun;
    _listening += gun->sigFired->connect(this, &Player::onGunFired);
    gun->loadGun(BulletType::of<MagnetBullet>());
    // The strength is handed over once, here; a later change of `bulletStrength` does not reach
    // the gun by itself.
    gun->setBulletStrength(bulletStrength);
}

void Player::setupGraphics() {
    loadCharacterLook(*this, IMAGE);
}

void Player::loadCharacterLook(arc::ArcSprite& sprite, const std::string& image) {
    sprite.loadGraphic(image, true, FRAME_WIDTH, FRAME_HEIGHT);
    auto& animation = sprite.animation;
    animation->add("idle", {0}, 3, true);
    animation->add("walk", {0, 1}, 10, true);
    animation->add("jump", {2}, 1, true);
    animation->add("fall", {3}, 1, true);
    animation->add("shoot", {4, 5, 6}, 20, false);
    animation->add("kick", {7, 8}, 12, false);
    // Must not loop: `onAnimEnd` waits for this animation to finish before it ends the spawning.
    animation->add("spawn", {0}, 15, false);
    animation->add("defeat", {0}, 15, false);
    sprite.setSize(HITBOX_WIDTH, HITBOX_HEIGHT);
    // The 16 x 22 frame is 4 pixels wider and 4 taller than the hitbox. An offset of 2 centres it
    // sideways, and 4 puts all the spare height above the head, so the feet stay on the frame's
    // bottom edge.
    sprite.offset->set(2, 4);
}

void Player::setupFSM() {
    if (fsm) fsm->destroy();
    fsm = lang::make<arc::ArcFSM>(this);
    // The first type is the state left, the second the one entered. The machine starts in Jump, so
    // a player placed in mid-air falls until it lands. Spawning is reached from Idle alone, and
    // Victory has no way out in this table.
    fsm->transitions->add<Jump, Idle>(PCond::landed())
        .add<Idle, Spawning>(PCond::spawning())
        .add<Idle, Jump>(PCond::jumped())
        .add<Idle, Victory>(PCond::touchedGoal())
        .add<Jump, Victory>(PCond::touchedGoal())
        .add<Idle, Defeat>(PCond::defeated())
        .add<Jump, Defeat>(PCond::defeated())
        .add<Spawning, Jump>(PCond::spawned())
        .add<Defeat, Idle>(PCond::revived())
        .start<Jump>();
}

// the frame

void Player::step(double elapsed) {
    if (!_initialized) return;
    // The machine's states tell signals whose listeners may destroy the player or make its owner drop it.
    lang::CallOut guard(*this);
    fsm->update(elapsed);
    if (guard.destroyed()) return;
    countDownTimers(elapsed);
    if (_overlapItem && !_overlapItem->get_alive()) _overlapItem = nullptr;
    // A squash defeats the player, whose listeners may destroy it.
    checkIfSquashed();
    if (guard.destroyed()) return;
    QuvSprite::update(elapsed);
    applyVelocity(elapsed);
    // Done after the move, so the carried object sits on the head at this frame's position, its
    // bottom edge on the player's top.
    if (_itemSlot) {
        _itemSlot->set_x(get_x() + _itemOffset);
        _itemSlot->set_y(get_y() - _itemSlot->get_height());
    }
    updateGun(elapsed);
    if (!_items.empty()) positionItems();
    // Counts steps, not seconds. Full collisions return in the step that brings the counter to 0,
    // so a counter already at 0 leaves the collision flags alone.
    if (_dropThroughTimer > 0 && --_dropThroughTimer == 0) set_allowCollisions(ANY);
    screenWrap(true, true, true, true);
    _overlapItem = nullptr;
    colliderBelow.reset();
}

void Player::countDownTimers(double elapsed) {
    if (gracePeriodActive && _graceTimer > 0) {
        _graceTimer -= elapsed;
        if (_graceTimer <= 0) disableGracePeriod();
    }
    if (_puTimer > 0) {
        _puTimer -= elapsed;
        if (_puTimer <= 0) deactivatePowerup();
    }
    // With `TURN_DURATION` at its default of 0, the first call after a turn begins already clears
    // the flag.
    if (isTurning) {
        _turnCounter += elapsed;
        if (_turnCounter >= TURN_DURATION) {
            _turnCounter = 0;
            isTurning = false;
        }
    }
}

void Player::updateGun(double elapsed) {
    if (!gun) return;
    gun->update(elapsed);
    // Invincibility has its own white flashing, which the orange charge flashing must not replace.
    if (!gun->get_isCharging() || isInvincible) return;
    // Called on each frame of a charge; a flasher that is already running ignores it, so the
    // faster interval set from charge 0.6 on is kept.
    _flasher->startFlashing(0.05, 0.02, ORANGE, 0.6);
    if (gun->charge >= 0.6) _flasher->setFlashInterval(0.025);
}

void Player::update(double elapsed) {
    if (_initialized) step(elapsed);
}

void Player::applyVelocity(double elapsed) {
    // The cap limits falling only; upward speed is unbounded. With gravity 600, a fall from rest
    // reaches 260 after about 0.43 s. The speed is updated before the position, so the new value
    // already counts in this frame.
    vel->set_y(std::min(vel->get_y() + acceleration->get_y() * elapsed, maxVelocity->get_y()));
    set_x(get_x() + (vel->get_x() + externalVel->get_x()) * elapsed);
    auto below = colliderBelow.lock();
    if (below && _dropThroughTimer <= 0) {
        // Feet one pixel inside the object, so the next separation reports it below again.
        set_y(below->get_y() - get_height() + 1);
    } else {
        set_y(get_y() + (externalVel->get_y() + vel->get_y()) * elapsed);
    }
}

void Player::updateVelocity() {
    // The head is tested first, so contact on both sides counts as a bump and leaves
    // `colliderBelow` set.
    if (touching & UP) {
        cancelVelocity(arc::ArcAxes::Y);
        bonked = true;
    } else if (touching & DOWN) {
        cancelVelocity(arc::ArcAxes::Y);
        bonked = false;
        colliderBelow.reset();
    }
    // Only a wall ahead stops the player.
    if (get__dir() < 0 && (touching & LEFT)) {
        cancelVelocity(arc::ArcAxes::X);
    } else if (get__dir() > 0 && (touching & RIGHT)) {
        cancelVelocity(arc::ArcAxes::X);
    }
}

void Player::cancelVelocity(arc::ArcAxes axes) {
    // The external speed goes too; otherwise an outside push would keep driving the player into
    // what it has just hit.
    if (arc::includesX(axes)) {
        vel->set_x(0);
        externalVel->set_x(0);
    }
    if (arc::includesY(axes)) {
        vel->set_y(0);
        externalVel->set_y(0);
    }
}

// movement

void Player::handleMovement() {
    // Locking leaves `vel` as it is, so a player locked in mid-walk keeps its horizontal speed
    // until something else cancels it.
    if (_controlsLocked) return;
    // Full speed is reached at once, without ramping up, and left wins when both directions are
    // held. The turn test must precede `setDir`, as it compares with the old direction.
    if (triggered(_controller->moveLeft)) {
        vel->set_x(-maxVelocity->get_x());
        if (!inAir && get__dir() > 0) isTurning = true;
        setDir(-1);
    } else if (triggered(_controller->moveRight)) {
        vel->set_x(maxVelocity->get_x());
        if (!inAir && get__dir() < 0) isTurning = true;
        setDir(1);
    } else {
        vel->set_x(0);
    }
    if (triggered(_controller->down)) {
        // On an object, only a `QuvSprite` can refuse the drop; other kinds let the player
        // through.
        if (auto standing = colliderBelow.lock()) {
            auto* below = dynamic_cast<QuvSprite*>(standing.get());
            if (!below || below->allowDropthrough) dropThrough();
        } else if (!inAir) {
            // On tiles, the one below decides: from tile (5, 9) the test looks at (5, 10), and a
            // solid one blocks the drop.
            const auto& tile = get_tileCoords();
            if (!_collisionArray->isSolid(tile.x, tile.y + 1)) dropThrough();
        }
    }
    isWalking = !inAir && vel->get_x() != 0;
}

void Player::handleJumping() {
    if (_controlsLocked) return;
    jumped = false;
    if (!triggered(_controller->jump)) return;
    // There is no ground test here, so the caller decides when a jump is allowed. At 206 up
    // against gravity 600, the rise lasts about 0.34 s and peaks near 35 pixels.
    vel->set_y(-_jumpForce);
    jumped = true;
    // A listener may destroy the player or make its owner drop it.
    lang::CallOut guard(*this);
    sigJumped->dispatch(self<Player>());
    if (guard.destroyed()) return;
    playSound("jump");
    // Otherwise `applyVelocity` would snap the player back onto the object and swallow the jump.
    colliderBelow.reset();
}

void Player::dropThrough() {
    // Floor contact is switched off until the countdown in `step` restores it; the 2 pixel shift
    // and the small downward speed start the fall at once.
    set_allowCollisions(NOT_DOWN);
    set_y(get_y() + 2);
    vel->set_y(10);
    _dropThroughTimer = DROPTHROUGH_FRAMES;
    if (!colliderBelow.expired()) dropThroughObject = colliderBelow;
    // Keep clear of solid walls on the way down.
    int column = get_tileCoords().x;
    if (_collisionArray->isPointInSolid(get_x() + fixWidth, get_y() + fixHeight)) {
        // Lines the right edge up with the column's right edge. Were tiles 16 wide, column 3 and a
        // width of 12 would give x = 16 * 4 - 12 = 52.
        set_x(Reg::TILE_WIDTH * (column + 1) - fixWidth);
    } else if (_collisionArray->isPointInSolid(get_x(), get_y() + fixHeight)) {
        set_x(Reg::TILE_WIDTH * column);
    }
}

void Player::checkIfSquashed() {
    if ((touching & UP) && (touching & DOWN)) defeat();
}

bool Player::checkIfHitHead() {
    if (!(touching & UP)) return false;
    const auto& tile = get_tileCoords();
    // The touching flag alone could come from a moving object, so a solid tile directly overhead
    // is required as well.
    return _collisionArray->isSolid(tile.x, tile.y - 1);
}

void Player::checkIfInSolid() {
    const auto& tile = get_tileCoords();
    if (get_alive() && _collisionArray->isSolid(tile.x, tile.y)) defeat();
}

void Player::setDir(int direction) {
    set__dir(direction);
    set_facing(direction < 0 ? LEFT : RIGHT);
}

void Player::bounce(double speed) {
    // A positive speed sends the player up. `jumped` is set as for a jump, but `sigJumped` is not
    // told and no sound plays.
    vel->set_y(-speed);
    jumped = true;
}

void Player::restoreGravity() {
    acceleration->set_y(_gravity);
}

void Player::setGravity(bool on) {
    // Only the pull changes; the current speed stays, so switching gravity off in mid-fall leaves
    // the player sinking steadily.
    acceleration->set_y(on ? _gravity : 0);
}

// lives, defeat, power-ups and shooting

void Player::defeat() {
    // A listener of the defeat may destroy the player or make its owner drop it.
    lang::CallOut guard(*this);
    QuvSprite::defeat();
    // A player already knocked out stops here, so the shake and the gun's cancelling happen once
    // per defeat.
    if (guard.destroyed() || !get_alive()) return;
    disableCollisions();
    // A drop-through under way would give them back when it ends.
    _dropThroughTimer = 0;
    arc::ArcG::camera->shake(0.01, 0.1);
    set_alive(false);
    _flasher->stop();
    gun->cancelTrigger();
    gun->cancelCharge();
    // The charge is dropped, so its sound would otherwise run on over the defeat.
    Reg::soundBank->stopSound("charge");
}

void Player::respawn() {
    // A listener may destroy the player or make its owner drop it.
    lang::CallOut guard(*this);
    // Told before the reset, so listeners still find the player where it was defeated.
    sigRespawned->dispatch();
    if (guard.destroyed()) return;
    reset(spawnCoords->get_x(), spawnCoords->get_y());
    vel->set(0, 0);
    set_angle(0);
    set_alive(true);
    _items.clear();
    playSound("respawn");
    enableGracePeriod();
    // `defeat` stopped the flasher but not the power-up, so an effect still running gets its
    // flashing back.
    if (isInvincible) showInvincibility();
}

void Player::enableGracePeriod() {
    gracePeriodActive = true;
    _graceTimer = _gracePeriod;
    updateAlpha();
}

void Player::disableGracePeriod() {
    gracePeriodActive = false;
    updateAlpha();
}

void Player::processPowerup(PU type) {
    if (type == PU::ghost) {
        isGhost = true;
        updateAlpha();
    } else if (type == PU::invincible) {
        isInvincible = true;
        showInvincibility();
    } else {
        return;
    }
    // Both effects share this timer. Taking ghost with 2 s of invincibility left gives both a full
    // 6 s, and they end together. Other types return above and extend nothing.
    _puTimer = PU_DURATION;
}

void Player::deactivatePowerup() {
    isGhost = false;
    isInvincible = false;
    updateAlpha();
    _flasher->stop();
}

void Player::updateAlpha() {
    // The grace period and the ghost effect share the alpha: it returns to 1 only when both are over.
    set_alpha(gracePeriodActive || isGhost ? GHOST_ALPHA : 1.0);
}

void Player::showInvincibility() {
    // A flasher that is already flashing ignores a new flashing, which would hide the invincibility.
    _flasher->stop();
    _flasher->startFlashing(0.1, 0.05, WHITE, 1.0);
}

void Player::handleShooting() {
    if (_controlsLocked) return;
    // A shot tells the gun's listeners, which may destroy the player.
    if (triggered(_controller->shoot)) {
        // The trigger is pulled before the carrying is looked at, so one press can both start a
        // shot and throw or grab.
        if (gun) gun->pullTrigger();
        if (isDestroyed()) return;
        if (_itemSlot) {
            throwItem();
            return;
        }
        if (_overlapItem && get_isInGrabRange()) {
            grabItem(_overlapItem);
            return;
        }
    } else if (triggered(_controller->shootPressed) && gun) {
        gun->holdTrigger();
    }
    // Tested apart from the press, so a press and release within one frame are both handled.
    if (triggered(_controller->shootReleased) && gun) {
        gun->releaseTrigger();
        if (isDestroyed()) return;
        _flasher->stop();
        // Stopping the charge flashing also stopped the white one, which must be started again.
        if (isInvincible) showInvincibility();
    }
}

void Player::onGunFired(std::shared_ptr<Gun> firing) {
    auto* chargeGun = dynamic_cast<ChargeGun*>(firing.get());
    // Half a charge or less gives no flash, nor does a gun that is not a `ChargeGun`.
    if (chargeGun && chargeGun->charge > 0.5 && !isInvincible) _flasher->flashOnce(0.05, ORANGE, 1.0);
    animation->play("shoot");
}

void Player::kick() {
    animation->play("kick");
}

void Player::onAnimEnd(const std::optional<std::string>& name) {
    if (name == "spawn") {
        set_visible(true);
        spawning = false;
        spawned = true;
        acceleration->set_y(_gravity);
    } else if (name == "bonk") {
        bonked = false;
    }
}

void Player::spawn() {
    set_visible(true);
    spawning = true;
}

void Player::playSound(const std::string& name) const {
    Reg::soundBank->playSound(name);
}

// carrying

bool Player::get_isInGrabRange() const {
    if (!_overlapItem) return false;
    int          px = lang::num::toInt(get_x() + origin->get_x());
    int          py = lang::num::toInt(get_y() + origin->get_y());
    const auto&  thing = *_overlapItem;
    const double left = thing.get_x();
    const double top = thing.get_y();
    // Sideways the margin is 6 pixels, exclusive; vertically 2, inclusive. For a 16 x 16 thing at
    // (100, 50), px may be 95 to 121 and py 48 to 68.
    return px > left - 6 && left + thing.get_width() + 6 > px && py >= top - 2 && top + thing.get_height() + 2 >= py;
}

void Player::grabItem(const std::shared_ptr<Pickupable>& item) {
    if (_itemSlot) return;
    // A listener may destroy the player or make its owner drop it.
    lang::CallOut guard(*this);
    sigGrabbedItem->dispatch();
    if (guard.destroyed()) return;
    _itemSlot = item;
    // With collisions and gravity off, the object stays where `step` puts it instead of falling or
    // pushing its carrier.
    item->set_allowCollisions(NONE);
    item->canCollideWithWorld = false;
    item->canCollideWithSpeer = false;
    item->carried = true;
    item->acceleration->set_y(0);
    double width = _overlapItem ? _overlapItem->get_width() : item->get_width();
    // Centres the object over the head: a 12 wide player and a 16 wide object give 6 - 8 = -2, so
    // it overhangs by 2 pixels on each side.
    _itemOffset = lang::num::toInt(get_width() / 2 - width / 2);
}

void Player::throwItem() {
    if (!_itemSlot) return;
    // Starts 2 pixels behind, against the throw: facing right, x drops by 2 and the speed is 400;
    // facing left, x grows by 2 and the speed is -400.
    _itemSlot->set_x(_itemSlot->get_x() - 2 * get__dir());
    _itemSlot->throwSpeerable(THROW_SPEED * get__dir());
    _itemSlot = nullptr;
    _overlapItem = nullptr;
    _itemOffset = 0;
    animation->play("throw", true);
}

void Player::dropItem() {
    if (!_itemSlot) return;
    _itemSlot->set__dir(get__dir());
    _itemSlot->dropSpeerable();
    _itemSlot = nullptr;
    _itemOffset = 0;
    animation->play("throw", true);
}

void Player::giveItem(const std::shared_ptr<Item>& item) {
    // A limit of 0 refuses all items and a negative one none. An item already trailing is ignored,
    // so it is not picked up twice.
    if (MAX_ITEMS >= 0 && static_cast<int>(_items.size()) >= MAX_ITEMS) return;
    if (std::find(_items.begin(), _items.end(), item) != _items.end()) return;
    item->pickUp(this);
    _items.push_back(item);
    itemsChanged = true;
}

void Player::removeItem(const std::shared_ptr<Item>& item) {
    item->kill();
    std::erase(_items, item);
    itemsChanged = true;
}

void Player::positionItems() {
    const int count = static_cast<int>(_items.size());
    for (int i = 0; i < count; ++i) {
        auto&  item = *_items[i];
        // Items queue behind the player's centre, the first collected nearest. With items 8 wide,
        // the places are 10, 20 and 30 pixels back.
        double dx =
            (get_x() + fixCenterH) - (item.fixWidth + 2) * (i + 1) * get__dir() - (item.get_x() + item.fixCenterH);
        double dy = get_y() - item.get_y() + 4;
        // Within one pixel of its place an item rests, which keeps it from creeping on.
        if (dx * dx + dy * dy <= 1) continue;
        item.set_x(item.get_x() + dx * 0.3);
        // The earlier an item was collected, the quicker it follows in height: of three, they
        // cover 0.36, 0.24 and 0.12 of the gap per step.
        item.set_y(item.get_y() + (count - i) * dy * 0.12);
    }
}

}  // namespace game::entities::virtual_
