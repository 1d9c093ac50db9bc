/*
 * Turns a dead zone mode into its enumerator's name, or an empty string for any other value.
 */
#include "arc/input/gamepad/ArcGamepadDeadZoneMode.h"

namespace arc {

std::string toString(ArcGamepadDeadZoneMode value) {
    switch (value) {
        case ArcGamepadDeadZoneMode::INDEPENDENT_AXES:
            return "INDEPENDENT_AXES";
        case ArcGamepadDeadZoneMode::CIRCULAR:
            return "CIRCULAR";
    }
    return "";
}

}  // namespace arc
