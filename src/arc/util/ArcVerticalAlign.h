#pragma once

#include <optional>
#include <string>

namespace lang {
class Enum;
}  // namespace lang

namespace arc {

/// Where the game area sits in the window along one axis.
enum class ArcVerticalAlign { TOP = 0, CENTER = 1, BOTTOM = 2 };

/// The enum as data, "arc.util.ArcVerticalAlign".
const lang::Enum& enumType(ArcVerticalAlign);
/// "ArcVerticalAlign.TOP" and so on.
std::string toString(ArcVerticalAlign value);
/// The value of a constructor name; nothing for any other name.
std::optional<ArcVerticalAlign> verticalAlignFromName(const std::string& name);
}  // namespace arc
