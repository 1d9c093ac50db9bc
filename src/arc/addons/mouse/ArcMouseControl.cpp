#include "arc/addons/mouse/ArcMouseControl.h"

#include <algorithm>
#include <utility>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/addons/mouse/ArcExtendedSprite.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/math/ArcMath.h"
#include "arc/math/ArcPoint.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/Dynamic.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"

namespace arc {

namespace {

int rankOf(ArcExtendedSprite& sprite) {
    lang::Dynamic value = lang::PropertyTable::read(&sprite, ArcMouseControl::sortIndex);
    return value.isNumber() ? lang::num::toInt(value.asFloat()) : 0;
}

/// Calls one of the sprite's handlers through a reference of its own: the user's callback inside may destroy the
/// sprite, which makes the plugin let go of it, and its group may already have dropped it.
void callOn(ArcMouseControl::Candidate sprite, void (ArcExtendedSprite::*handler)()) {
    ((*sprite).*handler)();
}

}  // namespace

void ArcMouseControl::construct() {
    ArcBasic::construct();
    ArcDestroyUtil::put(_clickCoords);
    _clickCoords = ArcPoint::get(0, 0);
}

void ArcMouseControl::update(double) {
    const auto& mouse = *ArcG::mouse;
    _speedX = mouse.screenX - _oldX;
    _speedY = mouse.screenY - _oldY;
    _oldX = mouse.screenX;
    _oldY = mouse.screenY;
    if (_hasClickTarget) {
        if (!mouse.get_pressed()) {
            releaseMouse();
        } else if (auto target = _clickTarget.lock();
                   !isDragging && target && target->draggable && _clickCoords &&
                   (mouse.x != _clickCoords->get_x() || mouse.y != _clickCoords->get_y())) {
            isDragging = true;
            dragTarget = target;
            callOn(target, &ArcExtendedSprite::startDrag);
        }
        if (linkToDeadZone) {
            if (!ArcMath::mouseInArcRect(mouse, false, ArcG::camera ? ArcG::camera->deadzone : nullptr)) {
                releaseMouse();
            }
        } else if (!ArcMath::mouseInArcRect(mouse, true, mouseZone)) {
            releaseMouse();
        }
    } else if (mouse.get_pressed() && !_clickStack.empty()) {
        assignClickedSprite();
    }
    // Candidates of a press that ended before they were weighed must not win the next press.
    if (!mouse.get_pressed()) _clickStack.clear();
}

void ArcMouseControl::onDestroy() {
    clear();
}

void ArcMouseControl::addToStack(ArcExtendedSprite* candidate) {
    if (mouseZone && !ArcMath::pointInArcRect(ArcG::mouse->x, ArcG::mouse->y, mouseZone)) return;
    _clickStack.push_back(candidate->self<ArcExtendedSprite>());
}

void ArcMouseControl::clear() {
    _clickCoords = ArcDestroyUtil::put(_clickCoords);
    // The press and the drag end before their handlers run: a clear from inside them (the plugin's destroy from a
    // release or stop-drag callback) finds neither to end again.
    std::shared_ptr<ArcExtendedSprite> clicked = std::exchange(_clickTarget, {}).lock();
    std::shared_ptr<ArcExtendedSprite> dragged = std::exchange(dragTarget, {}).lock();
    _hasClickTarget = false;
    isDragging = false;
    if (clicked) callOn(clicked, &ArcExtendedSprite::mouseReleasedHandler);
    // The release handler above has already stopped the target's drag; stopping it again would call back and
    // snap twice.
    if (dragged && dragged->isDragged) callOn(dragged, &ArcExtendedSprite::stopDrag);
    _speedX = 0;
    _speedY = 0;
    mouseZone = nullptr;
    linkToDeadZone = false;
}

void ArcMouseControl::dropDrag() {
    dragTarget.reset();
    isDragging = false;
}

void ArcMouseControl::forget(ArcExtendedSprite* sprite) {
    if (_clickTarget.lock().get() == sprite) {
        _clickTarget.reset();
        _hasClickTarget = false;
    }
    if (dragTarget.lock().get() == sprite) {
        dragTarget.reset();
        isDragging = false;
    }
    std::erase_if(_clickStack, [sprite](const std::weak_ptr<ArcExtendedSprite>& candidate) {
        auto live = candidate.lock();
        return !live || live.get() == sprite;
    });
}

int ArcMouseControl::sortHandler(const Candidate& a, const Candidate& b) const {
    const int ka = rankOf(*a);
    const int kb = rankOf(*b);
    if (ka < kb) return sortOrder;
    if (ka > kb) return -sortOrder;
    return 0;
}

void ArcMouseControl::assignClickedSprite() {
    std::vector<Candidate> candidates;
    for (const auto& candidate : _clickStack) {
        if (auto live = candidate.lock()) candidates.push_back(std::move(live));
    }
    if (candidates.empty()) {
        _clickStack.clear();
        return;
    }
    if (candidates.size() >= 2) {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [this](const Candidate& a, const Candidate& b) { return sortHandler(a, b) < 0; });
    }
    Candidate target = candidates.back();
    _clickTarget = target;
    _clickCoords = ArcG::mouse->getWorldPosition(ArcG::camera.get(), _clickCoords ? _clickCoords : ArcPoint::get());
    _hasClickTarget = true;
    callOn(target, &ArcExtendedSprite::mousePressedHandler);
    _clickStack.clear();
}

void ArcMouseControl::releaseMouse() {
    // The press ends before its release handler runs, as in `clear`: a clear from inside the handler releases
    // nothing a second time, and a drag that the handler's callbacks start stays.
    std::shared_ptr<ArcExtendedSprite> target = std::exchange(_clickTarget, {}).lock();
    _hasClickTarget = false;
    isDragging = false;
    dragTarget.reset();
    if (target) callOn(target, &ArcExtendedSprite::mouseReleasedHandler);
}

}  // namespace arc
