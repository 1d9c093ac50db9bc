/*
 * Reads the pointer position through the gamepad, behind a check of the mapping's pointer flag.
 */
#include "arc/input/gamepad/lists/ArcGamepadPointerValueList.h"

#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

// An unsupported pointer and a pointer resting at 0 look alike here; `get_isSupported` tells them
// apart.
double ArcGamepadPointerValueList::getAxis(int inputID) const {
    return get_isSupported() ? gamepad->getAxis(inputID) : 0;
}

bool ArcGamepadPointerValueList::get_isSupported() const {
    return gamepad->mapping->supportsPointer;
}

double ArcGamepadPointerValueList::get_X() const {
    return getAxis(ArcGamepadInputID::POINTER_X);
}

double ArcGamepadPointerValueList::get_Y() const {
    return getAxis(ArcGamepadInputID::POINTER_Y);
}

}  // namespace arc
