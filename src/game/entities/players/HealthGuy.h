#pragma once

#include "game/entities/virtual/Player.h"

namespace game::entities::players {

/// The default character: three lives and the charge gun at bullet strength 110.
class HealthGuy : public virtual_::Player {
public:
    static constexpr const char* CLASS_NAME = "entities.players.HealthGuy";

protected:
    friend struct lang::MakeAccess;
    void construct(arc::ArcState* state, double X, double Y,
                   const std::shared_ptr<helpers::levelstuff::CollisionArray>& collisionArray,
                   const std::shared_ptr<helpers::ControlBox>&                 controller);
};

}  // namespace game::entities::players
