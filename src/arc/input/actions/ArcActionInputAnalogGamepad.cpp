/*
 * Reads one gamepad control per update and feeds it to `updateValues` as a pair. The gamepad is
 * looked up anew each time, so a binding to the first active one follows whichever gamepad that is
 * at the moment.
 */
#include "arc/input/actions/ArcActionInputAnalogGamepad.h"

#include "arc/ArcG.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogList.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogValueList.h"
#include "arc/input/gamepad/lists/ArcGamepadButtonList.h"

namespace arc {
namespace {

/// -1 for the negative direction, else 1 for the positive one, else 0.
double direction(bool negative, bool positive) {
    return negative ? -1 : positive ? 1 : 0;
}

}  // namespace

void ArcActionInputAnalogGamepad::update() {
    if (deviceID == ArcInputDeviceID::ALL) return;
    std::shared_ptr<ArcGamepad> gamepad;
    if (ArcG::gamepads && deviceID == ArcInputDeviceID::FIRST_ACTIVE) {
        gamepad = ArcG::gamepads->getFirstActiveGamepad();
    } else if (ArcG::gamepads && deviceID >= 0) {
        gamepad = ArcG::gamepads->getByID(deviceID);
    }
    if (!gamepad) {
        // Feeding zeros lets a moving axis stop when the gamepad is gone; returning without them
        // would leave it moving with its last value.
        updateValues(0, 0);
        return;
    }
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::LEFT_TRIGGER:
        case ID::RIGHT_TRIGGER:
        case ID::POINTER_X:
        case ID::POINTER_Y:
            // A single value travels as x, with y fixed at 0. Axis 1 or 2 with trigger 1 or 2
            // therefore never matches here; axis 0 or 3 can.
            updateValues(gamepad->getAxis(inputID), 0);
            break;
        case ID::LEFT_ANALOG_STICK:
            updateValues(gamepad->analog->value->get_LEFT_STICK_X(), gamepad->analog->value->get_LEFT_STICK_Y());
            break;
        case ID::RIGHT_ANALOG_STICK:
            updateValues(gamepad->analog->value->get_RIGHT_STICK_X(), gamepad->analog->value->get_RIGHT_STICK_Y());
            break;
        case ID::DPAD: {
            const auto& held = gamepad->pressed;
            // Up is -1 and down is 1. Opposite directions held together do not cancel: left with
            // right gives -1.
            updateValues(direction(held->get_DPAD_LEFT(), held->get_DPAD_RIGHT()),
                         direction(held->get_DPAD_UP(), held->get_DPAD_DOWN()));
            break;
        }
        default:
            break;
    }
}

}  // namespace arc
