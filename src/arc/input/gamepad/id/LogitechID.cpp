/*
 * Builds the Logitech stick descriptors, each from an axis pair and four direction codes. The
 * codes run from 24 to 31, past the d-pad's 16 to 19, so a stick direction never shares a number
 * with a button.
 */
#include "arc/input/gamepad/id/LogitechID.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"

namespace arc {

std::shared_ptr<ArcGamepadAnalogStick>& LogitechID::LEFT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        0, 1, ArcGamepadAnalogStick::Settings{.up = 24, .down = 25, .left = 26, .right = 27});
    return stick;
}

std::shared_ptr<ArcGamepadAnalogStick>& LogitechID::RIGHT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        2, 3, ArcGamepadAnalogStick::Settings{.up = 28, .down = 29, .left = 30, .right = 31});
    return stick;
}

}  // namespace arc
