#pragma once

#include "game/entities/virtual/Player.h"

namespace game::entities::players {

/// The second character: two lives and the power gun, whose every shot leaves at full strength on the press.
class PowerGuy : public virtual_::Player {
public:
    static constexpr const char* CLASS_NAME = "entities.players.PowerGuy";
    static constexpr const char* IMAGE = "assets/images/Pellow.png";

    void setupGun() override;
    void setupGraphics() override;

protected:
    friend struct lang::MakeAccess;
    void construct(arc::ArcState* state, double X, double Y,
                   const std::shared_ptr<helpers::levelstuff::CollisionArray>& collisionArray,
                   const std::shared_ptr<helpers::ControlBox>&                 controller);
};

}  // namespace game::entities::players
