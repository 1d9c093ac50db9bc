/*
 * Gives each stick mode its name as text.
 */
#include "arc/input/gamepad/ArcAnalogToDigitalMode.h"

namespace arc {

std::string toString(ArcAnalogToDigitalMode value) {
    switch (value) {
        case ArcAnalogToDigitalMode::BOTH:
            return "BOTH";
        case ArcAnalogToDigitalMode::ONLY_DIGITAL:
            return "ONLY_DIGITAL";
        case ArcAnalogToDigitalMode::ONLY_ANALOG:
            return "ONLY_ANALOG";
    }
    // Reached only by a number outside the enumerators, since the switch covers all three.
    return "";
}

}  // namespace arc
