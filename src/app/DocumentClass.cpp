/*
 * Joins the container, runs the base construction, then dispatches ADDED_TO_STAGE itself, which
 * reaches listeners that Main::construct added.
 */
#include "app/DocumentClass.h"

#include "dais/display/DisplayObjectContainer.h"
#include "dais/events/Event.h"

namespace game {

void DocumentClass::construct(const std::shared_ptr<dais::DisplayObjectContainer>& container) {
    container->addChild(self<DocumentClass>());
    Main::construct();
    dais::Event added(dais::Event::ADDED_TO_STAGE);
    dispatchEvent(added);
}

}  // namespace game
