#pragma once

#include "game/entities/virtual/enemies/GroundEnemy.h"

namespace game::entities::magnetics::enemies {

/// The common walking robot, level object type "enemy": a 12 x 12 body that widens to 16 x 12 while stunned.
class BasicEnemy : public virtual_::enemies::GroundEnemy {
public:
    static constexpr const char* CLASS_NAME = "entities.magnetics.enemies.BasicEnemy";

    BasicEnemy() = default;

    /// 1: stunned, 16 x 12; anything else: 12 x 12; both resting on the frame's bottom.
    void setHitbox(int mode) override;

protected:
    friend struct lang::MakeAccess;
    void construct(arc::ArcGroup* state, double x = 0, double y = 0);

private:
    bool _stunnedAndStopped = false;
};

}  // namespace game::entities::magnetics::enemies
