#pragma once

#include <string>

namespace arc {

/// How a gamepad applies its dead zone to stick values: each axis alone, or by the length of the stick's vector.
enum class ArcGamepadDeadZoneMode { INDEPENDENT_AXES, CIRCULAR };

/// The value's name, for example "INDEPENDENT_AXES".
std::string toString(ArcGamepadDeadZoneMode value);

}  // namespace arc
