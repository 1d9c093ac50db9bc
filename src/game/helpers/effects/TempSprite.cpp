/*
 * Cuts a sheet into a non-looping animation, plays it on activation and kills the sprite from the
 * finish callback. initGraphics must run before activate, which plays the animation added there.
 */
#include "game/helpers/effects/TempSprite.h"

#include <memory>
#include <vector>

#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "lang/Num.h"

namespace game::helpers::effects {

namespace {
constexpr int FRAME_RATE = 16;
}

void TempSprite::construct(double x, double y) {
    QuvSprite::construct(x, y);
}

void TempSprite::initGraphics(const std::string& path, int frameWidth, int frameHeight, int frameCount) {
    loadGraphic(path, true, frameWidth, frameHeight);
    auto frames = std::make_shared<std::vector<int>>();
    for (int i = 0; i < frameCount; ++i) frames->push_back(i);
    animation->add("default", frames, FRAME_RATE, false);
    offset->set(lang::num::toInt(get_width() * 0.5), lang::num::toInt(get_height() * 0.5));
    // A listener already set is kept; it must then call animDone or kill the sprite itself.
    if (!animation->finishCallback) {
        animation->finishCallback = arc::ArcAnimationController::FinishCallback::bind(this, &TempSprite::animDone);
    }
}

void TempSprite::animDone(const std::optional<std::string>& name) {
    // Other animations added by a subclass can end without killing the sprite.
    if (name == "default") kill();
}

void TempSprite::activate(double x, double y) {
    reset(x, y);
    animation->play("default");
}

}  // namespace game::helpers::effects
