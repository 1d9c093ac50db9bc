/*
 * Spells out each enumerator; a number cast to the enumeration without matching one reaches the
 * final return.
 */
#include "arc/input/gamepad/mappings/Manufacturer.h"

namespace arc {

std::string toString(Manufacturer value) {
    switch (value) {
        case Manufacturer::GooglePepper:
            return "GooglePepper";
        case Manufacturer::AdobeWindows:
            return "AdobeWindows";
        case Manufacturer::Unknown:
            return "Unknown";
    }
    return "";
}

}  // namespace arc
