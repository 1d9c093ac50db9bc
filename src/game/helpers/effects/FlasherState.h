#pragma once

#include <optional>
#include <string>

namespace lang {
class Enum;
}  // namespace lang

namespace game::helpers::effects {

/// The modes of a `Flasher`, in constructor order.
enum class FlasherState { flashing = 0, once = 1, pulsing = 2, pulseonce = 3, none = 4 };

/// The enum as data, "helpers.effects.FlasherState".
const lang::Enum& enumType(FlasherState);
std::string       toString(FlasherState state);
/// None for a name that is not a constructor.
std::optional<FlasherState> flasherStateFromName(const std::string& name);

}  // namespace game::helpers::effects
