/*
 * Reduces a gamepad control to down or up in each update and plays that into an `input` of its
 * own, whose state `check` compares with the trigger. `update` has to come first in a frame, or
 * `check` answers from the previous state.
 */
#include "arc/input/actions/ArcActionInputDigitalGamepad.h"

#include "arc/ArcG.h"
#include "arc/input/ArcInput.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/gamepad/lists/ArcGamepadButtonList.h"

namespace arc {

void ArcActionInputDigitalGamepad::construct(int gamepadInputID, int triggerState, int gamepadID) {
    ArcActionInputDigital::construct(ArcInputDevice::GAMEPAD, gamepadInputID, triggerState, gamepadID);
    input = lang::make<ArcInput>(gamepadInputID);
}

void ArcActionInputDigitalGamepad::update() {
    const auto& gamepads = ArcG::gamepads;
    if (deviceID == ArcInputDeviceID::ALL) {
        // One gamepad with the control down is enough; without a gamepad manager the control
        // counts as up.
        pressIf(gamepads && (gamepads->anyHasState(inputID, ArcInput::PRESSED) ||
                             gamepads->anyHasState(inputID, ArcInput::JUST_PRESSED)));
        return;
    }
    std::shared_ptr<ArcGamepad> gamepad;
    if (gamepads && deviceID == ArcInputDeviceID::FIRST_ACTIVE) {
        gamepad = gamepads->getFirstActiveGamepad();
    } else if (gamepads && deviceID >= 0) {
        gamepad = gamepads->getByID(deviceID);
    }
    if (!gamepad) {
        // A fixed gamepad that went away keeps its last state; "the first active one" is simply up.
        if (deviceID == ArcInputDeviceID::FIRST_ACTIVE) input->release();
        return;
    }
    // For any button with trigger 0, the released list decides: when its `get_ANY` is true the
    // input is released, and trigger 0 matches. The other triggers take the usual path below.
    if (inputID == ArcGamepadInputID::ANY && trigger == ArcInput::RELEASED) {
        pressIf(!gamepad->released->get_ANY());
        return;
    }
    pressIf(gamepad->checkStatus(inputID, ArcInput::PRESSED) || gamepad->checkStatus(inputID, ArcInput::JUST_PRESSED));
}

// Each path through `update` presses or releases at most once, so the state takes no more than one
// step per update.
void ArcActionInputDigitalGamepad::pressIf(bool down) {
    if (down) {
        input->press();
    } else {
        input->release();
    }
}

// The action goes unused because an on/off input has no values to offer it.
bool ArcActionInputDigitalGamepad::check(ArcAction& /*action*/) {
    return compareState(trigger, input->current);
}

// Lists the binding, not the current state held in `input`.
std::string ArcActionInputDigitalGamepad::toString() const {
    return "ArcActionInputDigitalGamepad{inputID:" + std::to_string(inputID) + ",trigger:" + std::to_string(trigger) +
           ",deviceID:" + std::to_string(deviceID) + ",device:" + arc::toString(device) +
           ",type:" + arc::toString(type) + "}";
}

}  // namespace arc
