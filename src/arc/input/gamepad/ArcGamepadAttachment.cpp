/*
 * Turns an attachment value into its enumerator's name.
 */
#include "arc/input/gamepad/ArcGamepadAttachment.h"

namespace arc {

std::string toString(ArcGamepadAttachment value) {
    switch (value) {
        case ArcGamepadAttachment::WII_NUNCHUCK:
            return "WII_NUNCHUCK";
        case ArcGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return "WII_CLASSIC_CONTROLLER";
        case ArcGamepadAttachment::NONE:
            return "NONE";
    }
    // Reached only by a value cast from outside the enumerators.
    return "";
}

}  // namespace arc
