#include "arc/tweens/misc/AngleTween.h"

#include <cmath>

#include "arc/ArcSprite.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {

std::shared_ptr<AngleTween> AngleTween::tween(double fromAngle, double toAngle, double duration,
                                              const std::shared_ptr<ArcSprite>& sprite) {
    angle = _start = fromAngle;
    _range = toAngle - fromAngle;
    this->duration = duration;
    this->sprite = sprite;
    if (sprite) sprite->set_angle(std::fmod(angle, 360));
    start();
    return self<AngleTween>();
}

void AngleTween::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before the rest of this step has run.
    lang::Step step;
    ArcTween::update(elapsed);
    angle = _start + _range * scale;
    if (sprite) sprite->set_angle(std::fmod(angle, 360));
}

void AngleTween::onDestroy() {
    ArcTween::onDestroy();
    sprite = nullptr;
}

const lang::PropertyTable& AngleTween::properties() {
    static const lang::PropertyTable table =
        lang::PropertyTable(&ArcTween::properties()).field<AngleTween>("angle", &AngleTween::angle);
    return table;
}

}  // namespace arc
