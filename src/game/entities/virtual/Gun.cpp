/*
 * Keeps a muzzle point on its owner and turns shots into bullets taken from a pool. `loadGun`
 * fills that pool with dead bullets, `fire` brings one back, and a bullet that dies is free for a
 * later shot. Position and direction come from the owner through `followOwner`, which runs in each
 * update and again before a shot leaves. Signals run outside code in the middle of a shot, so
 * `fire` checks after them that the gun still exists.
 */
#include "game/entities/virtual/Gun.h"

#include "arc/math/ArcPoint.h"
#include "game/Reg.h"
#include "game/entities/MagnetBullet.h"
#include "game/entities/virtual/QuvSprite.h"
#include "game/helpers/SoundBank.h"
#include "lang/CallOut.h"
#include "lang/OwnerLink.h"

namespace game::entities::virtual_ {

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t RED = 0xFFFF0000;
constexpr double   RED_CHARGE = 1.7;
constexpr double   POWERSHOT_CHARGE = 1.8;
constexpr int      UNLIMITED_CLIP_START = 10;
}  // namespace

void Gun::construct(QuvSprite* gunOwner, int clipSize, int offsetX, int offsetY) {
    ArcObject::construct(0, 0);
    owner = lang::ownerLink(gunOwner, "A gun's owner");
    _clipSize = clipSize;
    _offsetX = offsetX;
    _offsetY = offsetY;
    sigAddedNewBullet = lang::make<BulletSignal>();
    sigFired = lang::make<Signal>();
}

void Gun::onDestroy() {
    // Cut first, so that tearing down the pool no longer reaches `onBulletHit`.
    _listening.disconnectAll();
    if (sigAddedNewBullet) sigAddedNewBullet->removeAll();
    if (sigFired) sigFired->removeAll();
    if (ammoPool) ammoPool->destroy();
    ammoPool = nullptr;
    _currentBullet = nullptr;
    owner.reset();
    ArcObject::onDestroy();
}

void Gun::update(double elapsed) {
    followOwner();
    ArcObject::update(elapsed);
}

void Gun::followOwner() {
    auto holder = owner.lock();
    if (!holder) return;
    _dir = holder->get__dir();
    // The offset is mirrored by the facing: an owner at x 100, 16 wide, with offset 8 has its
    // muzzle at 116 facing right and at 100 facing left.
    set_x(holder->get_x() + holder->get_width() * 0.5 + _offsetX * _dir);
    set_y(holder->get_y() + holder->get_height() * 0.5 + _offsetY);
}

void Gun::updatePosition() {
    auto holder = owner.lock();
    if (!holder) return;
    set_x(holder->get_x() + holder->get_width() * 0.5 + _offsetX);
    set_y(holder->get_y() + holder->get_height() * 0.5 + _offsetY);
}

void Gun::loadGun(const BulletType& bulletType) {
    _bulletType = bulletType;
    if (!ammoPool) ammoPool = lang::make<Pool>(_clipSize);
    int count = _clipSize > 0 ? _clipSize : UNLIMITED_CLIP_START;
    for (int i = 0; i < count; ++i) {
        auto bullet = _bulletType.make(get_x(), get_y());
        _listening += bullet->sigHit->connect(this, &Gun::onBulletHit);
        // Killed before it joins the pool, since `fire` looks there for a dead bullet.
        bullet->kill();
        ammoPool->add(bullet);
    }
}

std::shared_ptr<Bullet> Gun::makeBasicBullet() {
    auto bullet = _bulletType.make(get_x(), get_y());
    sigAddedNewBullet->dispatch(bullet);
    return bullet;
}

void Gun::onBulletHit(std::shared_ptr<Bullet> bullet, arc::ArcObject* /*target*/) {
    if (bullet == _currentBullet) _currentBullet = nullptr;
}

void Gun::fire(double charge) {
    // The listeners of a new bullet and of the shot may destroy this gun or make its owner drop it.
    lang::CallOut           guard(*this);
    // A fixed clip does not grow: with a clip of 3 and three bullets in flight the result is null
    // and no shot leaves. A clip of 0 makes a new bullet instead.
    std::shared_ptr<Bullet> bullet = _clipSize != 0
                                         ? ammoPool->getFirstDead()
                                         : ammoPool->recycle(
                                               _bulletType.kind, [this] { return makeBasicBullet(); }, false, true);
    if (!bullet || guard.destroyed()) return;
    // The owner fires before it updates the gun in its step: without this a shot in the step of a turn would fly
    // the old way from behind the owner, and one before the first update from (0, 0) with no direction.
    followOwner();
    sigFired->dispatch(self<Gun>());
    if (guard.destroyed()) return;
    // Set at every shot because a reused bullet may still carry its last tint. A charge of 1.75 is
    // red but still sounds "zap".
    bullet->set_color(charge >= RED_CHARGE ? RED : WHITE);
    Reg::soundBank->playSound(charge >= POWERSHOT_CHARGE ? "powershot" : "zap");
    if (auto magnet = std::dynamic_pointer_cast<MagnetBullet>(bullet)) magnet->setCharge(_bulletStrength * charge);
    _currentBullet = bullet;
    bullet->reset(get_x() - bullet->get_width() * 0.5, get_y());
    bullet->launch(_launchForce * _dir);
}

}  // namespace game::entities::virtual_
