#pragma once

#include <string>

namespace arc {

/// How a camera follows its target; each style makes its own dead zone.
enum class ArcCameraFollowStyle { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

/// "ArcCameraFollowStyle.LOCKON" and so on.
std::string toString(ArcCameraFollowStyle style);

}  // namespace arc
