/*
 * Turns character kinds into names and back through one shared name list, whose order must match
 * the enum's numeric values.
 */
#include "game/PlayerTypes.h"

#include "lang/Enum.h"

namespace game {

const lang::Enum& enumType(PlayerTypes) {
    static const lang::Enum& type = lang::Enum::define("PlayerTypes", {"Health", "Power", "None"});
    return type;
}

std::string toString(PlayerTypes type) {
    return enumType(type).constructors()[static_cast<int>(type)];
}

std::optional<PlayerTypes> playerTypeFromName(const std::string& name) {
    // `None` only selects the overload, its value is unused; "Power" gives index 1.
    int index = enumType(PlayerTypes::None).indexOf(name);
    if (index < 0) return std::nullopt;
    return static_cast<PlayerTypes>(index);
}

}  // namespace game
