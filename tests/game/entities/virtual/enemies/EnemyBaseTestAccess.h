#pragma once

#include "game/entities/virtual/enemies/EnemyBase.h"

namespace game::entities::virtual_::enemies {

/// The robot's stun timers and floor contact, for the tests of its state machine.
struct EnemyBaseTestAccess {
    static double stunTimer(const EnemyBase& enemy) { return enemy._stunTimer; }
    static int    starCounter(const EnemyBase& enemy) { return enemy._starCounter; }
    static bool&  onGround(EnemyBase& enemy) { return enemy._onGround; }
};

}  // namespace game::entities::virtual_::enemies
