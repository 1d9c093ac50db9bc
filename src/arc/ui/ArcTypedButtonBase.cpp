/*
 * Turns the pointer's position and the mouse buttons into a status, and the status into
 * animations, label alpha and events. Each visible update tests the pointer against the button's
 * cameras, lets the result change the status, then starts the animation of a changed status. A
 * click is completed outside that path, by the stage's mouse-up listener, which relies on the
 * status the last update left. Handlers change the state first and fire their event last, because
 * a callback may destroy the button.
 */
#include "arc/ui/ArcTypedButtonBase.h"

#include <algorithm>
#include <cmath>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/atlas/ArcAtlas.h"
#include "arc/graphics/atlas/ArcNode.h"
#include "arc/graphics/frames/ArcImageFrame.h"
#include "arc/graphics/frames/ArcTileFrames.h"
#include "arc/input/ArcInput.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/input/mouse/ArcMouseButton.h"
#include "arc/math/ArcCallbackPoint.h"
#include "arc/math/ArcPoint.h"
#include "arc/ui/ArcButtonEvent.h"
#include "arc/util/ArcDestroyUtil.h"
#include "dais/Lib.h"
#include "dais/display/Stage.h"
#include "dais/events/MouseEvent.h"
#include "lang/CallOut.h"
#include "lang/Num.h"

