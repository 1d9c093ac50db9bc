/*
 * Translates between the PS Vita's raw indices and the shared ArcGamepadInputID values, and tells
 * which stick axes need their sign reversed. The two switches hold the same twelve buttons in
 * opposite directions, so an edit to one needs its twin in the other.
 */
#include "arc/input/gamepad/mappings/PSVitaMapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/PSVitaID.h"

namespace arc {

void PSVitaMapping::initValues() {
    leftStick = PSVitaID::LEFT_ANALOG_STICK();
    rightStick = PSVitaID::RIGHT_ANALOG_STICK();
}

int PSVitaMapping::getID(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case PSVitaID::X:
            return ID::A;
        case PSVitaID::CIRCLE:
            return ID::B;
        case PSVitaID::SQUARE:
            return ID::X;
        case PSVitaID::TRIANGLE:
            return ID::Y;
        // L and R count as shoulders, not triggers, so game code that listens for LEFT_TRIGGER
        // gets nothing from this switch.
        case PSVitaID::L:
            return ID::LEFT_SHOULDER;
        case PSVitaID::R:
            return ID::RIGHT_SHOULDER;
        case PSVitaID::SELECT:
            return ID::BACK;
        case PSVitaID::START:
            return ID::START;
        case PSVitaID::DPAD_UP:
            return ID::DPAD_UP;
        case PSVitaID::DPAD_DOWN:
            return ID::DPAD_DOWN;
        case PSVitaID::DPAD_LEFT:
            return ID::DPAD_LEFT;
        case PSVitaID::DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        default:
            return stickDirectionID(rawID);
    }
}

int PSVitaMapping::getRawID(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return PSVitaID::X;
        case ID::B:
            return PSVitaID::CIRCLE;
        case ID::X:
            return PSVitaID::SQUARE;
        case ID::Y:
            return PSVitaID::TRIANGLE;
        case ID::LEFT_SHOULDER:
            return PSVitaID::L;
        case ID::RIGHT_SHOULDER:
            return PSVitaID::R;
        case ID::BACK:
            return PSVitaID::SELECT;
        case ID::START:
            return PSVitaID::START;
        case ID::DPAD_UP:
            return PSVitaID::DPAD_UP;
        case ID::DPAD_DOWN:
            return PSVitaID::DPAD_DOWN;
        case ID::DPAD_LEFT:
            return PSVitaID::DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return PSVitaID::DPAD_RIGHT;
        // Inputs the Vita lacks, such as GUIDE or LEFT_TRIGGER, also arrive here, since they have
        // no case above.
        default:
            return stickDirectionRawID(inputID, PSVitaID::LEFT_ANALOG_STICK().get(),
                                       PSVitaID::RIGHT_ANALOG_STICK().get());
    }
}

// Compares the axis with the y index held by each stick definition, so the answer follows if those
// definitions are renumbered. Axis 1 or 3 gives true, and axis 0, a horizontal one, gives false.
bool PSVitaMapping::isAxisFlipped(int axisID) const {
    return axisID == PSVitaID::LEFT_ANALOG_STICK()->y || axisID == PSVitaID::RIGHT_ANALOG_STICK()->y;
}

}  // namespace arc
