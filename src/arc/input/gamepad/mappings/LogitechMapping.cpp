/*
 * Translates between Logitech's numbered buttons and logical inputs. The two switches are exact
 * inverses, so an entry changed in one must be changed in the other. Whatever they do not list
 * goes to the base's stick-direction helpers. Raw-to-logical lookup relies on the sticks that
 * `initValues` stores, while the opposite lookup takes them from `LogitechID` directly.
 */
#include "arc/input/gamepad/mappings/LogitechMapping.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/LogitechID.h"

namespace arc {

void LogitechMapping::initValues() {
    leftStick = LogitechID::LEFT_ANALOG_STICK();
    rightStick = LogitechID::RIGHT_ANALOG_STICK();
}

// The numbers do not follow the order of the letters: ONE is X, TWO is A, THREE is B and FOUR is
// Y. So TWO gives A, and `getRawID` turns A back into TWO.
int LogitechMapping::getID(int rawID) const {
    using ID = ArcGamepadInputID;
    switch (rawID) {
        case LogitechID::TWO:
            return ID::A;
        case LogitechID::THREE:
            return ID::B;
        case LogitechID::ONE:
            return ID::X;
        case LogitechID::FOUR:
            return ID::Y;
        case LogitechID::FIVE:
            return ID::LEFT_SHOULDER;
        case LogitechID::SIX:
            return ID::RIGHT_SHOULDER;
        case LogitechID::NINE:
            return ID::BACK;
        case LogitechID::TEN:
            return ID::START;
        case LogitechID::LEFT_STICK_CLICK:
            return ID::LEFT_STICK_CLICK;
        case LogitechID::RIGHT_STICK_CLICK:
            return ID::RIGHT_STICK_CLICK;
        case LogitechID::LOGITECH:
            return ID::GUIDE;
        case LogitechID::DPAD_UP:
            return ID::DPAD_UP;
        case LogitechID::DPAD_DOWN:
            return ID::DPAD_DOWN;
        case LogitechID::DPAD_LEFT:
            return ID::DPAD_LEFT;
        case LogitechID::DPAD_RIGHT:
            return ID::DPAD_RIGHT;
        // The triggers are numbered buttons here, like the shoulders FIVE and SIX, so they
        // translate in both directions.
        case LogitechID::SEVEN:
            return ID::LEFT_TRIGGER;
        case LogitechID::EIGHT:
            return ID::RIGHT_TRIGGER;
        default:
            // Until `initValues` has run both sticks are null, and this gives NONE for every
            // index.
            return stickDirectionID(rawID);
    }
}

int LogitechMapping::getRawID(int inputID) const {
    using ID = ArcGamepadInputID;
    switch (inputID) {
        case ID::A:
            return LogitechID::TWO;
        case ID::B:
            return LogitechID::THREE;
        case ID::X:
            return LogitechID::ONE;
        case ID::Y:
            return LogitechID::FOUR;
        case ID::LEFT_SHOULDER:
            return LogitechID::FIVE;
        case ID::RIGHT_SHOULDER:
            return LogitechID::SIX;
        case ID::BACK:
            return LogitechID::NINE;
        case ID::START:
            return LogitechID::TEN;
        case ID::LEFT_STICK_CLICK:
            return LogitechID::LEFT_STICK_CLICK;
        case ID::RIGHT_STICK_CLICK:
            return LogitechID::RIGHT_STICK_CLICK;
        case ID::GUIDE:
            return LogitechID::LOGITECH;
        case ID::DPAD_UP:
            return LogitechID::DPAD_UP;
        case ID::DPAD_DOWN:
            return LogitechID::DPAD_DOWN;
        case ID::DPAD_LEFT:
            return LogitechID::DPAD_LEFT;
        case ID::DPAD_RIGHT:
            return LogitechID::DPAD_RIGHT;
        case ID::LEFT_TRIGGER:
            return LogitechID::SEVEN;
        case ID::RIGHT_TRIGGER:
            return LogitechID::EIGHT;
        default:
            // An input that is no stick direction either ends as -1. The plain pointers are used
            // only during this call, and the result is a number, so no ownership passes on.
            return stickDirectionRawID(inputID, LogitechID::LEFT_ANALOG_STICK().get(),
                                       LogitechID::RIGHT_ANALOG_STICK().get());
    }
}

}  // namespace arc
