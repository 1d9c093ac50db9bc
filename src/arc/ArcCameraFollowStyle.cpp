/*
 * Turns a camera follow style into its qualified name, with one switch case for each enumerator.
 */
#include "arc/ArcCameraFollowStyle.h"

namespace arc {

std::string toString(ArcCameraFollowStyle style) {
    switch (style) {
        case ArcCameraFollowStyle::LOCKON:
            return "ArcCameraFollowStyle.LOCKON";
        case ArcCameraFollowStyle::PLATFORMER:
            return "ArcCameraFollowStyle.PLATFORMER";
        case ArcCameraFollowStyle::TOPDOWN:
            return "ArcCameraFollowStyle.TOPDOWN";
        case ArcCameraFollowStyle::TOPDOWN_TIGHT:
            return "ArcCameraFollowStyle.TOPDOWN_TIGHT";
        case ArcCameraFollowStyle::SCREEN_BY_SCREEN:
            return "ArcCameraFollowStyle.SCREEN_BY_SCREEN";
        case ArcCameraFollowStyle::NO_DEAD_ZONE:
            return "ArcCameraFollowStyle.NO_DEAD_ZONE";
    }
    // Reached only by a value cast from outside the enumerators, as each of the six returns above.
    // Such a value reads as LOCKON.
    return "ArcCameraFollowStyle.LOCKON";
}

}  // namespace arc
