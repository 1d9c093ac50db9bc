/*
 * Translates between the OUYA controller's raw indices and the shared ArcGamepadInputID values,
 * with one switch for each direction. The two switches mirror each other case by case, so a button
 * changed in one has to be changed in the other. IDs without a case are passed on to the inherited
 * stick direction helpers.
 */
#include "arc/input/gamepad/mappings/OUYAMapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/OUYAID.h"

namespace arc {

void OUYAMapping::initValues() {
    leftStick = OUYAID::LEFT_ANALOG_STICK();
    rightStick = OUYAID::RIGHT_ANALOG_STICK();
}

int OUYAMapping::getID(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        // The face buttons do not match by name: raw OUYAID::A becomes ID::B, while ID::A comes
        // from OUYAID::O. getRawID crosses them back, so ID::B gives OUYAID::A again.
        case OUYAID::O:
            return ID::A;
        case OUYAID::A:
            return ID::B;
        case OUYAID::U:
            return ID::X;
        case OUYAID::Y:
            return ID::Y;
        case OUYAID::LB:
            return ID::LEFT_SHOULDER;
        case OUYAID::RB:
            return ID::RIGHT_SHOULDER;
        case OUYAID::LEFT_STICK_CLICK:
            return ID::LEFT_STICK_CLICK;
        case OUYAID::RIGHT_STICK_CLICK:
            return ID::RIGHT_STICK_CLICK;
        case OUYAID::HOME:
            return ID::GUIDE;
        case OUYAID::DPAD_UP:
            return ID::DPAD_UP;
        case OUYAID::DPAD_DOWN:
            return ID::DPAD_DOWN;
        case OUYAID::DPAD_LEFT:
            return ID::DPAD_LEFT;
        case OUYAID::DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        case OUYAID::LEFT_TRIGGER:
            return ID::LEFT_TRIGGER;
        case OUYAID::RIGHT_TRIGGER:
            return ID::RIGHT_TRIGGER;
        default:
            return stickDirectionID(rawID);
    }
}

int OUYAMapping::getRawID(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return OUYAID::O;
        case ID::B:
            return OUYAID::A;
        case ID::X:
            return OUYAID::U;
        case ID::Y:
            return OUYAID::Y;
        case ID::LEFT_SHOULDER:
            return OUYAID::LB;
        case ID::RIGHT_SHOULDER:
            return OUYAID::RB;
        case ID::LEFT_STICK_CLICK:
            return OUYAID::LEFT_STICK_CLICK;
        case ID::RIGHT_STICK_CLICK:
            return OUYAID::RIGHT_STICK_CLICK;
        case ID::GUIDE:
            return OUYAID::HOME;
        case ID::DPAD_UP:
            return OUYAID::DPAD_UP;
        case ID::DPAD_DOWN:
            return OUYAID::DPAD_DOWN;
        case ID::DPAD_LEFT:
            return OUYAID::DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return OUYAID::DPAD_RIGHT;
        case ID::LEFT_TRIGGER:
            return OUYAID::LEFT_TRIGGER;
        case ID::RIGHT_TRIGGER:
            return OUYAID::RIGHT_TRIGGER;
        // BACK and START have no case above, so they end here together with the stick directions.
        // The sticks are taken from OUYAID and not from leftStick and rightStick, so these
        // arguments do not depend on initValues having run.
        default:
            return stickDirectionRawID(inputID, OUYAID::LEFT_ANALOG_STICK().get(), OUYAID::RIGHT_ANALOG_STICK().get());
    }
}

}  // namespace arc
