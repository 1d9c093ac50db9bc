#include "app/DocumentClass.h"

#include "arc/ArcGame.h"
#include "arc/ArcState.h"
#include "lang/Class.h"

namespace game {

void DocumentClass::construct(const std::shared_ptr<dais::DisplayObjectContainer>& container) {
    container->addChild(self<DocumentClass>());
    addChild(arc::make<arc::ArcGame>(GAME_WIDTH, GAME_HEIGHT, &arc::Class::of<arc::ArcState>(), ZOOM, FRAMERATE,
                                     FRAMERATE, true));
    dais::Event added(dais::Event::ADDED_TO_STAGE);
    dispatchEvent(added);
}

}  // namespace game
