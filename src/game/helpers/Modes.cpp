/*
 * Registers the enum's value names once, in the order of their numbers.
 */
#include "game/helpers/Modes.h"

#include "lang/Enum.h"

namespace game::helpers {

const lang::Enum& enumType(Modes) {
    static const lang::Enum& type =
        lang::Enum::define("helpers.Modes", {"single", "normal", "shuffle", "loop", "loopAll"});
    return type;
}

}  // namespace game::helpers
