#pragma once

#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

/// The XInput layout, which also serves controllers of no recognised model.
class XInputMapping : public ArcGamepadMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.XInputMapping";

    void initValues() override;
    int  getID(int rawID) const override;
    int  getRawID(int inputID) const override;
};

}  // namespace arc
