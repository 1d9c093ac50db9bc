/*
 * Gives a mouse button its press position, press time and swipes. Stage events call onDown and
 * onUp, and the following update sees the fresh state and acts on it. Both paths go through
 * ArcG::mouse and do nothing extra while it is null.
 */
#include "arc/input/mouse/ArcMouseButton.h"

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/input/ArcSwipe.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcPoint.h"
#include "dais/events/MouseEvent.h"

namespace arc {

void ArcMouseButton::construct(int id) {
    justPressedTimeInTicks = -1;
    // This point belongs to the button until onDestroy gives it back with put.
    justPressedPosition = ArcPoint::get(0, 0);
    ArcInput::construct(id);
}

void ArcMouseButton::update() {
    // The base step runs first, so the tests below see the state after it.
    ArcInput::update();
    const std::shared_ptr<ArcMouse>& mouse = ArcG::mouse;
    if (!mouse) return;
    if (current == JUST_PRESSED) {
        if (justPressedPosition != nullptr) justPressedPosition->set(mouse->screenX, mouse->screenY);
        justPressedTimeInTicks = ArcG::game ? ArcG::game->ticks : 0;
    } else if (current == JUST_RELEASED && justPressedPosition != nullptr) {
        // The swipe runs from the stored press position to the present one and carries the tick of
        // the press.
        ArcG::swipes.push_back(
            lang::make<ArcSwipe>(ID, justPressedPosition, mouse->getScreenPosition(), justPressedTimeInTicks));
    }
}

void ArcMouseButton::onDown(dais::MouseEvent&) {
    if (ArcG::mouse && ArcG::mouse->enabled) press();
}

void ArcMouseButton::onUp(dais::MouseEvent&) {
    if (ArcG::mouse && ArcG::mouse->enabled) release();
}

void ArcMouseButton::onDestroy() {
    if (justPressedPosition != nullptr) justPressedPosition->put();
    // Cleared so that a second onDestroy does not put the same point twice, and update skips it.
    justPressedPosition = nullptr;
}

std::shared_ptr<ArcMouseButton> ArcMouseButton::getByID(int id) {
    const std::shared_ptr<ArcMouse>& mouse = ArcG::mouse;
    if (!mouse) return nullptr;
    switch (id) {
        case LEFT:
            return mouse->leftButton();
        case MIDDLE:
            return mouse->middleButton();
        case RIGHT:
            return mouse->rightButton();
        default:
            return nullptr;
    }
}

}  // namespace arc
