/*
 * Reads the current numbers of a gamepad's sticks, triggers and pointer. Trigger and pointer
 * getters go to the gamepad by logical input, while stick getters first have the mapping turn the
 * input into a stick descriptor. Nothing is cached here, so each result follows the gamepad and
 * its mapping at the time of the call.
 */
#include "arc/input/gamepad/lists/ArcGamepadAnalogValueList.h"

#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

double ArcGamepadAnalogValueList::getAxis(int inputID) const {
    return gamepad->getAxis(inputID);
}

double ArcGamepadAnalogValueList::getXAxis(int inputID) const {
    // The mapping returns a shared pointer by value, and that temporary keeps the descriptor alive
    // until the call ends. An input that names no stick is passed on as null.
    return gamepad->getAnalogXAxisValue(gamepad->mapping->getAnalogStick(inputID).get());
}

double ArcGamepadAnalogValueList::getYAxis(int inputID) const {
    return gamepad->getYAxisRaw(gamepad->mapping->getAnalogStick(inputID).get());
}

double ArcGamepadAnalogValueList::get_LEFT_STICK_X() const {
    return getXAxis(ArcGamepadInputID::LEFT_ANALOG_STICK);
}

double ArcGamepadAnalogValueList::get_LEFT_STICK_Y() const {
    return getYAxis(ArcGamepadInputID::LEFT_ANALOG_STICK);
}

double ArcGamepadAnalogValueList::get_RIGHT_STICK_X() const {
    return getXAxis(ArcGamepadInputID::RIGHT_ANALOG_STICK);
}

double ArcGamepadAnalogValueList::get_RIGHT_STICK_Y() const {
    return getYAxis(ArcGamepadInputID::RIGHT_ANALOG_STICK);
}

double ArcGamepadAnalogValueList::get_LEFT_TRIGGER() const {
    return getAxis(ArcGamepadInputID::LEFT_TRIGGER);
}

double ArcGamepadAnalogValueList::get_RIGHT_TRIGGER() const {
    return getAxis(ArcGamepadInputID::RIGHT_TRIGGER);
}

double ArcGamepadAnalogValueList::get_POINTER_X() const {
    return getAxis(ArcGamepadInputID::POINTER_X);
}

double ArcGamepadAnalogValueList::get_POINTER_Y() const {
    return getAxis(ArcGamepadInputID::POINTER_Y);
}

}  // namespace arc
