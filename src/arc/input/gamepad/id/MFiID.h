#pragma once

#include <memory>

namespace arc {

class ArcGamepadAnalogStick;

/// The raw control indices of MFi controllers: the XInput layout with the guide button at 11.
class MFiID {
public:
    MFiID() = delete;

    static constexpr int A = 6;
    static constexpr int B = 7;
    static constexpr int X = 8;
    static constexpr int Y = 9;
    static constexpr int LB = 15;
    static constexpr int RB = 16;
    static constexpr int BACK = 10;
    static constexpr int START = 12;
    static constexpr int LEFT_STICK_CLICK = 13;
    static constexpr int RIGHT_STICK_CLICK = 14;
    static constexpr int GUIDE = 11;
    static constexpr int DPAD_UP = 17;
    static constexpr int DPAD_DOWN = 18;
    static constexpr int DPAD_LEFT = 19;
    static constexpr int DPAD_RIGHT = 20;
    static constexpr int LEFT_TRIGGER = 4;
    static constexpr int RIGHT_TRIGGER = 5;

    // The descriptors are made on first use and shared by every mapping of the model; a caller may replace one.
    static std::shared_ptr<ArcGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static std::shared_ptr<ArcGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace arc
