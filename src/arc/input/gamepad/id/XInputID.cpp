/*
 * Builds the XInput stick descriptors on axes 0 to 3. The direction codes run from 21 to 28, one
 * lower than the PlayStation 4 ones, so a code from one model names a different direction in the
 * other.
 */
#include "arc/input/gamepad/id/XInputID.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"

namespace arc {

std::shared_ptr<ArcGamepadAnalogStick>& XInputID::LEFT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        0, 1, ArcGamepadAnalogStick::Settings{.up = 21, .down = 22, .left = 23, .right = 24});
    return stick;
}

std::shared_ptr<ArcGamepadAnalogStick>& XInputID::RIGHT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        2, 3, ArcGamepadAnalogStick::Settings{.up = 25, .down = 26, .left = 27, .right = 28});
    return stick;
}

}  // namespace arc
