/*
 * Tracks the pointer, three buttons, the wheel and the cursor image for the game. Stage events
 * change the buttons and the wheel between steps, then update reads the position, moves the cursor
 * and advances the buttons. The visibility methods choose between the image's container and the
 * system cursor, using two flags that the focus handlers also rely on. For replay, record reports
 * only changes and playback writes a stored state back, both sharing the last left-button state.
 */
#include "arc/input/mouse/ArcMouse.h"

#include "arc/ArcG.h"
#include "arc/ArcGame.h"
#include "arc/SignalFrontEnd.h"
#include "arc/input/mouse/GraphicCursor.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/Lib.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/events/MouseEvent.h"
#include "dais/ui/Mouse.h"
#include "dais/utils/Assets.h"
#include "lang/CallOut.h"
#include "lang/Num.h"

namespace arc {

void ArcMouse::construct(std::shared_ptr<dais::Sprite> container, std::shared_ptr<dais::Stage> stage) {
    cursorContainer = std::move(container);
    if (cursorContainer) {
        // The cursor must never take pointer events itself.
        cursorContainer->mouseChildren = false;
        cursorContainer->mouseEnabled = false;
    }
    // The buttons must exist before listenToStage, which binds listeners to their raw pointers.
    _leftButton = lang::make<ArcMouseButton>(ArcMouseButton::LEFT);
    _middleButton = lang::make<ArcMouseButton>(ArcMouseButton::MIDDLE);
    _rightButton = lang::make<ArcMouseButton>(ArcMouseButton::RIGHT);
    // Only a weak reference is kept, so the mouse does not keep the stage alive.
    _stage = stage ? stage : dais::Lib::getStage();
    listenToStage();
    if (ArcG::signals) _listeners += ArcG::signals->postGameStart->connect(this, &ArcMouse::onGameStart);
    dais::Mouse::hide();
}

ArcMouse::~ArcMouse() = default;

void ArcMouse::listenToStage() {
    auto stage = _stage.lock();
    if (!stage) return;
    auto bind = [&](const char* type, const dais::EventListener& listener) {
        _listeners += stage->connect(type, listener);
    };
    bind(dais::MouseEvent::MOUSE_DOWN, dais::listener(_leftButton.get(), &ArcMouseButton::onDown));
    bind(dais::MouseEvent::MOUSE_UP, dais::listener(_leftButton.get(), &ArcMouseButton::onUp));
    bind(dais::MouseEvent::MIDDLE_MOUSE_DOWN, dais::listener(_middleButton.get(), &ArcMouseButton::onDown));
    bind(dais::MouseEvent::MIDDLE_MOUSE_UP, dais::listener(_middleButton.get(), &ArcMouseButton::onUp));
    bind(dais::MouseEvent::RIGHT_MOUSE_DOWN, dais::listener(_rightButton.get(), &ArcMouseButton::onDown));
    bind(dais::MouseEvent::RIGHT_MOUSE_UP, dais::listener(_rightButton.get(), &ArcMouseButton::onUp));
    bind(dais::MouseEvent::MOUSE_LEAVE, dais::listener(this, &ArcMouse::onMouseLeave));
    bind(dais::MouseEvent::MOUSE_WHEEL, dais::listener(this, &ArcMouse::onMouseWheel));
}

// cursor

bool ArcMouse::set_visible(bool value) {
    if (value) {
        showCursor();
    } else {
        hideCursor();
    }
    // The flag is stored after the switch; showCursor and hideCursor do not read it.
    visible_ = value;
    return value;
}

bool ArcMouse::set_useSystemCursor(bool value) {
    if (value) {
        showSystemCursor();
    } else {
        hideSystemCursor();
    }
    useSystemCursor_ = value;
    return value;
}

void ArcMouse::showCursor() {
    if (useSystemCursor_) {
        dais::Mouse::show();
        return;
    }
    // The arrow is made only when a cursor is first shown without an image, so an image loaded
    // earlier is kept.
    if (!_cursor) load();
    if (cursorContainer) cursorContainer->set_visible(true);
    dais::Mouse::hide();
}

void ArcMouse::hideCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    dais::Mouse::hide();
}

