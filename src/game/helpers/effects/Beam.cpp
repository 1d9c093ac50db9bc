/*
 * Shows a short-lived beam above a point. construct prepares the animation and its finish callback
 * once; each reset then places the sprite and replays it, update fades it, and the callback ends
 * it.
 */
#include "game/helpers/effects/Beam.h"

#include "arc/animation/ArcAnimationController.h"

namespace game::helpers::effects {

void Beam::construct(double x, double y) {
    ArcSprite::construct(x, y);
    loadGraphic("assets/images/beam.png", true, 16, 480);
    animation->add("default", {0, 1, 2}, 15, false);
    set_alpha(0.6);
    animation->finishCallback = arc::ArcAnimationController::FinishCallback::bind(this, &Beam::onFinish);
    setSize(12, get_height());
}

void Beam::reset(double x, double y) {
    ArcSprite::reset(x, y);
    // The given point becomes the bottom centre: with the width of 12 set in construct, x 100
    // becomes 94.
    set_x(get_x() - get_width() * 0.5);
    set_y(get_y() - get_height());
    animation->play(std::string("default"));
    set_alpha(0.8);
}

void Beam::update(double elapsed) {
    ArcSprite::update(elapsed);
    set_alpha(get_alpha() - 0.2);
}

void Beam::onFinish(const std::optional<std::string>&) {
    kill();
}

}  // namespace game::helpers::effects
