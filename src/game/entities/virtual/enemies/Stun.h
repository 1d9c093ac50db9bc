#pragma once

#include "game/entities/virtual/enemies/EnemyState.h"

namespace game::entities::virtual_::enemies {

class Stun : public EnemyState<&EnemyBase::onStunEnter, &EnemyBase::onStunUpdate, &EnemyBase::onStunExit> {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.Stun";
};

}  // namespace game::entities::virtual_::enemies
