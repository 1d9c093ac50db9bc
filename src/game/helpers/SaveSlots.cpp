#include "game/helpers/SaveSlots.h"

#include "lang/Enum.h"

namespace game::helpers {

const arc::Enum& enumType(SaveSlots) {
    static const arc::Enum& type = arc::Enum::define("helpers.SaveSlots", {"game", "controls", "NONE"});
    return type;
}

std::string saveName(SaveSlots slot) {
    return enumType(slot).constructors()[static_cast<int>(slot)];
}

}  // namespace game::helpers
