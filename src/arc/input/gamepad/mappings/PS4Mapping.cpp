/*
 * Translates between the PlayStation 4 controller's raw indices and the shared ArcGamepadInputID
 * values, and installs its sticks and capability flags. The button cases of the two switches
 * mirror each other and must be changed together. IDs without a case go to the inherited stick
 * direction helpers.
 */
#include "arc/input/gamepad/mappings/PS4Mapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/PS4ID.h"

namespace arc {

void PS4Mapping::initValues() {
    leftStick = PS4ID::LEFT_ANALOG_STICK();
    rightStick = PS4ID::RIGHT_ANALOG_STICK();
    supportsMotion = true;
    supportsPointer = true;
}

int PS4Mapping::getID(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        // X means different buttons on the two sides: raw PS4ID::X is the bottom button and
        // becomes ID::A, while ID::X comes from PS4ID::SQUARE. Keep the PS4ID and ID prefixes in
        // mind when editing these cases.
        case PS4ID::X:
            return ID::A;
        case PS4ID::CIRCLE:
            return ID::B;
        case PS4ID::SQUARE:
            return ID::X;
        case PS4ID::TRIANGLE:
            return ID::Y;
        case PS4ID::L1:
            return ID::LEFT_SHOULDER;
        case PS4ID::R1:
            return ID::RIGHT_SHOULDER;
        case PS4ID::SHARE:
            return ID::BACK;
        case PS4ID::OPTIONS:
            return ID::START;
        case PS4ID::LEFT_STICK_CLICK:
            return ID::LEFT_STICK_CLICK;
        case PS4ID::RIGHT_STICK_CLICK:
            return ID::RIGHT_STICK_CLICK;
        case PS4ID::PS:
            return ID::GUIDE;
        case PS4ID::DPAD_UP:
            return ID::DPAD_UP;
        case PS4ID::DPAD_DOWN:
            return ID::DPAD_DOWN;
        case PS4ID::DPAD_LEFT:
            return ID::DPAD_LEFT;
        case PS4ID::DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        // Raw L2 and R2 have no case above, so they reach this branch and are not turned into
        // trigger IDs by this switch.
        default:
            return stickDirectionID(rawID);
    }
}

int PS4Mapping::getRawID(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return PS4ID::X;
        case ID::B:
            return PS4ID::CIRCLE;
        case ID::X:
            return PS4ID::SQUARE;
        case ID::Y:
            return PS4ID::TRIANGLE;
        case ID::LEFT_SHOULDER:
            return PS4ID::L1;
        case ID::RIGHT_SHOULDER:
            return PS4ID::R1;
        case ID::BACK:
            return PS4ID::SHARE;
        case ID::START:
            return PS4ID::OPTIONS;
        case ID::LEFT_STICK_CLICK:
            return PS4ID::LEFT_STICK_CLICK;
        case ID::RIGHT_STICK_CLICK:
            return PS4ID::RIGHT_STICK_CLICK;
        case ID::GUIDE:
            return PS4ID::PS;
        case ID::DPAD_UP:
            return PS4ID::DPAD_UP;
        case ID::DPAD_DOWN:
            return PS4ID::DPAD_DOWN;
        case ID::DPAD_LEFT:
            return PS4ID::DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return PS4ID::DPAD_RIGHT;
        // These two cases have no partner in getID. They let a caller that starts from a trigger
        // input find the raw index to read.
        case ID::LEFT_TRIGGER:
            return PS4ID::L2;
        case ID::RIGHT_TRIGGER:
            return PS4ID::R2;
        default:
            return stickDirectionRawID(inputID, PS4ID::LEFT_ANALOG_STICK().get(), PS4ID::RIGHT_ANALOG_STICK().get());
    }
}

}  // namespace arc
