#pragma once

#include <string>

namespace arc {

/// The controller models; the gamepad manager recognises all but PSVITA from the device name.
enum class ArcGamepadModel { LOGITECH, OUYA, PS4, PSVITA, XINPUT, MAYFLASH_WII_REMOTE, WII_REMOTE, MFI, UNKNOWN };

/// The value's name, for example "LOGITECH".
std::string toString(ArcGamepadModel value);

}  // namespace arc
