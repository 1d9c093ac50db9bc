#pragma once

#include <memory>

namespace arc {

class ArcGamepadAnalogStick;

/// The raw control indices of Logitech gamepads: numbered buttons from 0, where 0 to 3 are also the stick axes.
class LogitechID {
public:
    LogitechID() = delete;

    static constexpr int ONE = 0;
    static constexpr int TWO = 1;
    static constexpr int THREE = 2;
    static constexpr int FOUR = 3;
    static constexpr int FIVE = 4;
    static constexpr int SIX = 5;
    static constexpr int SEVEN = 6;
    static constexpr int EIGHT = 7;
    static constexpr int NINE = 8;
    static constexpr int TEN = 9;
    static constexpr int LEFT_STICK_CLICK = 10;
    static constexpr int RIGHT_STICK_CLICK = 11;
    static constexpr int DPAD_UP = 16;
    static constexpr int DPAD_DOWN = 17;
    static constexpr int DPAD_LEFT = 18;
    static constexpr int DPAD_RIGHT = 19;
    static constexpr int LOGITECH = -5;

    // The descriptors are made on first use and shared by every mapping of the model; a caller may replace one.
    static std::shared_ptr<ArcGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static std::shared_ptr<ArcGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace arc
