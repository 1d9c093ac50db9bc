/*
 * Maps the two input types to and from their exact, case-sensitive names; an unmatched name gives
 * an empty optional.
 */
#include "arc/input/actions/ArcInputType.h"

namespace arc {

std::string toString(ArcInputType value) {
    return value == ArcInputType::ANALOG ? "ANALOG" : "DIGITAL";
}

std::optional<ArcInputType> inputTypeFromString(const std::string& name) {
    if (name == "DIGITAL") return ArcInputType::DIGITAL;
    if (name == "ANALOG") return ArcInputType::ANALOG;
    return std::nullopt;
}

}  // namespace arc
