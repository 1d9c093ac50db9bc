#pragma once

namespace arc {

/// The answer to a Steam digital action query.
struct DigitalActionData {
    DigitalActionData(bool active, bool state) : bActive(active), bState(state) {}

    /// The action is active for the controller.
    bool bActive;
    /// The action is down.
    bool bState;
};

}  // namespace arc