namespace arc {

void ArcTypedButtonBase::construct(double x, double y, lang::Callback<void()> onClick) {
    labelOffsets = {ArcPoint::get(0, 0), ArcPoint::get(0, 0), ArcPoint::get(0, 1)};
    _pointerPoint = ArcPoint::get();
    ArcSprite::construct(x, y);
    loadDefaultGraphic();
    onUp = lang::make<ArcButtonEvent>(std::move(onClick));
    onDown = lang::make<ArcButtonEvent>();
    onOver = lang::make<ArcButtonEvent>();
    onOut = lang::make<ArcButtonEvent>();
    set_status(NORMAL);
    scrollFactor->set(0, 0);
    listenToStage();
    input = lang::make<ArcInput>(0);
}

void ArcTypedButtonBase::initVars() {
    ArcSprite::initVars();
    // The label's scroll factor follows the button's through this point; the label's own point stays its own, so
    // the pool gets every point back exactly once whatever is destroyed first.
    _scrollFactor = lang::make<ArcCallbackPoint>(
        ArcCallbackPoint::Callback::bind(this, &ArcTypedButtonBase::copyScrollFactorToLabel));
    // The values must be copied before `put` hands the old point back to the pool, where it may be
    // reused. From here on `scrollFactor` points at the object that `_scrollFactor` owns.
    _scrollFactor->set(scrollFactor->get_x(), scrollFactor->get_y());
    scrollFactor->put();
    scrollFactor = _scrollFactor.get();
}

void ArcTypedButtonBase::onDestroy() {
    if (_spriteLabel) _spriteLabel->destroy();
    // With a null label the scroll factor and position steps inside do nothing, so this only lets
    // go of the label destroyed above.
    attachLabel(nullptr);
    onUp = ArcDestroyUtil::destroy(onUp);
    onDown = ArcDestroyUtil::destroy(onDown);
    onOver = ArcDestroyUtil::destroy(onOver);
    onOut = ArcDestroyUtil::destroy(onOut);
    ArcDestroyUtil::putArray(&labelOffsets);
    labelAlphas.clear();
    currentInput = nullptr;
    // The four press queries test for this null and answer false from now on.
    input = nullptr;
    _mouseUp.disconnect();
    _pointerPoint = ArcDestroyUtil::put(_pointerPoint);
    ArcSprite::onDestroy();
}

ArcTypedButtonBase::~ArcTypedButtonBase() = default;

// update and draw

void ArcTypedButtonBase::update(double elapsed) {
    // A callback (the events' and the animation's) may destroy this button or make its owner drop it.
    lang::CallOut guard(*this);
    ArcSprite::update(elapsed);
    // Destroying the button clears `input`, so carrying on after such a callback would end in a
    // null dereference at the last line.
    if (guard.destroyed()) return;
    if (get_visible()) {
        updateButton();
        if (guard.destroyed()) return;
        // Comparing with the last animated status means that several changes between two visible
        // updates start one animation, that of the final status.
        if (_status != lastStatus) {
            updateStatusAnimation();
            if (guard.destroyed()) return;
            lastStatus = _status;
        }
    }
    input->update();
}

void ArcTypedButtonBase::draw() {
    ArcSprite::draw();
    if (_spriteLabel && _spriteLabel->get_visible()) {
        // Handed over at each draw, so a change to the button's cameras reaches the label without
        // any other call.
        _spriteLabel->set_cameras(get_cameras());
        _spriteLabel->draw();
    }
}

// graphics

void ArcTypedButtonBase::loadDefaultGraphic() {
    loadGraphic(DEFAULT_GRAPHIC, true, 80, 20);
}

void ArcTypedButtonBase::graphicLoaded() {
    ArcSprite::graphicLoaded();
    setupAnimation("normal", NORMAL);
    setupAnimation("highlight", HIGHLIGHT);
    setupAnimation("pressed", PRESSED);
}

void ArcTypedButtonBase::setupAnimation(const std::string& name, int frameIndex) {
    if (!animation) return;
    // With a one-frame image the limit is 0, so all three statuses show frame 0; with two frames,
    // pressed (2) falls back to frame 1.
    frameIndex = std::min(frameIndex, numFrames - 1);
    animation->add(name, {frameIndex});
}

void ArcTypedButtonBase::updateStatusAnimation() {
    if (!animation || _status < 0 || _status >= static_cast<int>(statusAnimations.size())) return;
    animation->play(statusAnimations[_status], false, false, 0);
}

bool ArcTypedButtonBase::stampOnAtlas(ArcAtlas& atlas) {
    const std::shared_ptr<ArcGraphic>& graphic = get_graphic();
    if (!graphic) return false;
    std::shared_ptr<ArcNode> node = atlas.addNode(graphic->get_bitmap(), graphic->key);
    if (!node) return false;
    auto      tiles = std::dynamic_pointer_cast<ArcTileFrames>(get_frames());
    // Tiled frames keep their own tile size; other frames are cut to the size of the current
    // frame.
    ArcPoint* tileSize = tiles && tiles->tileSize ? ArcPoint::get(tiles->tileSize->get_x(), tiles->tileSize->get_y())
                                                  : ArcPoint::get(frameWidth, frameHeight);
    set_frames(node->getTileFrames(tileSize));
    if (!_spriteLabel) return true;
    const std::shared_ptr<ArcGraphic>& labelGraphic = _spriteLabel->get_graphic();
    std::shared_ptr<ArcNode>           labelNode =
        labelGraphic ? atlas.addNode(labelGraphic->get_bitmap(), labelGraphic->key) : nullptr;
    if (labelNode) _spriteLabel->set_frames(labelNode->getImageFrame());
    // A label that has no graphic also gives false, although the button itself has been moved by
    // then.
    return labelNode != nullptr;
}

// the pointer

void ArcTypedButtonBase::updateButton() {
    lang::CallOut guard(*this);
    bool          overlap = checkMouseOverlap() || checkTouchOverlap();
    if (guard.destroyed()) return;
    // A pressed button that the pointer leaves goes back to normal here, so a later mouse-up
    // outside finds no pressed status and makes no click. The second condition ends the status
    // when the mouse button that pressed it is let go while still over the button and no mouse-up
    // has reset it already.
    if (_status != NORMAL && (!overlap || (currentInput && currentInput->get_justReleased()))) onOutHandler();
}

bool ArcTypedButtonBase::checkMouseOverlap() {
    const std::shared_ptr<ArcMouse>&      mouse = ArcG::mouse;
    const std::shared_ptr<ArcCameraList>& cameras = get_cameras();
    if (!mouse || !cameras) return false;
    for (const auto& camera : *cameras) {
        if (!camera) continue;
        for (int id : mouseButtons) {
            std::shared_ptr<ArcMouseButton> button = ArcMouseButton::getByID(id);
            // Callbacks run only inside a `checkInput` that returns true. Returning at once means
            // the loops never continue over a camera or button list that a callback has changed or
            // destroyed.
            if (button && checkInput(*mouse, button, button->justPressedPosition, camera.get())) return true;
        }
    }
    return false;
}

bool ArcTypedButtonBase::checkInput(const ArcPointer& pointer, const std::shared_ptr<ArcInput>& pressed,
                                    ArcPoint* pressPosition, ArcCamera* camera) {
    // With a limit of 10, a press at (100, 100) and the pointer now at (100, 112), the distance is
    // 12 and the test fails, so `updateButton` treats the pointer as gone and ends the press. Only
    // the mouse button held in `currentInput` is limited this way. The infinite default skips the
    // measuring.
    if (maxInputMovement != std::numeric_limits<double>::infinity() && pressPosition) {
        double moved = pressPosition->distanceTo(pointer.getScreenPosition(ArcG::camera.get(), ArcPoint::weak()));
        if (moved > maxInputMovement && pressed == currentInput) return false;
    }
    pointer.getWorldPosition(camera, _pointerPoint);
    if (!overlapsPoint(_pointerPoint, true, camera)) return false;
    updateStatus(pressed);
    return true;
}

void ArcTypedButtonBase::updateStatus(const std::shared_ptr<ArcInput>& pressed) {
    // A fresh press counts in any status. Otherwise only a normal button reacts, which keeps the
    // over and down events from firing again on each update while the pointer rests on it. For
    // example, a held mouse button sliding on finds status 0, presses the button to 2, and the
    // next update changes nothing.
    if (pressed->get_justPressed()) {
        currentInput = pressed;
        onDownHandler();
    } else if (_status == NORMAL) {
        if (allowSwiping && pressed->get_pressed()) {
            onDownHandler();
        } else {
            onOverHandler();
        }
    }
}

void ArcTypedButtonBase::onUpEventListener(dais::Event&) {
    // The click callback may destroy this button or make its owner drop it.
    lang::CallOut guard(*this);
    // The pointer isn't tested again here: `PRESSED` stands for "still over the button" because
    // `updateButton` resets the status once the pointer is off it.
    if (get_visible() && get_exists() && get_active() && _status == PRESSED) onUpHandler();
}

// status changes

void ArcTypedButtonBase::onUpHandler() {
    // The status becomes normal, not highlight, even with the pointer still over the button. The
    // next visible update then finds a normal button under the pointer and goes through
    // `onOverHandler`, so the over event fires again after a click.
    set_status(NORMAL);
    input->release();
    currentInput = nullptr;
    // The local pointer keeps the event alive while it fires, even if its callback destroys the
    // button and clears `onUp`. The other handlers do the same.
    if (std::shared_ptr<ArcButtonEvent> event = onUp) event->fire();
}

void ArcTypedButtonBase::onDownHandler() {
    set_status(PRESSED);
    input->press();
    if (std::shared_ptr<ArcButtonEvent> event = onDown) event->fire();
}

void ArcTypedButtonBase::onOverHandler() {
    // While the mouse is disabled the button shows no highlight and fires no over event.
    if (!ArcG::mouse || !ArcG::mouse->enabled) {
        set_status(NORMAL);
        return;
    }
    set_status(HIGHLIGHT);
    if (std::shared_ptr<ArcButtonEvent> event = onOver) event->fire();
}

void ArcTypedButtonBase::onOutHandler() {
    set_status(NORMAL);
    input->release();
    if (std::shared_ptr<ArcButtonEvent> event = onOut) event->fire();
}

// label

void ArcTypedButtonBase::attachLabel(const std::shared_ptr<ArcSprite>& label) {
    // Stored first because both steps below work on `_spriteLabel`. A label replaced here is let
    // go of, not destroyed.
    _spriteLabel = label;
    copyScrollFactorToLabel(scrollFactor);
    updateLabelPosition();
}

void ArcTypedButtonBase::copyScrollFactorToLabel(ArcPoint* point) {
    if (_spriteLabel && _spriteLabel->scrollFactor && point) {
        _spriteLabel->scrollFactor->set(point->get_x(), point->get_y());
    }
}

void ArcTypedButtonBase::updateLabelPosition() {
    // A table shorter than the status leaves the label where it is.
    if (!_spriteLabel || _status < 0 || _status >= static_cast<int>(labelOffsets.size())) return;
    double x = get_x(), y = get_y();
    if (pixelPerfectPosition) {
        x = std::floor(x);
        y = std::floor(y);
    }
    // Only the button's position is rounded down, not the offset: x 10.6 with an offset of -1
    // gives 9 when pixel perfect, 9.6 otherwise.
    _spriteLabel->set_x(x + labelOffsets[_status]->get_x());
    _spriteLabel->set_y(y + labelOffsets[_status]->get_y());
}

void ArcTypedButtonBase::updateLabelAlpha() {
    if (!_spriteLabel || _status < 0 || _status >= static_cast<int>(labelAlphas.size())) return;
    // The factors multiply: a button at alpha 0.5 shows its label at 0.4 when normal, 0.5 when
    // highlighted and 0.25 when pressed.
    _spriteLabel->set_alpha(get_alpha() * labelAlphas[_status]);
}

// properties

int ArcTypedButtonBase::set_status(int value) {
    // Any value is stored unchecked; the code that indexes the per-status tables checks the range.
    // The animation waits for the next visible update.
    _status = value;
    updateLabelAlpha();
    return _status;
}

double ArcTypedButtonBase::set_x(double value) {
    ArcSprite::set_x(value);
    // Runs after the base setter, since it reads the position back from the sprite.
    updateLabelPosition();
    return get_x();
}

double ArcTypedButtonBase::set_y(double value) {
    ArcSprite::set_y(value);
    updateLabelPosition();
    return get_y();
}

double ArcTypedButtonBase::set_alpha(double value) {
    ArcSprite::set_alpha(value);
    updateLabelAlpha();
    return get_alpha();
}

bool ArcTypedButtonBase::get_justReleased() const {
    return input && input->current == ArcInput::JUST_RELEASED;
}

bool ArcTypedButtonBase::get_released() const {
    return input && input->get_released();
}

bool ArcTypedButtonBase::get_pressed() const {
    return input && input->get_pressed();
}

bool ArcTypedButtonBase::get_justPressed() const {
    return input && input->get_justPressed();
}

void ArcTypedButtonBase::listenToStage() {
    std::shared_ptr<dais::Stage> stage = dais::Lib::getStage();
    // The second test keeps a repeated call from adding another listener.
    if (!stage || _mouseUp.connected()) return;
    _mouseUp = stage->connect(dais::MouseEvent::MOUSE_UP, dais::listener(this, &ArcTypedButtonBase::onUpEventListener));
}

}  // namespace arc
