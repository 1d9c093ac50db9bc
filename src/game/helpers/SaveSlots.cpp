/*
 * Turns a slot into its save name by indexing the registered constructor names with its numeric
 * value, so both orders must match.
 */
#include "game/helpers/SaveSlots.h"

#include "lang/Enum.h"

namespace game::helpers {

const lang::Enum& enumType(SaveSlots) {
    static const lang::Enum& type = lang::Enum::define("helpers.SaveSlots", {"game", "controls", "NONE"});
    return type;
}

std::string saveName(SaveSlots slot) {
    return enumType(slot).constructors()[static_cast<int>(slot)];
}

}  // namespace game::helpers
