#include "arc/animation/ArcPrerotatedAnimation.h"

#include <cmath>

#include "arc/animation/ArcAnimationController.h"
#include "lang/Error.h"
#include "lang/Num.h"

namespace arc {

void ArcPrerotatedAnimation::construct(ArcAnimationController* parent, double baked) {
    ArcBaseAnimation::construct(parent, std::string(PREROTATED));
    this->baked = baked;
    rotations = lang::num::floorInt(360 / baked + 0.5);
    // Without a whole step per turn every later angle would be taken modulo 0.
    if (rotations < 1)
        throw lang::Error("Baked rotation angle must be above 0 and at most 720, not " + lang::num::formatFloat(baked));
}

double ArcPrerotatedAnimation::set_angle(double angle) {
    if (std::isnan(angle)) throw lang::Error("angle must not be NaN");
    int old = get_curIndex();
    int degrees = lang::num::floorInt(std::fmod(angle, 360));
    if (degrees < 0) degrees += 360;
    int step = lang::num::mod(lang::num::floorInt(degrees / baked + 0.5), rotations);
    _angle = angle;
    // Last: showing the step calls the frame callback, which may end the sprite and this animation.
    if (step != old) set_curIndex(step);
    return angle;
}

int ArcPrerotatedAnimation::set_curIndex(int index) {
    storeCurIndex(index);
    if (parent != nullptr) parent->set_frameIndex(index);
    return index;
}

std::shared_ptr<ArcBaseAnimation> ArcPrerotatedAnimation::clone(ArcAnimationController* parent) {
    return lang::make<ArcPrerotatedAnimation>(parent, baked);
}

}  // namespace arc
