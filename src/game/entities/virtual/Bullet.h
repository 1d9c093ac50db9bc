#pragma once

#include <memory>

#include "arc/util/ArcSignal.h"
#include "game/entities/virtual/QuvSprite.h"

namespace game::entities::virtual_ {

class Gun;

/// A projectile of a gun's pool: launched level at a speed, it flies straight until a hit kills it, or until it
/// has left the screen, which kills it too so that its gun can fire it again.
class Bullet : public QuvSprite {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.Bullet";
    /// The bullet and what it hit; dispatched before the bullet dies.
    using HitSignal = arc::ArcSignal2<std::shared_ptr<Bullet>, arc::ArcObject*>;

    void onDestroy() override;
    /// Moves; a bullet wholly outside the screen is killed.
    void update(double elapsed) override;

    /// Horizontal speed in pixels per second; the facing follows its sign (0 for none).
    void launch(double speed);
    /// Tells `sigHit`, then kills the bullet; its direction, velocity and charge stay for the caller to read.
    void handleHit(arc::ArcObject* target);
    bool isOffScreen() const;

    std::shared_ptr<HitSignal> sigHit;

protected:
    friend struct lang::MakeAccess;
    /// A 2 x 2 yellow placeholder at (x, y); `gun` is held weakly and may be null; one that no shared owner holds is
    /// refused.
    void construct(double x = 0, double y = 0, Gun* gun = nullptr);

private:
    /// The gun the bullet came from, held weakly; none for the guns' own pools.
    std::weak_ptr<Gun> _gun;
};

}  // namespace game::entities::virtual_
