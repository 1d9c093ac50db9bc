#pragma once

#include <optional>
#include <string>

namespace lang {
class Enum;
}  // namespace lang

namespace game {

/// The playable character kinds; `Health` is the default character.
enum class PlayerTypes { Health = 0, Power = 1, None = 2 };

/// The enum as data, "PlayerTypes".
const lang::Enum& enumType(PlayerTypes);
/// "Health", "Power" or "None".
std::string toString(PlayerTypes type);
/// None for a name that is not a constructor (names are case-sensitive).
std::optional<PlayerTypes> playerTypeFromName(const std::string& name);

}  // namespace game
