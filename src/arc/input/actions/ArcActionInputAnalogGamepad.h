#pragma once

#include "arc/input/actions/ArcActionInputAnalog.h"

namespace arc {

/// A gamepad's stick (LEFT_ANALOG_STICK, RIGHT_ANALOG_STICK), trigger (LEFT_TRIGGER, RIGHT_TRIGGER), pointer axis
/// (POINTER_X, POINTER_Y) or d-pad (DPAD, -1 to 1 per axis), after the gamepad's dead zone. Bound to all gamepads
/// (-1), or to an input it does not read, it never updates.
class ArcActionInputAnalogGamepad : public ArcActionInputAnalog {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInputAnalogGamepad";

    ArcActionInputAnalogGamepad() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(int gamepadInputID, int triggerState, int whichAxes = 3,
                   int gamepadID = ArcInputDeviceID::FIRST_ACTIVE) {
        ArcActionInputAnalog::construct(ArcInputDevice::GAMEPAD, gamepadInputID, triggerState, whichAxes, gamepadID);
    }

public:
    void update() override;
};

}  // namespace arc
