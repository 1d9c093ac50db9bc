#pragma once

#include "game/entities/virtual/Powerup.h"

namespace game::entities::virtual_ {

/// The kind a power-up had before its last change, for the tests that check it.
struct PowerupTestAccess {
    static std::optional<PU> prevType(const Powerup& powerup) { return powerup._prevType; }
};

}  // namespace game::entities::virtual_
