/*
 * Maps alignment names to the platform's enum and back by plain comparison; both directions fall
 * back to left, so an unknown name such as "middle" comes back as "left" after a round trip.
 */
#include "arc/text/ArcTextAlign.h"

namespace arc {

dais::TextFormatAlign ArcTextAlign::toDais(const std::string& align) {
    if (align == CENTER) return dais::TextFormatAlign::CENTER;
    if (align == RIGHT) return dais::TextFormatAlign::RIGHT;
    if (align == JUSTIFY) return dais::TextFormatAlign::JUSTIFY;
    return dais::TextFormatAlign::LEFT;
}

std::string ArcTextAlign::fromDais(const std::optional<dais::TextFormatAlign>& align) {
    if (!align) return LEFT;
    switch (*align) {
        case dais::TextFormatAlign::CENTER:
            return CENTER;
        case dais::TextFormatAlign::RIGHT:
            return RIGHT;
        case dais::TextFormatAlign::JUSTIFY:
            return JUSTIFY;
        default:
            return LEFT;
    }
}

}  // namespace arc
