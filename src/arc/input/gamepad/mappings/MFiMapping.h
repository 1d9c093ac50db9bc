#pragma once

#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

/// MFi controllers: the XInput layout with the guide button at 11; the trigger axes translate one way only (input to
/// raw index).
class MFiMapping : public ArcGamepadMapping {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.mappings.MFiMapping";

    void initValues() override;
    int  getID(int rawID) const override;
    int  getRawID(int inputID) const override;
};

}  // namespace arc
