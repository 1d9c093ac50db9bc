#pragma once

#include "dais/display/Sprite.h"

namespace arc {

/// The overlay shown while the game is paused by focus loss: a half-transparent veil over the whole stage, a
/// white "play" arrow in its centre and a small faded engine logo in the top-left corner. Made hidden.
class ArcFocusLostScreen : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "arc.system.ui.ArcFocusLostScreen";

protected:
    friend struct lang::MakeAccess;
    void construct();

public:
    /// Redraws veil and arrow for the current stage size and moves the overlay to the stage's top-left corner.
    void draw();
};

}  // namespace arc
