#pragma once

#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

/// Logitech gamepads: numbered buttons, the guide button at -5 (no control of the device has it).
class LogitechMapping : public ArcGamepadMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.LogitechMapping";

    void initValues() override;
    int  getID(int rawID) const override;
    int  getRawID(int inputID) const override;
};

}  // namespace arc
