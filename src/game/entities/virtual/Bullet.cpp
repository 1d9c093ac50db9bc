#include "game/entities/virtual/Bullet.h"

#include "arc/ArcG.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/virtual/Gun.h"
#include "lang/CallOut.h"
#include "lang/OwnerLink.h"

namespace game::entities::virtual_ {

void Bullet::construct(double x, double y, Gun* gun) {
    QuvSprite::construct(x, y);
    _gun = lang::ownerLink(gun, "A bullet's gun");
    collidesWithWorld = true;
    sigHit = lang::make<HitSignal>();
    makeGraphic(2, 2, 0xFFFFFF00);
}

void Bullet::onDestroy() {
    if (sigHit) sigHit->removeAll();
    _gun.reset();
    QuvSprite::onDestroy();
}

void Bullet::update(double elapsed) {
    QuvSprite::update(elapsed);
    // A shot that hits nothing would otherwise fly on for ever and hold its place in the gun's pool.
    if (get_alive() && isOffScreen()) kill();
}

void Bullet::launch(double speed) {
    velocity->set_x(speed);
    set__dir(speed < 0 ? -1 : speed == 0 ? 0 : 1);
}

void Bullet::handleHit(arc::ArcObject* target) {
    // A listener may destroy this bullet or make its owner drop it.
    lang::CallOut guard(*this);
    sigHit->dispatch(self<Bullet>(), target);
    if (!guard.destroyed()) kill();
}

bool Bullet::isOffScreen() const {
    return get_x() + get_width() < 0 || get_x() > arc::ArcG::width || get_y() + get_height() < 0 ||
           get_y() > arc::ArcG::height;
}

}  // namespace game::entities::virtual_
