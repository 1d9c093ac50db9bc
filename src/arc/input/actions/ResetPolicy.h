#pragma once

namespace arc {

/// What the action manager does with its sets at a state switch.
enum class ResetPolicy {
    /// Keeps every set.
    NONE,
    /// Removes and destroys every set.
    ALL_SETS,
    /// Removes and destroys only the "default" set the manager made itself.
    DEFAULT_SET_ONLY
};

}  // namespace arc
