/*
 * Answers whether a gamepad's sticks are in one fixed press state, treating the two axes of each
 * stick as buttons. `construct` binds the list to a state and a gamepad, and the named getters
 * pass a logical stick ID to the check methods. These look the stick up in the gamepad's mapping
 * on each call and test its raw axis indices, so the list keeps no input readings of its own.
 */
#include "arc/input/gamepad/lists/ArcGamepadAnalogStateList.h"

#include "arc/input/ArcInput.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

void ArcGamepadAnalogStateList::construct(int state, ArcGamepad* owner) {
    status = state;
    gamepad = owner;
}

// One matching axis is enough only if the other rests. In a JUST_RELEASED list, x just released
// while y is still held gives false; once y rests too, the stick matches.
bool ArcGamepadAnalogStateList::checkXY(int inputID) const {
    auto stick = gamepad->mapping->getAnalogStick(inputID);
    if (!stick) return false;
    bool xInState = gamepad->checkStatusRaw(stick->x, status);
    bool yInState = gamepad->checkStatusRaw(stick->y, status);
    auto resting = [this](int axis) {
        return gamepad->checkStatusRaw(axis, ArcInput::RELEASED) ||
               gamepad->checkStatusRaw(axis, ArcInput::JUST_RELEASED);
    };
    if (xInState && yInState) return true;
    if (xInState) return resting(stick->y);
    if (yInState) return resting(stick->x);
    return false;
}

bool ArcGamepadAnalogStateList::checkX(int inputID) const {
    auto stick = gamepad->mapping->getAnalogStick(inputID);
    // The null test must come first, so that an input naming no stick gives false before `x` is
    // read.
    return stick && gamepad->checkStatusRaw(stick->x, status);
}

bool ArcGamepadAnalogStateList::checkY(int inputID) const {
    auto stick = gamepad->mapping->getAnalogStick(inputID);
    return stick && gamepad->checkStatusRaw(stick->y, status);
}

bool ArcGamepadAnalogStateList::checkRaw(int rawID, int state) const {
    return gamepad->checkStatusRaw(rawID, state);
}

bool ArcGamepadAnalogStateList::get_LEFT_STICK() const {
    return checkXY(ArcGamepadInputID::LEFT_ANALOG_STICK);
}

bool ArcGamepadAnalogStateList::get_LEFT_STICK_X() const {
    return checkX(ArcGamepadInputID::LEFT_ANALOG_STICK);
}

bool ArcGamepadAnalogStateList::get_LEFT_STICK_Y() const {
    return checkY(ArcGamepadInputID::LEFT_ANALOG_STICK);
}

bool ArcGamepadAnalogStateList::get_RIGHT_STICK() const {
    return checkXY(ArcGamepadInputID::RIGHT_ANALOG_STICK);
}

bool ArcGamepadAnalogStateList::get_RIGHT_STICK_X() const {
    return checkX(ArcGamepadInputID::RIGHT_ANALOG_STICK);
}

bool ArcGamepadAnalogStateList::get_RIGHT_STICK_Y() const {
    return checkY(ArcGamepadInputID::RIGHT_ANALOG_STICK);
}

}  // namespace arc
