#pragma once

#include <memory>

namespace arc {

class ArcGamepadAnalogStick;

/// The raw control indices of a Wii Remote seen through a Mayflash adapter, by attachment. A lone remote's d-pad
/// arrives as axes 0 and 1.
class MayflashWiiRemoteID {
public:
    MayflashWiiRemoteID() = delete;

    static constexpr int REMOTE_ONE = 8;
    static constexpr int REMOTE_TWO = 9;
    static constexpr int REMOTE_A = 10;
    static constexpr int REMOTE_B = 11;
    static constexpr int REMOTE_MINUS = 12;
    static constexpr int REMOTE_PLUS = 13;
    static constexpr int REMOTE_HOME = 19;
    static constexpr int REMOTE_DPAD_UP = 22;
    static constexpr int REMOTE_DPAD_DOWN = 23;
    static constexpr int REMOTE_DPAD_LEFT = 24;
    static constexpr int REMOTE_DPAD_RIGHT = 25;
    static constexpr int NUNCHUK_POINTER_X = 2;
    static constexpr int NUNCHUK_POINTER_Y = 3;
    static constexpr int NUNCHUK_DPAD_UP = 4;
    static constexpr int NUNCHUK_DPAD_DOWN = 5;
    static constexpr int NUNCHUK_DPAD_LEFT = 6;
    static constexpr int NUNCHUK_DPAD_RIGHT = 7;
    static constexpr int NUNCHUK_ONE = 8;
    static constexpr int NUNCHUK_TWO = 9;
    static constexpr int NUNCHUK_A = 10;
    static constexpr int NUNCHUK_B = 11;
    static constexpr int NUNCHUK_MINUS = 12;
    static constexpr int NUNCHUK_PLUS = 13;
    static constexpr int NUNCHUK_Z = 14;
    static constexpr int NUNCHUK_C = 15;
    static constexpr int NUNCHUK_HOME = 19;
    static constexpr int CLASSIC_DPAD_UP = 4;
    static constexpr int CLASSIC_DPAD_DOWN = 5;
    static constexpr int CLASSIC_DPAD_LEFT = 6;
    static constexpr int CLASSIC_DPAD_RIGHT = 7;
    static constexpr int CLASSIC_Y = 8;
    static constexpr int CLASSIC_X = 9;
    static constexpr int CLASSIC_B = 10;
    static constexpr int CLASSIC_A = 11;
    static constexpr int CLASSIC_L = 12;
    static constexpr int CLASSIC_R = 13;
    static constexpr int CLASSIC_ZL = 14;
    static constexpr int CLASSIC_ZR = 15;
    static constexpr int CLASSIC_SELECT = 16;
    static constexpr int CLASSIC_START = 17;
    static constexpr int CLASSIC_HOME = 19;
    static constexpr int CLASSIC_ONE = -1;
    static constexpr int CLASSIC_TWO = -1;
    static constexpr int LEFT_TRIGGER_FAKE = 4;
    static constexpr int RIGHT_TRIGGER_FAKE = 5;

    // The descriptors are made on first use and shared by every mapping of the model; a caller may replace one.
    static std::shared_ptr<ArcGamepadAnalogStick>& REMOTE_DPAD();
    static std::shared_ptr<ArcGamepadAnalogStick>& LEFT_ANALOG_STICK();
    /// Its directions have pseudo-buttons of their own (30 to 33), so they are never taken for the left stick's.
    static std::shared_ptr<ArcGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace arc
