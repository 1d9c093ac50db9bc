/*
 * Switches an item between lying at home and being carried: `pickUp` takes an owner, marks the
 * item as following and turns collisions off, and `uncollect` reverses all three and goes back to
 * the stored point. A respawn runs `uncollect` too, so a carried item leaves its owner.
 */
#include "game/entities/virtual/Item.h"

#include "arc/math/ArcPoint.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/OwnerLink.h"

namespace game::entities::virtual_ {

void Item::construct(double x, double y) {
    QuvSprite::construct(x, y);
    _originalPosition = arc::ArcPoint::get(x, y);
    makeGraphic(12, 12, 0xFFFFFF00);
}

void Item::onDestroy() {
    _originalPosition = arc::ArcDestroyUtil::put(_originalPosition);
    owner.reset();
    QuvSprite::onDestroy();
}

QuvSprite* Item::set_owner(QuvSprite* value) {
    owner = lang::ownerLink(value, "An item's owner");
    return value;
}

void Item::pickUp(QuvSprite* newOwner) {
    set_owner(newOwner);
    following = true;
    disableCollisions();
}

void Item::uncollect() {
    set_owner(nullptr);
    following = false;
    setPosition(_originalPosition->get_x(), _originalPosition->get_y());
    enableCollisions();
}

void Item::handleRespawn() {
    QuvSprite::handleRespawn();
    uncollect();
}

}  // namespace game::entities::virtual_
