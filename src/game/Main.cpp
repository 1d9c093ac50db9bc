/*
 * Hands the engine its picture size, zoom, frame rates and first state as one child object.
 */
#include "game/Main.h"

#include "arc/ArcGame.h"
#include "game/InitState.h"
#include "lang/Class.h"

namespace game {

void Main::construct() {
    addChild(lang::make<arc::ArcGame>(GAME_WIDTH, GAME_HEIGHT, &lang::Class::of<InitState>(), ZOOM, FRAMERATE,
                                      FRAMERATE, true));
}

}  // namespace game
