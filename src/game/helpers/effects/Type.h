#pragma once

#include <optional>
#include <string>

namespace arc {
class Enum;
}

namespace game::helpers::effects {

/// The axis a `BGScroller` scrolls along.
enum class Type { HORIZONTAL = 0, VERTICAL = 1 };

/// The enum as data, "helpers.effects.Type".
const arc::Enum&    enumType(Type);
std::string         toString(Type type);
std::optional<Type> typeFromName(const std::string& name);

}  // namespace game::helpers::effects
