/*
 * Makes the controller on first access with the frame index recorded until then; destroying it
 * also drops the sprite, so later access yields null instead of a new controller.
 */
#include "arc/animation/ArcLazyAnimationController.h"

#include <utility>

#include "arc/util/ArcDestroyUtil.h"

namespace arc {

ArcAnimationController* ArcLazyAnimationController::get() const {
    if (!_controller && _sprite != nullptr) _controller = lang::make<ArcAnimationController>(_sprite, _frameIndex);
    return _controller.get();
}

void ArcLazyAnimationController::noteFrameIndex(int index) {
    if (!_controller) _frameIndex = index;
}

ArcLazyAnimationController& ArcLazyAnimationController::operator=(ArcLazyAnimationController&& other) noexcept {
    if (this == &other) return *this;
    destroyController();
    // Clearing the other's sprite keeps it from making another controller, and the move leaves its
    // destructor none to destroy.
    _sprite = std::exchange(other._sprite, nullptr);
    _controller = std::move(other._controller);
    _frameIndex = std::exchange(other._frameIndex, -1);
    return *this;
}

ArcLazyAnimationController::~ArcLazyAnimationController() {
    destroyController();
}

void ArcLazyAnimationController::destroyController() {
    _controller = ArcDestroyUtil::destroy(_controller);
    _sprite = nullptr;
    _frameIndex = -1;
}

}  // namespace arc
