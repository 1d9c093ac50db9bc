#pragma once

#include <string>

namespace arc {

/// What is plugged into a Wii Remote; NONE for nothing.
enum class ArcGamepadAttachment { WII_NUNCHUCK, WII_CLASSIC_CONTROLLER, NONE };

/// The value's name, for example "WII_NUNCHUCK".
std::string toString(ArcGamepadAttachment value);

}  // namespace arc
