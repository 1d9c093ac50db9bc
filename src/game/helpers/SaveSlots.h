#pragma once

#include <string>

namespace lang {
class Enum;
}  // namespace lang

namespace game::helpers {

/// The game's save slots; a slot's save name is the constructor's name ("game", "controls"). `NONE` selects
/// nothing, and saving with it is refused.
enum class SaveSlots { game = 0, controls = 1, NONE = 2 };

/// The enum as data, "helpers.SaveSlots".
const lang::Enum& enumType(SaveSlots);
/// "game", "controls" or "NONE".
std::string saveName(SaveSlots slot);

}  // namespace game::helpers
