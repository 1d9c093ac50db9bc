#pragma once

#include "lang/Object.h"

namespace arc {

/// The replay switches the game loop obeys: while `paused`, frames neither update nor draw unless one step is
/// requested or a state switch is pending.
class VCRFrontEnd : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.system.frontEnds.VCRFrontEnd";

    /// Freezes the loop and shows the system cursor (unless the game uses it anyway).
    void pause();
    /// Lets the loop run again and hides the system cursor (unless the game uses it anyway).
    void resume();

    bool paused = false;
    /// Lets exactly one frame run while paused; the loop clears it.
    bool stepRequested = false;
};

}  // namespace arc
