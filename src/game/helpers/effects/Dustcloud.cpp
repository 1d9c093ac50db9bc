/*
 * Plays one short animation per spawn and then returns to the dead state in which a pool can find
 * it. The finish callback set in construct serves every animation.
 */
#include "game/helpers/effects/Dustcloud.h"

#include <cmath>

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/helpers/effects/DustBox.h"

namespace game::helpers::effects {

void Dustcloud::construct(double x, double y) {
    ArcSprite::construct(x, y);
    loadGraphic("assets/images/duust.png", true, 20, 8);
    animation->add("default", {0, 1, 2, 3, 4, 5}, 30, false);
    animation->add("land", {4, 5}, 20, false);
    animation->add("right", {6, 7, 8, 9}, 20, false);
    animation->add("left", {10, 11, 12, 13}, 20, false);
    animation->finishCallback = arc::ArcAnimationController::FinishCallback::bind(this, &Dustcloud::onAnimEnd);
    // For a 20 x 8 frame the offset is (10, 8), so a spawn at (100, 50) draws from (90, 42).
    offset->set(std::floor(get_width() * 0.5), std::floor(get_height()));
    kill();
}

void Dustcloud::spawn(double x, double y, int type) {
    // The cloud is dead between uses, so it is reset before its animation starts.
    reset(x, y);
    const char* name = type == 0 ? "default" : type == 1 ? "land" : type == DustBox::RIGHT ? "right" : "left";
    animation->play(std::string(name));
}

void Dustcloud::onAnimEnd(const std::optional<std::string>&) {
    kill();
}

}  // namespace game::helpers::effects
