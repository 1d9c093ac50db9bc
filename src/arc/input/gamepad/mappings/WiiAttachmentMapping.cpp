/*
 * Routes each lookup to the table of the attachment that is current at the time of the call, so
 * the same raw ID can change meaning when something is plugged in.
 */
#include "arc/input/gamepad/mappings/WiiAttachmentMapping.h"

namespace arc {

int WiiAttachmentMapping::getID(int rawID) const {
    switch (get_attachment()) {
        case ArcGamepadAttachment::WII_NUNCHUCK:
            return getIDNunchuk(rawID);
        case ArcGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return getIDClassicController(rawID);
        case ArcGamepadAttachment::NONE:
            // NONE leaves the switch and shares the final return, which also catches a value
            // outside the enumerators.
            break;
    }
    return getIDDefault(rawID);
}

int WiiAttachmentMapping::getRawID(int inputID) const {
    switch (get_attachment()) {
        case ArcGamepadAttachment::WII_NUNCHUCK:
            return getRawNunchuk(inputID);
        case ArcGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return getRawClassicController(inputID);
        case ArcGamepadAttachment::NONE:
            break;
    }
    return getRawDefault(inputID);
}

}  // namespace arc
