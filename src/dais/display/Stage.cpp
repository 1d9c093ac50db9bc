/*
 * Turns window callbacks into events on the display list and draws the list once per frame. The
 * callbacks share the stage's size, pointer, button and focus state, updating it before they
 * dispatch so that handlers read current values. The window pointer is null for a stage built from
 * a plain size and again after closing, so later methods test it before use. The renderer is made
 * by the first draw and dropped when the window closes.
 */
#include "dais/display/Stage.h"

#include "dais/display/Renderer.h"
#include "dais/display/Sprite.h"
#include "dais/events/KeyboardEvent.h"
#include "dais/events/MouseEvent.h"
#include "dais/events/TextEvent.h"
#include "dais/media/SoundMixer.h"
#include "keel/Window.h"

namespace dais {

void Stage::construct(keel::Window* window) {
    window_ = window;
    width_ = window->width();
    height_ = window->height();
    frameRate_ = window->frameRate();
    // A context without a background gives black; the mask drops the top byte, so 0xFF336699 is
    // kept as 0x336699.
    color_ = static_cast<uint32_t>(window->attributes().context.background.value_or(0)) & 0xFFFFFF;
    makeRoot();
}

void Stage::construct(int width, int height) {
    width_ = width;
    height_ = height;
    makeRoot();
}

Stage::Stage() = default;
// Defined here, where Renderer is a complete type, because destroying the unique_ptr member needs
// its destructor.
Stage::~Stage() = default;

void Stage::makeRoot() {
    root_ = lang::make<Sprite>();
    addChild(root_);
}

double Stage::get_frameRate() const {
    return window_ ? window_->frameRate() : frameRate_;
}

void Stage::set_frameRate(double rate) {
    // This copy is what the getter returns without a window: a rate of 0.5 reads back as 1.
    frameRate_ = rate >= 1 ? rate : 1;
    if (window_) window_->setFrameRate(rate);
}

bool Stage::get_fullscreen() const {
    return window_ && window_->fullscreen();
}

void Stage::set_fullscreen(bool value) {
    if (window_) window_->setFullscreen(value);
}

void Stage::set_textInput(bool value) {
    // Kept even without a window, since onText checks this flag itself.
    textInput_ = value;
    if (window_) window_->setTextInput(value);
}

void Stage::render() {
    if (!window_) return;
    // GL calls act on the current context, so this must come before the renderer is made or draws.
    window_->makeCurrent();
    if (!renderer_) renderer_ = std::make_unique<Renderer>();
    renderer_->render(*this);
}

std::vector<uint32_t> Stage::readPixels(int x, int y, int width, int height) const {
    return window_ ? window_->readPixels(x, y, width, height) : std::vector<uint32_t>{};
}

int Stage::drawCalls() const {
    return renderer_ ? renderer_->drawCalls() : 0;
}

void Stage::onFrame() {
    // Sounds that ended since the last frame report it before the frame's work.
    SoundMixer::dispatchEvents();
    Event enterFrame(Event::ENTER_FRAME);
    dispatchEvent(enterFrame);
    for (const auto& object : DisplayObject::frameListeners()) {
        // The stage already had its event above; without this test it would get a second one when
        // it is in the list.
        if (object.get() == this) continue;
        Event event(Event::ENTER_FRAME);
        object->dispatchEvent(event);
    }
    render();
}

void Stage::onKey(const keel::KeyInput& key) {
    KeyboardEvent event(key.down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, true, key.charCode,
                        key.keyCode, key.location, key.control, key.alt, key.shift);
    // The focus only receives keys while it is on this stage.
    if (focus_ && focus_->get_stage() == this) {
        // A handler may move the focus while the event is being dispatched; the local copy keeps
        // the target fixed for this call.
        auto target = focus_;
        target->dispatchEvent(event);
    } else {
        dispatchEvent(event);
    }
}

void Stage::onText(const std::string& text) {
    // Text that arrives after text input was turned off (already queued) is not for anyone any more.
    if (!textInput_) return;
    TextEvent event(TextEvent::TEXT_INPUT, true, false, text);
    if (focus_ && focus_->get_stage() == this) {
        auto target = focus_;
        target->dispatchEvent(event);
    } else {
        dispatchEvent(event);
    }
}

void Stage::onMouse(const keel::MouseInput& mouse) {
    if (mouse.action != keel::MouseAction::Leave) mouseX_ = mouse.x, mouseY_ = mouse.y;
    const char* type = MouseEvent::MOUSE_MOVE;
    bool        down = mouse.action == keel::MouseAction::Down;
    switch (mouse.action) {
        case keel::MouseAction::Move:
            type = MouseEvent::MOUSE_MOVE;
            break;
        case keel::MouseAction::Wheel:
            type = MouseEvent::MOUSE_WHEEL;
            break;
        case keel::MouseAction::Leave:
            type = MouseEvent::MOUSE_LEAVE;
            break;
        case keel::MouseAction::Down:
        case keel::MouseAction::Up:
            if (mouse.button == keel::MouseButton::Left) {
                type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP;
                // Only the left button changes this flag, and it does so before the event is
                // built: a left press reports true, its release false, and a right press leaves it
                // as it was.
                buttonDown_ = down;
            } else if (mouse.button == keel::MouseButton::Middle) {
                type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP;
            } else {
                type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP;
            }
            break;
    }
    bool       leave = mouse.action == keel::MouseAction::Leave;
    MouseEvent event(type, !leave, false, mouseX_, mouseY_, mouse.delta);
    event.buttonDown = buttonDown_;
    event.shiftKey = mouse.shift;
    event.ctrlKey = mouse.control;
    event.altKey = mouse.alt;
    pointerTargeting_.dispatch(event, leave);
}

void Stage::onFocus(bool gained) {
    Event event(gained ? Event::ACTIVATE : Event::DEACTIVATE);
    dispatchEvent(event);
}

void Stage::onResize(int width, int height) {
    // Stored before the dispatch so that resize handlers lay out against the new size.
    width_ = width;
    height_ = height;
    Event event(Event::RESIZE);
    dispatchEvent(event);
}

void Stage::onWindowClosed() {
    // With the pointer null, a later render returns early and cannot make the renderer again.
    window_ = nullptr;
    renderer_.reset();
}

}  // namespace dais
