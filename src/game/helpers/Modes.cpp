#include "game/helpers/Modes.h"

#include "lang/Enum.h"

namespace game::helpers {

const arc::Enum& enumType(Modes) {
    static const arc::Enum& type =
        arc::Enum::define("helpers.Modes", {"single", "normal", "shuffle", "loop", "loopAll"});
    return type;
}

}  // namespace game::helpers