void ArcMouse::showSystemCursor() {
    if (cursorContainer) cursorContainer->set_visible(false);
    dais::Mouse::show();
}

void ArcMouse::hideSystemCursor() {
    dais::Mouse::hide();
    // The image comes back only if the cursor is meant to be visible; otherwise both cursors stay
    // hidden.
    if (visible_ && cursorContainer) cursorContainer->set_visible(true);
}

// Tries each kind of graphic in turn and falls back to the arrow when none yields an image:
// nothing given, null bitmap data, an empty maker, or a maker that returns null. The previous
// image is taken out of the container first, so two cursors never show together.
void ArcMouse::load(const CursorGraphic& graphic, double scale, int xOffset, int yOffset) {
    if (_cursor) ArcDestroyUtil::removeChild(cursorContainer, _cursor);
    auto                          arrow = [] { return lang::make<dais::Bitmap>(lang::make<GraphicCursor>()); };
    std::shared_ptr<dais::Bitmap> image;
    if (auto* data = std::get_if<std::shared_ptr<dais::BitmapData>>(&graphic); data && *data) {
        image = lang::make<dais::Bitmap>(*data);
    } else if (auto* id = std::get_if<std::string>(&graphic)) {
        // An unknown id gives an empty image, not an error.
        image = dais::Assets::exists(*id) ? lang::make<dais::Bitmap>(dais::Assets::getBitmapData(*id, false))
                                          : lang::make<dais::Bitmap>();
    } else if (auto* maker = std::get_if<std::function<std::shared_ptr<dais::Bitmap>()>>(&graphic); maker && *maker) {
        image = (*maker)();
    }
    if (!image) image = arrow();
    // The offset places the image inside the container, and scaling does not multiply it: offset 5
    // at scale 2 is still 5 container units from the pointer.
    image->set_x(xOffset);
    image->set_y(yOffset);
    image->set_scaleX(scale);
    image->set_scaleY(scale);
    if (cursorContainer) cursorContainer->addChild(image);
    _cursor = image;
}

void ArcMouse::unload() {
    if (!_cursor) return;
    if (cursorContainer && cursorContainer->get_visible()) {
        // Calling load with its defaults removes the old image and puts the arrow in its place.
        load();
    } else {
        ArcDestroyUtil::removeChild(cursorContainer, _cursor);
        _cursor = nullptr;
    }
}

// per step and state

double ArcMouse::gameMouseX() {
    return ArcG::game ? ArcG::game->get_mouseX() : 0.0;
}

double ArcMouse::gameMouseY() {
    return ArcG::game ? ArcG::game->get_mouseY() : 0.0;
}

void ArcMouse::update() {
    // The old position is saved before the new one is stored, because get_justMoved compares the
    // two.
    _prevX = x;
    _prevY = y;
    // Dividing undoes the scale: a pointer at 300 with scale 2 is stored as 150, while the
    // container below is placed at the undivided 300.
    int globalX = lang::num::toInt(gameMouseX() / scaleX());
    int globalY = lang::num::toInt(gameMouseY() / scaleY());
    storeGlobalScreenPosition(globalX, globalY);
    updatePositions();
    if (visible_ && cursorContainer) {
        cursorContainer->set_x(gameMouseX());
        cursorContainer->set_y(gameMouseY());
    }
    // Buttons are advanced after the position, since their update reads the mouse's screen
    // position for presses and swipes.
    for (const auto& button : {_leftButton, _middleButton, _rightButton}) {
        if (button) button->update();
    }
    // A wheel event's value survives the update right after it and is cleared by the next one.
    if (!_wheelUsed) wheel = 0;
    _wheelUsed = false;
}

