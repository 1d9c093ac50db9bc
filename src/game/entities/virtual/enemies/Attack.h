/*
 * State type whose enter, update and exit are EnemyBase's attack hooks, fixed at compile time as
 * template arguments.
 */
#pragma once

#include "game/entities/virtual/enemies/EnemyState.h"

namespace game::entities::virtual_::enemies {

class Attack : public EnemyState<&EnemyBase::onAttackEnter, &EnemyBase::onAttackUpdate, &EnemyBase::onAttackExit> {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.Attack";
};

}  // namespace game::entities::virtual_::enemies
