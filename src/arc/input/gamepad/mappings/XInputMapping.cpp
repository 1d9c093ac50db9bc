/*
 * Translates between XInput raw indices and the shared ArcGamepadInputID values. Names agree on
 * both sides apart from the bumpers, where LB and RB become the shoulders, so the switches are
 * close to one-to-one. They remain explicit because the raw numbers and the shared IDs are
 * separate sets of constants. IDs without a case go to the inherited stick direction helpers.
 */
#include "arc/input/gamepad/mappings/XInputMapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/XInputID.h"

namespace arc {

// Only the sticks are set up here; no motion or pointer flag is touched, so those keep the values
// they had before the call.
void XInputMapping::initValues() {
    leftStick = XInputID::LEFT_ANALOG_STICK();
    rightStick = XInputID::RIGHT_ANALOG_STICK();
}

int XInputMapping::getID(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case XInputID::A:
            return ID::A;
        case XInputID::B:
            return ID::B;
        case XInputID::X:
            return ID::X;
        case XInputID::Y:
            return ID::Y;
        case XInputID::LB:
            return ID::LEFT_SHOULDER;
        case XInputID::RB:
            return ID::RIGHT_SHOULDER;
        case XInputID::BACK:
            return ID::BACK;
        case XInputID::START:
            return ID::START;
        case XInputID::LEFT_STICK_CLICK:
            return ID::LEFT_STICK_CLICK;
        case XInputID::RIGHT_STICK_CLICK:
            return ID::RIGHT_STICK_CLICK;
        case XInputID::DPAD_UP:
            return ID::DPAD_UP;
        case XInputID::DPAD_DOWN:
            return ID::DPAD_DOWN;
        case XInputID::DPAD_LEFT:
            return ID::DPAD_LEFT;
        case XInputID::DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        // The triggers are translated in both directions, unlike in PS4Mapping, where only
        // getRawID knows them.
        case XInputID::LEFT_TRIGGER:
            return ID::LEFT_TRIGGER;
        case XInputID::RIGHT_TRIGGER:
            return ID::RIGHT_TRIGGER;
        default:
            return stickDirectionID(rawID);
    }
}

int XInputMapping::getRawID(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return XInputID::A;
        case ID::B:
            return XInputID::B;
        case ID::X:
            return XInputID::X;
        case ID::Y:
            return XInputID::Y;
        case ID::LEFT_SHOULDER:
            return XInputID::LB;
        case ID::RIGHT_SHOULDER:
            return XInputID::RB;
        case ID::BACK:
            return XInputID::BACK;
        case ID::START:
            return XInputID::START;
        case ID::LEFT_STICK_CLICK:
            return XInputID::LEFT_STICK_CLICK;
        case ID::RIGHT_STICK_CLICK:
            return XInputID::RIGHT_STICK_CLICK;
        // GUIDE is translated from input to raw index only, since getID has no case for it. Keep
        // this in mind when comparing the two switches.
        case ID::GUIDE:
            return XInputID::GUIDE;
        case ID::DPAD_UP:
            return XInputID::DPAD_UP;
        case ID::DPAD_DOWN:
            return XInputID::DPAD_DOWN;
        case ID::DPAD_LEFT:
            return XInputID::DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return XInputID::DPAD_RIGHT;
        case ID::LEFT_TRIGGER:
            return XInputID::LEFT_TRIGGER;
        case ID::RIGHT_TRIGGER:
            return XInputID::RIGHT_TRIGGER;
        // Reached by stick directions and by inputs without a case, such as EXTRA_0. The stick
        // definitions come straight from XInputID, the same source initValues uses for leftStick
        // and rightStick.
        default:
            return stickDirectionRawID(inputID, XInputID::LEFT_ANALOG_STICK().get(),
                                       XInputID::RIGHT_ANALOG_STICK().get());
    }
}

}  // namespace arc