void ArcMouse::reset() {
    for (const auto& button : {_leftButton, _middleButton, _rightButton}) {
        if (button) button->reset();
    }
}

void ArcMouse::onFocus() {
    reset();
    // The order matters: showing the system cursor ignores visibility, so set_visible comes last
    // and can hide it again if the cursor was hidden when focus was lost.
    set_useSystemCursor(useSystemCursor_);
    set_visible(_visibleWhenFocusLost);
}

void ArcMouse::onFocusLost() {
    // Saved before set_visible(false) overwrites visible_, so that onFocus can restore it.
    _visibleWhenFocusLost = visible_;
    if (visible_) set_visible(false);
    // This has to follow set_visible(false), which hides the system cursor too.
    dais::Mouse::show();
}

void ArcMouse::onGameStart() {
    // Setting the same value again still has an effect: set_visible does not compare, so a visible
    // cursor without an image gets its arrow here.
    set_visible(visible_);
}

void ArcMouse::onMouseWheel(dais::MouseEvent& event) {
    if (!enabled) return;
    _wheelUsed = true;
    // The latest event wins: deltas 1 and 2 within one step leave 2, not 3.
    wheel = event.delta;
}

void ArcMouse::onMouseLeave(dais::Event&) {
    if (!enabled) return;
    // The left button is not touched here; its state waits for its own events.
    if (_rightButton) _rightButton->release();
    if (_middleButton) _middleButton->release();
}

void ArcMouse::onDestroy() {
    // Listeners go first because they hold raw pointers to the buttons destroyed below.
    _listeners.disconnectAll();
    _stage.reset();
    cursorContainer = nullptr;
    _cursor = nullptr;
    _leftButton = ArcDestroyUtil::destroy(_leftButton);
    _middleButton = ArcDestroyUtil::destroy(_middleButton);
    _rightButton = ArcDestroyUtil::destroy(_rightButton);
}

// replay

std::shared_ptr<MouseRecord> ArcMouse::record() {
    int button = _leftButton ? _leftButton->current : 0;
    int globalX = globalScreenX();
    int globalY = globalScreenY();
    // The last values start at 0, so a mouse still at (0, 0) with state 0 and no wheel movement
    // gives no record. A state going from 2 to 1 does give one, even if the pointer rests.
    if (globalX == _lastX && globalY == _lastY && button == _lastLeftButtonState && wheel == _lastWheel) {
        return nullptr;
    }
    _lastX = globalX;
    _lastY = globalY;
    _lastLeftButtonState = button;
    _lastWheel = wheel;
    return lang::make<MouseRecord>(globalX, globalY, button, wheel);
}

void ArcMouse::playback(const MouseRecord& record) {
    bool wasDown = _lastLeftButtonState == ArcInput::PRESSED || _lastLeftButtonState == ArcInput::JUST_PRESSED;
    bool isUp = record.button == ArcInput::RELEASED || record.button == ArcInput::JUST_RELEASED;
    // The release's listeners may destroy this mouse or make its owner drop it.
    lang::CallOut guard(*this);
    // The event goes out before the recorded state is written, so whatever the button's own
    // listener does to that state is replaced below.
    if (wasDown && isUp) {
        if (auto stage = _stage.lock()) {
            dais::MouseEvent up(dais::MouseEvent::MOUSE_UP, true, false, record.x, record.y);
            stage->dispatchEvent(up);
            // After destruction no member may be touched, so this check must stay directly behind
            // the dispatch.
            if (guard.destroyed()) return;
        }
    }
    if (_leftButton) _leftButton->current = record.button;
    // Kept for the next playback call, which needs it to notice a change from down to up.
    _lastLeftButtonState = record.button;
    wheel = record.wheel;
    storeGlobalScreenPosition(record.x, record.y);
    updatePositions();
}

}  // namespace arc
