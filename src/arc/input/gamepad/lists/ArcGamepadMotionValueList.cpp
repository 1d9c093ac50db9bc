/*
 * Reads tilt values through the gamepad, but only while its mapping declares motion support.
 */
#include "arc/input/gamepad/lists/ArcGamepadMotionValueList.h"

#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

namespace arc {

// The flag is read again on each call, so a changed mapping takes effect at once.
double ArcGamepadMotionValueList::getAxis(int inputID) const {
    return get_isSupported() ? gamepad->getAxis(inputID) : 0;
}

bool ArcGamepadMotionValueList::get_isSupported() const {
    return gamepad->mapping->supportsMotion;
}

double ArcGamepadMotionValueList::get_TILT_PITCH() const {
    return getAxis(ArcGamepadInputID::TILT_PITCH);
}

double ArcGamepadMotionValueList::get_TILT_ROLL() const {
    return getAxis(ArcGamepadInputID::TILT_ROLL);
}

}  // namespace arc
