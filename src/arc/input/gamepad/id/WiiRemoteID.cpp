/*
 * Builds the Wii Remote's stick descriptors, including one that treats a lone remote's d-pad as a
 * stick.
 */
#include "arc/input/gamepad/id/WiiRemoteID.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"

namespace arc {

// The direction codes equal REMOTE_DPAD_UP to REMOTE_DPAD_RIGHT, so a mapping that names those
// constants matches what this descriptor is set up with; change both together.
std::shared_ptr<ArcGamepadAnalogStick>& WiiRemoteID::REMOTE_DPAD() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        0, 1,
        ArcGamepadAnalogStick::Settings{.up = 22,
                                        .down = 23,
                                        .left = 24,
                                        .right = 25,
                                        .threshold = 0.5,
                                        .mode = ArcAnalogToDigitalMode::ONLY_DIGITAL});
    return stick;
}

// Shares axes 0 and 1 with the d-pad descriptor but starts at 28, because 22 to 25 are the d-pad's
// directions and 26 and 27 are REMOTE_DPAD_X and REMOTE_DPAD_Y.
std::shared_ptr<ArcGamepadAnalogStick>& WiiRemoteID::LEFT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        0, 1, ArcGamepadAnalogStick::Settings{.up = 28, .down = 29, .left = 30, .right = 31});
    return stick;
}

std::shared_ptr<ArcGamepadAnalogStick>& WiiRemoteID::RIGHT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        2, 3, ArcGamepadAnalogStick::Settings{.up = 32, .down = 33, .left = 34, .right = 35});
    return stick;
}

}  // namespace arc
