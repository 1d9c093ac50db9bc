#pragma once

#include "game/entities/virtual/enemies/JumperEnemy.h"

namespace game::entities::virtual_::enemies {

/// The jumper's decision state, for the tests of its patrol.
struct JumperEnemyTestAccess {
    static double jumpCheckCounter(const JumperEnemy& jumper) { return jumper._jumpCheckCounter; }
    static bool   movingToPlatform(const JumperEnemy& jumper) { return jumper._movingToPlatform; }
    static int    dropThroughTimer(const JumperEnemy& jumper) { return jumper._dropThroughTimer; }
    static int    distanceToNextPlatform(const JumperEnemy& jumper) { return jumper._distanceToNextPlatform; }
};

}  // namespace game::entities::virtual_::enemies
