#pragma once

#include <memory>

namespace arc {

class ArcGamepadAnalogStick;

/// The raw control indices of the PlayStation 4 controller: the XInput layout with the PS button at 11 and the
/// touch-pad click past the stick directions.
class PS4ID {
public:
    PS4ID() = delete;

    static constexpr int X = 6;
    static constexpr int CIRCLE = 7;
    static constexpr int SQUARE = 8;
    static constexpr int TRIANGLE = 9;
    static constexpr int PS = 11;
    static constexpr int OPTIONS = 12;
    static constexpr int LEFT_STICK_CLICK = 13;
    static constexpr int RIGHT_STICK_CLICK = 14;
    static constexpr int L1 = 15;
    static constexpr int R1 = 16;
    static constexpr int SHARE = 10;
    static constexpr int TOUCHPAD_CLICK = 30;
    static constexpr int L2 = 4;
    static constexpr int R2 = 5;
    static constexpr int DPAD_UP = 17;
    static constexpr int DPAD_DOWN = 18;
    static constexpr int DPAD_LEFT = 19;
    static constexpr int DPAD_RIGHT = 20;

    // The descriptors are made on first use and shared by every mapping of the model; a caller may replace one.
    static std::shared_ptr<ArcGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static std::shared_ptr<ArcGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace arc
