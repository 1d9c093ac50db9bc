#pragma once

#include <optional>
#include <string>

namespace arc {

class Enum;

/// Where the game area sits in the window along one axis.
enum class ArcVerticalAlign { TOP = 0, CENTER = 1, BOTTOM = 2 };

/// The enum as data, "arc.util.ArcVerticalAlign".
const Enum& enumType(ArcVerticalAlign);
/// "ArcVerticalAlign.TOP" and so on.
std::string toString(ArcVerticalAlign value);
/// The value of a constructor name; nothing for any other name.
std::optional<ArcVerticalAlign> verticalAlignFromName(const std::string& name);

}  // namespace arc
