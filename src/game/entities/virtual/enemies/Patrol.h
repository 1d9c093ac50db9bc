#pragma once

#include "game/entities/virtual/enemies/EnemyState.h"

namespace game::entities::virtual_::enemies {

class Patrol : public EnemyState<&EnemyBase::onPatrolEnter, &EnemyBase::onPatrolUpdate, &EnemyBase::onPatrolExit> {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.Patrol";
};

}  // namespace game::entities::virtual_::enemies
