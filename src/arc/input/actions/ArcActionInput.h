#pragma once

#include "arc/input/actions/ArcInputDevice.h"
#include "arc/input/actions/ArcInputDeviceID.h"
#include "arc/input/actions/ArcInputType.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Object.h"

namespace arc {

class ArcAction;

/// One source an action consults: a key, a mouse button, a wheel direction, a gamepad control, mouse motion. Its
/// action calls `update` and then `check` once per frame, from the last added input to the first.
///
/// Triggers and compared states are press states: 2 just pressed, 1 pressed, 0 released, -1 just released.
class ArcActionInput : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.input.actions.ArcActionInput";

    ArcActionInput() = default;

protected:
    friend struct lang::MakeAccess;
    void construct(ArcInputType inputType, ArcInputDevice inputDevice, int input, int triggerState,
                   int deviceNumber = ArcInputDeviceID::FIRST_ACTIVE);

public:
    ArcInputType   type = ArcInputType::DIGITAL;
    ArcInputDevice device = ArcInputDevice::UNKNOWN;
    /// The device number or an ArcInputDeviceID constant.
    int deviceID = ArcInputDeviceID::FIRST_ACTIVE;
    /// Set by `destroy`; the owning action drops the input at its next evaluation.
    bool destroyed = false;
    /// Which control: key code, mouse button (-1, -2, -3), logical gamepad input; 0 where the kind has none.
    int inputID = 0;
    /// The press state that triggers the input.
    int trigger = 0;

    /// Reads the device for this frame; the base reads nothing.
    virtual void update() {}
    /// Only marks the input; whoever still holds it may go on using it.
    void onDestroy() override { destroyed = true; }
    /// Whether the input is in its trigger state; the base never is.
    virtual bool check(ArcAction& action);

    /// The match rule: 1 matches 1 or 2, 0 matches 0 or -1, 2 matches 2, -1 matches -1, anything else nothing.
    static bool compareState(int desired, int actual);
};

}  // namespace arc
