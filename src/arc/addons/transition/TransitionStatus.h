#pragma once

namespace arc {

/// What a transition effect or one of its tile sprites shows or is asked to show.
struct TransitionStatus {
    /// Nothing pending; a tile sprite in this status counts as done.
    static constexpr int NONE = -1;
    /// Animating from uncovered to covered.
    static constexpr int IN = 0;
    /// Animating from covered to uncovered.
    static constexpr int OUT = 1;
    /// At rest, nothing covered.
    static constexpr int EMPTY = 2;
    /// At rest, the whole area covered.
    static constexpr int FULL = 3;
};

}  // namespace arc
