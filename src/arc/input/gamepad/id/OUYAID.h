#pragma once

#include <memory>

namespace arc {

class ArcGamepadAnalogStick;

/// The raw control indices of the OUYA controller: face buttons O, U, Y, A; triggers both as buttons (8, 9) and as axes
/// (17, 18); 11 and 14 are buttons and the right stick's axes at once.
class OUYAID {
public:
    OUYAID() = delete;

    static constexpr int O = 0;
    static constexpr int U = 3;
    static constexpr int Y = 4;
    static constexpr int A = 1;
    static constexpr int LB = 6;
    static constexpr int RB = 7;
    static constexpr int LEFT_STICK_CLICK = 10;
    static constexpr int RIGHT_STICK_CLICK = 11;
    static constexpr int HOME = 2;
    static constexpr int LEFT_TRIGGER = 8;
    static constexpr int RIGHT_TRIGGER = 9;
    static constexpr int DPAD_LEFT = 13;
    static constexpr int DPAD_RIGHT = 14;
    static constexpr int DPAD_DOWN = 15;
    static constexpr int DPAD_UP = 16;
    static constexpr int LEFT_TRIGGER_ANALOG = 17;
    static constexpr int RIGHT_TRIGGER_ANALOG = 18;

    // The descriptors are made on first use and shared by every mapping of the model; a caller may replace one.
    static std::shared_ptr<ArcGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static std::shared_ptr<ArcGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace arc
