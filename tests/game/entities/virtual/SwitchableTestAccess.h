#pragma once

#include "game/entities/virtual/Switchable.h"

namespace game::entities::virtual_ {

/// The switches a switchable listens to, for the tests that check them.
struct SwitchableTestAccess {
    static const std::vector<std::shared_ptr<Switch>>& switches(const Switchable& switchable) {
        return switchable._switches;
    }
};

}  // namespace game::entities::virtual_
