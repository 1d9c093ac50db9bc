/*
 * State type whose enter, update and exit are EnemyBase's affected hooks, so that setupFSM can
 * name it in transitions.
 */
#pragma once

#include "game/entities/virtual/enemies/EnemyState.h"

namespace game::entities::virtual_::enemies {

class Affected
    : public EnemyState<&EnemyBase::onAffectedEnter, &EnemyBase::onAffectedUpdate, &EnemyBase::onAffectedExit> {
public:
    static constexpr const char* CLASS_NAME = "entities.virtual.enemies.Affected";
};

}  // namespace game::entities::virtual_::enemies
