#pragma once

#include <optional>
#include <string>

namespace arc {

/// The kind of device an action input watches, and the kinds an action set is selected for.
enum class ArcInputDevice {
    UNKNOWN,
    MOUSE,
    MOUSE_WHEEL,
    KEYBOARD,
    GAMEPAD,
    STEAM_CONTROLLER,
    IARCINPUT_OBJECT,
    OTHER,
    /// Mouse, keyboard and gamepads together.
    ALL,
    NONE
};

/// The value's name, for example "GAMEPAD".
std::string toString(ArcInputDevice value);
/// The value of a name as `toString` writes it; none for any other text.
std::optional<ArcInputDevice> inputDeviceFromString(const std::string& name);

}  // namespace arc
