#pragma once

namespace arc {

/// What the math functions read of a pointer (the mouse): its world and screen positions in whole pixels. The
/// mouse derives from this, so `ArcG.mouse` can be passed as it is.
struct ArcPointerPosition {
    /// World position as of the last input update.
    int x = 0;
    int y = 0;
    /// Position in the default camera's screen space.
    int screenX = 0;
    int screenY = 0;
};

}  // namespace arc
