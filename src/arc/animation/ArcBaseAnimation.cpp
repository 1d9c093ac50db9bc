/*
 * Keeps an animation's frame index and passes it to the controller only while this object is the
 * controller's current animation.
 */
#include "arc/animation/ArcBaseAnimation.h"

#include "arc/animation/ArcAnimationController.h"

namespace arc {

void ArcBaseAnimation::construct(ArcAnimationController* parent, std::optional<std::string> name) {
    _curIndex = 0;
    this->parent = parent;
    this->name = std::move(name);
}

int ArcBaseAnimation::set_curIndex(int index) {
    _curIndex = index;
    // The index is stored first because showing it runs the frame callback, which may destroy this
    // animation.
    if (parent != nullptr && parent->get_curAnim().get() == this) parent->set_frameIndex(index);
    return index;
}

void ArcBaseAnimation::update(double) {}

std::shared_ptr<ArcBaseAnimation> ArcBaseAnimation::clone(ArcAnimationController*) {
    return nullptr;
}

void ArcBaseAnimation::onDestroy() {
    parent = nullptr;
    name.reset();
}

}  // namespace arc
