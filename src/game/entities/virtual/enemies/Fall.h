/*
 * Lets the state machine run the robot's fall hooks; the state object itself holds no data.
 */
#pragma once

#include "game/entities/virtual/enemies/EnemyState.h"

namespace game::entities::virtual_::enemies {

class Fall : public EnemyState<&EnemyBase::onFallEnter, &EnemyBase::onFallUpdate, &EnemyBase::onFallExit> {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.Fall";
};

}  // namespace game::entities::virtual_::enemies
