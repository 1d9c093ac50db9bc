#pragma once

#include "arc/input/ArcInput.h"

namespace arc {

/// The press state of one raw control of a gamepad (its `ID` is the raw index) and the control's latest value.
class ArcGamepadButton : public ArcInput {
public:
    static constexpr const char* CLASS_NAME = "arc.input.gamepad.ArcGamepadButton";

    ArcGamepadButton() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int rawID) { ArcInput::construct(rawID); }

public:
    /// The control's value as the last poll read it (-1 to 1 for axes, 0 or 1 for buttons, never flipped); stays 0
    /// for a stick-direction pseudo-button. A reset leaves it.
    double value = 0;
};

}  // namespace arc
