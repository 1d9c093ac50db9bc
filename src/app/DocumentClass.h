#pragma once

#include <memory>

#include "dais/display/Sprite.h"

namespace dais {
class DisplayObjectContainer;
}

namespace game {

/// The game's root display object, put on the stage once the loading screen has gone: it joins the container
/// first, so the engine root it makes starts on the stage. Until the game's own first state exists the engine
/// starts with an empty state.
class DocumentClass : public dais::Sprite {
public:
    static constexpr const char* CLASS_NAME = "DocumentClass";

    // The game's picture: 416 x 240 game pixels at zoom 2, 60 updates and 60 draws a second, no engine splash.
    static constexpr int    GAME_WIDTH = 416;
    static constexpr int    GAME_HEIGHT = 240;
    static constexpr double ZOOM = 2.0;
    static constexpr int    FRAMERATE = 60;

    void construct(const std::shared_ptr<dais::DisplayObjectContainer>& container);
};

}  // namespace game
