#pragma once

#include "game/entities/virtual/enemies/GroundEnemy.h"

namespace game::entities::magnetics::enemies {

/// The large, slow robot, level object type "heavy": only pulls faster than 160 px/s (or the stun power-up's 0)
/// move it, and then at half their speed; it slows by 3 px/s a frame and is thrown half as far.
class HeavyEnemy : public virtual_::enemies::GroundEnemy {
public:
    static constexpr const char* CLASS_NAME = "entities.magnetics.enemies.HeavyEnemy";
    /// Pixels per second a pull must exceed.
    static constexpr double MIN_PULL = 160;

    HeavyEnemy() = default;

    /// A weaker pull leaves no trace at all: no flag, signal, sound or motion.
    void affect(double speed) override;
    /// 18 x 22 in every posture.
    void setHitbox(int mode) override;

protected:
    friend struct lang::MakeAccess;
    /// Stands 6 pixels above the level object, so its 22-pixel body ends at the bottom of the tile.
    void construct(arc::ArcGroup* state, double x = 0, double y = 0);

private:
    bool _stunnedAndStopped = false;
};

}  // namespace game::entities::magnetics::enemies
