/*
 * Converts flasher modes to and from their names through one enum description built on first use;
 * the name list must keep the enumerators' order, because both directions cast between list index
 * and enumerator value.
 */
#include "game/helpers/effects/FlasherState.h"

#include "lang/Enum.h"

namespace game::helpers::effects {

const lang::Enum& enumType(FlasherState) {
    static const lang::Enum& type =
        lang::Enum::define("helpers.effects.FlasherState", {"flashing", "once", "pulsing", "pulseonce", "none"});
    return type;
}

std::string toString(FlasherState state) {
    return enumType(state).constructors()[static_cast<int>(state)];
}

std::optional<FlasherState> flasherStateFromName(const std::string& name) {
    int index = enumType(FlasherState::none).indexOf(name);
    if (index < 0) return std::nullopt;
    return static_cast<FlasherState>(index);
}

}  // namespace game::helpers::effects
