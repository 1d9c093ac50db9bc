#pragma once

#include "game/entities/magnetics/enemies/FlyerEnemy.h"

namespace game::entities::magnetics::enemies {

/// A flyer that sinks through one-way platforms while it patrols, shown as a plain red square; level object type
/// "hardflyer".
class HardFlyerEnemy : public FlyerEnemy {
public:
    static constexpr const char* CLASS_NAME = "entities.magnetics.enemies.HardFlyerEnemy";

    HardFlyerEnemy() = default;

    /// Pulled, it lands on one-way platforms; after the stun it sinks through them again.
    void onAffectedEnter(arc::ArcFSM& fsm) override;
    void onStunExit() override;

protected:
    friend struct lang::MakeAccess;
    void construct(arc::ArcGroup* state, double x = 0, double y = 0);
};

}  // namespace game::entities::magnetics::enemies
