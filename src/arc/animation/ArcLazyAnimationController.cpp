#include "arc/animation/ArcLazyAnimationController.h"

#include "arc/util/ArcDestroyUtil.h"

namespace arc {

ArcAnimationController* ArcLazyAnimationController::get() const {
    if (!_controller && _sprite != nullptr) _controller = lang::make<ArcAnimationController>(_sprite, _frameIndex);
    return _controller.get();
}

void ArcLazyAnimationController::noteFrameIndex(int index) {
    if (!_controller) _frameIndex = index;
}

void ArcLazyAnimationController::release() {
    _controller = ArcDestroyUtil::destroy(_controller);
    _sprite = nullptr;
    _frameIndex = -1;
}

}  // namespace arc
