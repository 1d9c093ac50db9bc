/*
 * Turns a controller model into its enumerator's name, through a switch with one case per model.
 */
#include "arc/input/gamepad/ArcGamepadModel.h"

namespace arc {

std::string toString(ArcGamepadModel value) {
    switch (value) {
        case ArcGamepadModel::LOGITECH:
            return "LOGITECH";
        case ArcGamepadModel::OUYA:
            return "OUYA";
        case ArcGamepadModel::PS4:
            return "PS4";
        case ArcGamepadModel::PSVITA:
            return "PSVITA";
        case ArcGamepadModel::XINPUT:
            return "XINPUT";
        case ArcGamepadModel::MAYFLASH_WII_REMOTE:
            return "MAYFLASH_WII_REMOTE";
        case ArcGamepadModel::WII_REMOTE:
            return "WII_REMOTE";
        case ArcGamepadModel::MFI:
            return "MFI";
        case ArcGamepadModel::UNKNOWN:
            return "UNKNOWN";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; without a default
    // case, compilers can warn when a new model lacks its name.
    return "";
}

}  // namespace arc
