/*
 * Builds the OUYA stick descriptors, whose direction codes 23 to 30 lie past the trigger axes 17
 * and 18.
 */
#include "arc/input/gamepad/id/OUYAID.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"

namespace arc {

std::shared_ptr<ArcGamepadAnalogStick>& OUYAID::LEFT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        0, 1, ArcGamepadAnalogStick::Settings{.up = 23, .down = 24, .left = 25, .right = 26});
    return stick;
}

// The axes are 11 and 14, not 2 and 3, which this layout uses for HOME and U.
std::shared_ptr<ArcGamepadAnalogStick>& OUYAID::RIGHT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        11, 14, ArcGamepadAnalogStick::Settings{.up = 27, .down = 28, .left = 29, .right = 30});
    return stick;
}

}  // namespace arc
