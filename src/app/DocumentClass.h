#pragma once

#include <memory>

#include "game/Main.h"

namespace dais {
class DisplayObjectContainer;
}

namespace game {

/// The game's root display object, put on the stage once the loading screen has gone: it joins the container
/// first, so the engine root it makes starts on the stage.
class DocumentClass : public Main {
public:
    static constexpr const char* CLASS_NAME = "DocumentClass";

protected:
    friend struct lang::MakeAccess;
    void construct(const std::shared_ptr<dais::DisplayObjectContainer>& container);
};

}  // namespace game
