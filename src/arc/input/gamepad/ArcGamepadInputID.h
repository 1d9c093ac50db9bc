#pragma once

#include <optional>
#include <string>
#include <unordered_map>

// The named logical gamepad inputs after ANY and NONE, in declared order, with their values. 22 to 25 carry no name.
#define ARC_GAMEPAD_INPUTS(INPUT_)        \
    INPUT_(A, 0)                          \
    INPUT_(B, 1)                          \
    INPUT_(X, 2)                          \
    INPUT_(Y, 3)                          \
    INPUT_(LEFT_SHOULDER, 4)              \
    INPUT_(RIGHT_SHOULDER, 5)             \
    INPUT_(BACK, 6)                       \
    INPUT_(START, 7)                      \
    INPUT_(LEFT_STICK_CLICK, 8)           \
    INPUT_(RIGHT_STICK_CLICK, 9)          \
    INPUT_(GUIDE, 10)                     \
    INPUT_(DPAD_UP, 11)                   \
    INPUT_(DPAD_DOWN, 12)                 \
    INPUT_(DPAD_LEFT, 13)                 \
    INPUT_(DPAD_RIGHT, 14)                \
    INPUT_(LEFT_TRIGGER_BUTTON, 15)       \
    INPUT_(RIGHT_TRIGGER_BUTTON, 16)      \
    INPUT_(LEFT_TRIGGER, 17)              \
    INPUT_(RIGHT_TRIGGER, 18)             \
    INPUT_(LEFT_ANALOG_STICK, 19)         \
    INPUT_(RIGHT_ANALOG_STICK, 20)        \
    INPUT_(DPAD, 21)                      \
    INPUT_(TILT_PITCH, 26)                \
    INPUT_(TILT_ROLL, 27)                 \
    INPUT_(POINTER_X, 28)                 \
    INPUT_(POINTER_Y, 29)                 \
    INPUT_(EXTRA_0, 30)                   \
    INPUT_(EXTRA_1, 31)                   \
    INPUT_(EXTRA_2, 32)                   \
    INPUT_(EXTRA_3, 33)                   \
    INPUT_(LEFT_STICK_DIGITAL_UP, 34)     \
    INPUT_(LEFT_STICK_DIGITAL_RIGHT, 35)  \
    INPUT_(LEFT_STICK_DIGITAL_DOWN, 36)   \
    INPUT_(LEFT_STICK_DIGITAL_LEFT, 37)   \
    INPUT_(RIGHT_STICK_DIGITAL_UP, 38)    \
    INPUT_(RIGHT_STICK_DIGITAL_RIGHT, 39) \
    INPUT_(RIGHT_STICK_DIGITAL_DOWN, 40)  \
    INPUT_(RIGHT_STICK_DIGITAL_LEFT, 41)

namespace arc {

/// The logical gamepad inputs, whatever the controller model: a plain int with named values. Mappings translate
/// them to the raw control indices of a model. The names are shown to players on the remapping screen.
class ArcGamepadInputID {
public:
    ArcGamepadInputID() = delete;

    /// Any input at all; in both name tables.
    static constexpr int ANY = -2;
    /// No input; in neither name table.
    static constexpr int NONE = -1;
#define ARC_GAMEPAD_INPUT_CONSTANT(name, value) static constexpr int name = value;
    ARC_GAMEPAD_INPUTS(ARC_GAMEPAD_INPUT_CONSTANT)
#undef ARC_GAMEPAD_INPUT_CONSTANT

    /// Name to value for the 39 names other than NONE.
    static const std::unordered_map<std::string, int>& fromStringMap();
    /// Value to name, the exact inverse of fromStringMap.
    static const std::unordered_map<int, std::string>& toStringMap();

    /// The value of a name in any letter case (nothing trimmed); NONE for a name without a value ("NONE" included).
    static int fromString(const std::string& name);
    /// The name of a value; none for a value without a name (NONE and 22 to 25 included).
    static std::optional<std::string> toString(int value);
};

}  // namespace arc
