/*
 * Builds the PlayStation 4 stick descriptors. Their direction codes fill 22 to 29, between the
 * d-pad's last index, 20, and the touch-pad click at 30, so a further code cannot simply be
 * appended at 30.
 */
#include "arc/input/gamepad/id/PS4ID.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"

namespace arc {

std::shared_ptr<ArcGamepadAnalogStick>& PS4ID::LEFT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        0, 1, ArcGamepadAnalogStick::Settings{.up = 22, .down = 23, .left = 24, .right = 25});
    return stick;
}

std::shared_ptr<ArcGamepadAnalogStick>& PS4ID::RIGHT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        2, 3, ArcGamepadAnalogStick::Settings{.up = 26, .down = 27, .left = 28, .right = 29});
    return stick;
}

}  // namespace arc
