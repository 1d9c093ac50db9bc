#pragma once

#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

/// The PlayStation 4 controller. It says it has motion and pointer, though no input reaches either; its trigger axes
/// translate one way only (input to raw index).
class PS4Mapping : public ArcGamepadMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.PS4Mapping";

    void initValues() override;
    int  getID(int rawID) const override;
    int  getRawID(int inputID) const override;
};

}  // namespace arc
