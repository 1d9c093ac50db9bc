/*
 * State type made from EnemyBase's defeat hooks; setupFSM leads into it from patrol, fall and
 * stun.
 */
#pragma once

#include "game/entities/virtual/enemies/EnemyState.h"

namespace game::entities::virtual_::enemies {

class Defeat : public EnemyState<&EnemyBase::onDefeatEnter, &EnemyBase::onDefeatUpdate, &EnemyBase::onDefeatExit> {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.Defeat";
};

}  // namespace game::entities::virtual_::enemies
