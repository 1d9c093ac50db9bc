#pragma once

namespace arc {

/// Anything that answers the four press queries of a button (keys, mouse and gamepad buttons, on-screen buttons).
class IArcInput {
public:
    static constexpr const char* CLASS_NAME = "arc.input.IArcInput";

    virtual ~IArcInput() = default;
    virtual bool get_justPressed() const = 0;
    /// Down: pressed or just pressed.
    virtual bool get_pressed() const = 0;
    /// Up: released or just released.
    virtual bool get_released() const = 0;
    virtual bool get_justReleased() const = 0;
};

}  // namespace arc
