/*
 * Names the raw indices of a Wii Remote in three groups, chosen by prefix: alone, with a Nunchuk
 * or with a Classic Controller. The groups overlap, so an index has a meaning only together with
 * the attachment: 11 is A on the lone remote, C with the Nunchuk and Y on the Classic Controller.
 * Numbers from 22 upward serve the d-pad and stick directions, above the highest button index, 21.
 */
#pragma once

#include <memory>

namespace arc {

class ArcGamepadAnalogStick;

/// The raw control indices of a Wii Remote, by attachment (the same index means different controls under different
/// attachments). A lone remote's d-pad arrives as axes 0 and 1.
class WiiRemoteID {
public:
    WiiRemoteID() = delete;

    static constexpr int REMOTE_ONE = 9;
    static constexpr int REMOTE_TWO = 10;
    static constexpr int REMOTE_A = 11;
    static constexpr int REMOTE_B = 12;
    static constexpr int REMOTE_PLUS = 13;
    static constexpr int REMOTE_MINUS = 14;
    static constexpr int REMOTE_HOME = 15;
    // Pitch is 2 and roll is 3 here, while the Nunchuk group has them the other way round, so the
    // tilt constants of one group cannot stand in for the other's.
    static constexpr int REMOTE_TILT_PITCH = 2;
    static constexpr int REMOTE_TILT_ROLL = 3;
    static constexpr int REMOTE_NULL_AXIS = 4;
    static constexpr int REMOTE_DPAD_UP = 22;
    static constexpr int REMOTE_DPAD_DOWN = 23;
    static constexpr int REMOTE_DPAD_LEFT = 24;
    static constexpr int REMOTE_DPAD_RIGHT = 25;
    // These two follow the four d-pad directions, which is why the left stick's direction codes
    // begin at 28.
    static constexpr int REMOTE_DPAD_X = 26;
    static constexpr int REMOTE_DPAD_Y = 27;
    static constexpr int NUNCHUK_DPAD_UP = 5;
    static constexpr int NUNCHUK_DPAD_DOWN = 6;
    static constexpr int NUNCHUK_DPAD_LEFT = 7;
    static constexpr int NUNCHUK_DPAD_RIGHT = 8;
    static constexpr int NUNCHUK_A = 9;
    static constexpr int NUNCHUK_B = 10;
    static constexpr int NUNCHUK_C = 11;
    static constexpr int NUNCHUK_Z = 12;
    static constexpr int NUNCHUK_ONE = 13;
    static constexpr int NUNCHUK_TWO = 14;
    static constexpr int NUNCHUK_PLUS = 15;
    static constexpr int NUNCHUK_MINUS = 16;
    static constexpr int NUNCHUK_HOME = 17;
    static constexpr int NUNCHUK_TILT_PITCH = 3;
    static constexpr int NUNCHUK_TILT_ROLL = 2;
    static constexpr int NUNCHUK_NULL_AXIS = 4;
    // The d-pad shares 5 to 8 with the Nunchuk group, and the buttons of both start at 9 but then
    // differ in order.
    static constexpr int CLASSIC_DPAD_UP = 5;
    static constexpr int CLASSIC_DPAD_DOWN = 6;
    static constexpr int CLASSIC_DPAD_LEFT = 7;
    static constexpr int CLASSIC_DPAD_RIGHT = 8;
    static constexpr int CLASSIC_A = 9;
    static constexpr int CLASSIC_B = 10;
    static constexpr int CLASSIC_Y = 11;
    static constexpr int CLASSIC_X = 12;
    static constexpr int CLASSIC_L = 13;
    static constexpr int CLASSIC_R = 14;
    static constexpr int CLASSIC_ZL = 15;
    static constexpr int CLASSIC_ZR = 16;
    static constexpr int CLASSIC_START = 17;
    static constexpr int CLASSIC_SELECT = 18;
    static constexpr int CLASSIC_HOME = 19;
    static constexpr int CLASSIC_ONE = 20;
    static constexpr int CLASSIC_TWO = 21;
    // Both numbers have other names above: 4 is also the null axis, and 5 is d-pad up with either
    // attachment.
    static constexpr int LEFT_TRIGGER_FAKE = 4;
    static constexpr int RIGHT_TRIGGER_FAKE = 5;

    // The descriptors are made on first use and shared by every mapping of the model; a caller may replace one.
    static std::shared_ptr<ArcGamepadAnalogStick>& REMOTE_DPAD();
    static std::shared_ptr<ArcGamepadAnalogStick>& LEFT_ANALOG_STICK();
    static std::shared_ptr<ArcGamepadAnalogStick>& RIGHT_ANALOG_STICK();
};

}  // namespace arc
