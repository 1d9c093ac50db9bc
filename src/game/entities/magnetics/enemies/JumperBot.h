#pragma once

#include "game/entities/virtual/enemies/JumperEnemy.h"

namespace game::entities::magnetics::enemies {

/// The jumping robot the levels place, level object type "jumper": the jumper with its sheet and animations and a
/// 16 x 18 body in every state.
class JumperBot : public virtual_::enemies::JumperEnemy {
public:
    static constexpr const char* CLASS_NAME = "entities.magnetics.enemies.JumperBot";

    JumperBot() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(arc::ArcGroup* state, double x = 0, double y = 0);
};

}  // namespace game::entities::magnetics::enemies
