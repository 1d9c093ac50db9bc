/*
 * Builds the stick descriptors for a Wii Remote behind a Mayflash adapter, including one that
 * treats a lone remote's d-pad as a stick.
 */
#include "arc/input/gamepad/id/MayflashWiiRemoteID.h"

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"

namespace arc {

// Reads the same axes 0 and 1 as the left stick but reports 22 to 25, the REMOTE_DPAD codes, so
// the two stay distinguishable. The direction codes here and those constants must change together.
std::shared_ptr<ArcGamepadAnalogStick>& MayflashWiiRemoteID::REMOTE_DPAD() {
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

// Starts at 26, directly after the d-pad's last code, 25.
std::shared_ptr<ArcGamepadAnalogStick>& MayflashWiiRemoteID::LEFT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        0, 1, ArcGamepadAnalogStick::Settings{.up = 26, .down = 27, .left = 28, .right = 29});
    return stick;
}

std::shared_ptr<ArcGamepadAnalogStick>& MayflashWiiRemoteID::RIGHT_ANALOG_STICK() {
    static std::shared_ptr<ArcGamepadAnalogStick> stick = lang::make<ArcGamepadAnalogStick>(
        2, 3, ArcGamepadAnalogStick::Settings{.up = 30, .down = 31, .left = 32, .right = 33});
    return stick;
}

}  // namespace arc
