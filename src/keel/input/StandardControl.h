#pragma once

namespace keel {

/// The controls of SDL's standard controller layout, in the order a game controller lists them (six axes, then
/// fifteen buttons), followed by the two axes made of the d-pad buttons and by a control that reads nothing.
enum class StandardControl {
    LEFT_X,
    LEFT_Y,
    RIGHT_X,
    RIGHT_Y,
    LEFT_TRIGGER,
    RIGHT_TRIGGER,
    A,
    B,
    X,
    Y,
    BACK,
    GUIDE,
    START,
    LEFT_STICK,
    RIGHT_STICK,
    LEFT_SHOULDER,
    RIGHT_SHOULDER,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
    /// -1 while left is down, 1 while right is down, 0 otherwise or with both.
    DPAD_X,
    /// -1 while up is down (negative y points up), 1 while down is down.
    DPAD_Y,
    /// Always 0.
    NONE
};

/// How many controls the standard layout lists (LEFT_X to DPAD_RIGHT).
constexpr int STANDARD_CONTROL_COUNT = static_cast<int>(StandardControl::DPAD_RIGHT) + 1;

}  // namespace keel
