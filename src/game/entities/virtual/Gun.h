#pragma once

#include <memory>

#include "arc/ArcObject.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/util/ArcSignal.h"
#include "lang/Class.h"
#include "lang/Connection.h"

namespace game::entities::virtual_ {

class Bullet;
class QuvSprite;

/// The kind of bullet a pool is made of: its class and how one is made at a position.
struct BulletType {
    const lang::Class* kind = nullptr;
    /// The bullet class's own factory (see `of`): a plain function, so it holds no object.
    std::shared_ptr<Bullet> (*make)(double x, double y) = nullptr;

    template <class T>
    static BulletType of() {
        return {&lang::Class::of<T>(),
                [](double x, double y) -> std::shared_ptr<Bullet> { return lang::make<T>(x, y); }};
    }
};

/// An invisible muzzle point that rides on its owner and fires bullets out of its pool. Only its owner updates
/// it; it is never added to a group.
class Gun : public arc::ArcObject {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Gun";
    using Pool = arc::ArcTypedGroup<Bullet>;
    using Signal = arc::ArcSignal1<std::shared_ptr<Gun>>;
    using BulletSignal = arc::ArcSignal1<std::shared_ptr<Bullet>>;

    void onDestroy() override;

    /// Follows the owner, then the engine's update.
    void update(double elapsed) override;
    /// The muzzle point without taking the owner's facing.
    void updatePosition();

    /// Fills the pool with dead bullets of the type; must run before the first shot.
    void   loadGun(const BulletType& bulletType);
    void   setBulletStrength(double value) { _bulletStrength = value; }
    double get_bulletStrength() const { return _bulletStrength; }
    /// One shot at the charge, from the first free bullet; dropped silently when none is free.
    void fire(double charge = 1);
    /// The pool's factory when it must grow: tells `sigAddedNewBullet`.
    std::shared_ptr<Bullet> makeBasicBullet();
    void                    onBulletHit(std::shared_ptr<Bullet> bullet, arc::ArcObject* target);

    // trigger; the plain gun fires on the pull
    virtual void pullTrigger() { fire(); }
    virtual void holdTrigger() {}
    virtual void releaseTrigger() {}

    int get__dir() const { return _dir; }

    /// Held weakly: the owner holds its gun. A gun whose owner has gone stays where it was.
    std::weak_ptr<QuvSprite>      owner;
    std::shared_ptr<Pool>         ammoPool;
    std::shared_ptr<BulletSignal> sigAddedNewBullet;
    /// Told for every shot before the bullet is tinted, placed and launched.
    std::shared_ptr<Signal> sigFired;

protected:
    friend struct lang::MakeAccess;
    /// `owner` is held weakly; one that no shared owner holds is refused. A clip of 0 makes a pool of 10 that grows
    /// on demand. The offsets place the muzzle from the centre of the owner's hitbox, ahead in its facing and
    /// downward.
    void construct(QuvSprite* owner, int clipSize = 0, int offsetX = 0, int offsetY = 0);

private:
    void followOwner();
    /// The last bullet fired until it hits something.
    std::shared_ptr<Bullet> _currentBullet;
    /// Pixels per second.
    double     _launchForce = 300;
    int        _clipSize = 0;
    int        _dir = 0;
    BulletType _bulletType;
    int        _offsetX = 0;
    int        _offsetY = 0;
    /// Pull speed per unit of charge.
    double _bulletStrength = 130;
    /// The listeners on the bullets' hits, cut by `destroy` or when the gun goes.
    lang::Connections _listening;

    friend struct GunTestAccess;
};

}  // namespace game::entities::virtual_
