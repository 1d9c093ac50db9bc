/*
 * Translates MFi controller indices to logical inputs and back. The face, shoulder, stick-click,
 * menu and d-pad buttons stand in both switches, which must stay inverse to each other, while the
 * triggers stand only in `getRawID`. Stick directions are left to the base's helpers.
 */
#include "arc/input/gamepad/mappings/MFiMapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/MFiID.h"

namespace arc {

// The sticks come from the same getters that `getRawID` uses, so both lookups agree on the
// direction indices.
void MFiMapping::initValues() {
    leftStick = MFiID::LEFT_ANALOG_STICK();
    rightStick = MFiID::RIGHT_ANALOG_STICK();
}

// The face buttons keep their letters, and only the shoulders change name: LB gives LEFT_SHOULDER,
// which `getRawID` turns back into LB.
int MFiMapping::getID(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case MFiID::A:
            return ID::A;
        case MFiID::B:
            return ID::B;
        case MFiID::X:
            return ID::X;
        case MFiID::Y:
            return ID::Y;
        case MFiID::LB:
            return ID::LEFT_SHOULDER;
        case MFiID::RB:
            return ID::RIGHT_SHOULDER;
        case MFiID::BACK:
            return ID::BACK;
        case MFiID::START:
            return ID::START;
        case MFiID::LEFT_STICK_CLICK:
            return ID::LEFT_STICK_CLICK;
        case MFiID::RIGHT_STICK_CLICK:
            return ID::RIGHT_STICK_CLICK;
        case MFiID::GUIDE:
            return ID::GUIDE;
        case MFiID::DPAD_UP:
            return ID::DPAD_UP;
        case MFiID::DPAD_DOWN:
            return ID::DPAD_DOWN;
        case MFiID::DPAD_LEFT:
            return ID::DPAD_LEFT;
        case MFiID::DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        default:
            // A trigger's raw index also arrives here, and gives NONE unless it equals a direction
            // index of one of the sticks.
            return stickDirectionID(rawID);
    }
}

int MFiMapping::getRawID(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return MFiID::A;
        case ID::B:
            return MFiID::B;
        case ID::X:
            return MFiID::X;
        case ID::Y:
            return MFiID::Y;
        case ID::LEFT_SHOULDER:
            return MFiID::LB;
        case ID::RIGHT_SHOULDER:
            return MFiID::RB;
        case ID::BACK:
            return MFiID::BACK;
        case ID::START:
            return MFiID::START;
        case ID::LEFT_STICK_CLICK:
            return MFiID::LEFT_STICK_CLICK;
        case ID::RIGHT_STICK_CLICK:
            return MFiID::RIGHT_STICK_CLICK;
        case ID::GUIDE:
            return MFiID::GUIDE;
        case ID::DPAD_UP:
            return MFiID::DPAD_UP;
        case ID::DPAD_DOWN:
            return MFiID::DPAD_DOWN;
        case ID::DPAD_LEFT:
            return MFiID::DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return MFiID::DPAD_RIGHT;
        // These two entries let a caller that starts from a logical trigger find its axis index.
        case ID::LEFT_TRIGGER:
            return MFiID::LEFT_TRIGGER;
        case ID::RIGHT_TRIGGER:
            return MFiID::RIGHT_TRIGGER;
        default:
            // Reads the descriptors from `MFiID` and not from the fields, so this lookup works
            // even before `initValues`.
            return stickDirectionRawID(inputID, MFiID::LEFT_ANALOG_STICK().get(), MFiID::RIGHT_ANALOG_STICK().get());
    }
}

}  // namespace arc
