#pragma once

#include <optional>
#include <string>

namespace lang {
class Enum;
}  // namespace lang

namespace game::helpers::effects {

/// The axis a `BGScroller` scrolls along.
enum class Type { HORIZONTAL = 0, VERTICAL = 1 };

/// The enum as data, "helpers.effects.Type".
const lang::Enum&   enumType(Type);
std::string         toString(Type type);
std::optional<Type> typeFromName(const std::string& name);

}  // namespace game::helpers::effects
