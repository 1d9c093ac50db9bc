#pragma once

#include "game/entities/ChargeGun.h"

namespace game::entities {

/// Fires every shot at the strongest charge, 1.7, the moment the trigger is pulled; it never charges.
class PowerGun : public ChargeGun {
public:
    static constexpr const char* CLASS_NAME = "entities.PowerGun";

    void pullTrigger() override { fire(FULL_CHARGE); }
    void releaseTrigger() override {}

    static constexpr double FULL_CHARGE = 1.7;
};

}  // namespace game::entities
