#pragma once

#include <optional>
#include <string>

namespace lang {
class Enum;
}  // namespace lang

namespace arc {

/// Where the game area sits in the window along one axis.
enum class ArcHorizontalAlign { LEFT = 0, CENTER = 1, RIGHT = 2 };

/// The enum as data, "arc.util.ArcHorizontalAlign".
const lang::Enum& enumType(ArcHorizontalAlign);
/// "ArcHorizontalAlign.LEFT" and so on.
std::string toString(ArcHorizontalAlign value);
/// The value of a constructor name; nothing for any other name.
std::optional<ArcHorizontalAlign> horizontalAlignFromName(const std::string& name);
}  // namespace arc
