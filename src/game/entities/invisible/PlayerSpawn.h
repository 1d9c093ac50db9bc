#pragma once

#include "arc/ArcObject.h"

namespace game::entities::invisible {

/// Where the player starts: an invisible, unmoving 0 x 0 box at the level object's top-left corner.
class PlayerSpawn : public arc::ArcObject {
public:
    static constexpr const char* CLASS_NAME = "entities.invisible.PlayerSpawn";

protected:
    friend struct lang::MakeAccess;
    void construct(double x = 0, double y = 0) { ArcObject::construct(x, y); }
};

}  // namespace game::entities::invisible
