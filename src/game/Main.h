#pragma once

#include "dais/display/Sprite.h"

namespace game {

/// The game's root display object: its only child is the engine root, made once with the game's fixed picture
/// (416 x 240 at zoom 2, 60 updates and 60 draws a second, no engine splash) and `InitState` as its first state.
class Main : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "Main";
    static constexpr int         GAME_WIDTH = 416;
    static constexpr int         GAME_HEIGHT = 240;
    static constexpr double      ZOOM = 2.0;
    static constexpr int         FRAMERATE = 60;

protected:
    friend struct lang::MakeAccess;
    /// Makes the engine root; call once this object is on the stage, so that the engine starts there.
    void construct();
};

}  // namespace game
