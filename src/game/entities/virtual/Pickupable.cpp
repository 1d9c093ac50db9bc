/*
 * Handles an object that can be carried, thrown and dropped. A throw flies level, with gravity off
 * until a wall is touched, while a drop falls at once; both then push the object out of a solid
 * tile it was released in. Two timers started by a throw restore solidity and allow a new pick-up.
 */
#include "game/entities/virtual/Pickupable.h"

#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcTimer.h"
#include "game/Reg.h"
#include "game/helpers/levelstuff/CollisionArray.h"

namespace game::entities::virtual_ {

namespace {
constexpr double FALL_GRAVITY = Reg::GRAVITY * 2;
}  // namespace

void Pickupable::construct(double x, double y,
                           const std::shared_ptr<helpers::levelstuff::CollisionArray>& collisionArray) {
    QuvSprite::construct(x, y);
    _collisionArray = collisionArray;
    sigHit = lang::make<arc::ArcSignal0>();
    _solidityTimer = lang::make<arc::ArcTimer>();
    _pickupTimer = lang::make<arc::ArcTimer>();
    setFixedValues();
    acceleration->set_y(FALL_GRAVITY);
    makeGraphic(16, 16);
}

void Pickupable::onDestroy() {
    if (sigHit) sigHit->removeAll();
    for (auto* timer : {_solidityTimer.get(), _pickupTimer.get()})
        if (timer) timer->destroy();
    _collisionArray = nullptr;
    QuvSprite::onDestroy();
}

void Pickupable::update(double elapsed) {
    // True only in the step where floor contact begins, so a landing stops the slide once.
    if (!carried && !inWall && !_justBounced && (touching & DOWN) && !(wasTouching & DOWN)) {
        velocity->set_x(0);
        acceleration->set_x(0);
        drag->set_x(0);
    }
    // Positive y is down, so a bounce ends when the object starts to fall.
    if (_justBounced && velocity->get_y() > 0) _justBounced = false;
    if ((touching & WALL) && !carried) acceleration->set_y(FALL_GRAVITY);
    QuvSprite::update(elapsed);
}

void Pickupable::throwSpeerable(double speed) {
    acceleration->set_y(0);
    canCollideWithWorld = true;
    velocity->set(speed, 0);
    carried = false;
    set_allowCollisions(ANY);
    _solidityTimer->start(0.1, arc::ArcTimer::Callback::bind(this, &Pickupable::resetSolidity));
    _justThrown = true;
    // For 0.3 seconds `get_canBePickedUp` is false, so a thrown object cannot be taken again at
    // once.
    _pickupTimer->start(0.3, arc::ArcTimer::Callback::of(this, [this](arc::ArcTimer*) { _justThrown = false; }));
    nudgeOutOfWall(false);
    const auto& tile = get_tileCoords();
    if (_collisionArray->isPointInSolid(get_x() + fixCenterH, get_y() + fixCenterV)) {
        set_y(tile.y * Reg::TILE_HEIGHT);
    }
}

void Pickupable::dropSpeerable() {
    velocity->set_x(0);
    acceleration->set(0, FALL_GRAVITY);
    canCollideWithWorld = true;
    canCollideWithSpeer = true;
    carried = false;
    set_solid(true);
    nudgeOutOfWall(true);
}

void Pickupable::nudgeOutOfWall(bool separateTests) {
    int  column = get_tileCoords().x;
    bool rightInWall = _collisionArray->isPointInSolid(get_x() + fixWidth, get_y());
    // Puts the right edge on the column's left border: column 3, tiles 16 wide and a `fixWidth` of
    // 12 give x 36 and an edge at 48.
    if (rightInWall) set_x(column * Reg::TILE_WIDTH - fixWidth);
    if (rightInWall && !separateTests) return;
    // The move above may have changed the column, so it is read again.
    if (separateTests) column = get_tileCoords().x;
    if (_collisionArray->isPointInSolid(get_x(), get_y())) set_x(column * Reg::TILE_WIDTH);
}

bool Pickupable::get_canBePickedUp() const {
    return !carried && !inWall && !onBalloon && !_justThrown;
}

bool Pickupable::set_pickupable(bool value) {
    canBePickedUp = value;
    return pickupable = value;
}

void Pickupable::resetSolidity(arc::ArcTimer* /*timer*/) {
    set_solid(true);
}

}  // namespace game::entities::virtual_
