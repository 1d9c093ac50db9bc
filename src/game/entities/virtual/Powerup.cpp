/*
 * Runs a power-up from its fade-in to its collection. `spawn` places it transparent with its
 * animation paused and starts a tween, whose end in `onSpawnedIn` makes it collectable. From then
 * on `update` counts its time down and `collect` tells the listeners and kills it. The effect
 * itself is left to those listeners.
 */
#include "game/entities/virtual/Powerup.h"

#include <vector>

#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "game/Reg.h"
#include "game/helpers/SheetBox.h"
#include "game/helpers/SoundBank.h"
#include "lang/CallOut.h"
#include "lang/Dynamic.h"

namespace game::entities::virtual_ {

// These names double as animation names in `spawn`, so they must match the ones added in
// `initGraphic`. A value outside the enum falls back to "score".
std::string toString(PU type) {
    switch (type) {
        case PU::ghost:
            return "ghost";
        case PU::invincible:
            return "invincible";
        case PU::stun:
            return "stun";
        case PU::life:
            return "life";
        case PU::combo:
            return "combo";
        case PU::score:
            return "score";
    }
    return "score";
}

namespace {

/// The score frame held for 50 frames, then the four flashing ones.
std::vector<int> scoreIndices() {
    // Played at 30 frames a second, the 54 entries loop every 1.8 s, about 1.67 s of it on the
    // still frame.
    std::vector<int> indices(50, 1);
    indices.insert(indices.end(), {2, 3, 4, 5});
    return indices;
}

}  // namespace

void Powerup::construct(double x, double y, PU kind) {
    QuvSprite::construct(x, y);
    collidesWithPlayer = true;
    collidesWithWorld = false;
    set_type(kind);
    sigCollected = lang::make<Signal>();
    initGraphic();
    _phaseInTimer = _phaseTime;
    collectable = false;
}

void Powerup::onDestroy() {
    if (sigCollected) sigCollected->removeAll();
    QuvSprite::onDestroy();
}

PU Powerup::set_type(PU value) {
    // Saved before the overwrite; setting the same type twice makes both equal.
    _prevType = type;
    return type = value;
}

void Powerup::initGraphic() {
    set_frames(helpers::SheetBox::get_instance()->getSheet(SHEET));
    animation->addByIndices("score", "score", scoreIndices(), ".png", 30, true);
    animation->addByIndices("ghost", "ghost", {1, 2, 3}, ".png", 15, true);
    animation->addByIndices("combo", "combo", {1, 2, 3}, ".png", 10, true);
    animation->addByIndices("invincible", "invincible", {1, 2, 3}, ".png", 10, true);
    animation->addByIndices("life", "life", {1, 2, 3, 4}, ".png", 10, true);
    animation->addByIndices("stun", "stun", {1, 2, 3}, ".png", 10, true);
    set_width(frameWidth);
    set_height(frameHeight);
}

void Powerup::spawn(double x, double y, std::optional<PU> newType) {
    if (newType) set_type(*newType);
    reset(x, y);
    _timer = _existTime;
    _phaseInTimer = _phaseTime;
    collectable = false;
    animation->play(virtual_::toString(type));
    // Playing and then pausing shows the right picture, held still, during the fade.
    animation->pause();
    set_alpha(0);
    Reg::soundBank->playSound("spawnin");
    arc::ArcTween::tween(self<Powerup>(), lang::Dynamic::makeRecord({{"alpha", 1.0}}), _phaseTime,
                         {.onComplete = arc::TweenCallback::bind(this, &Powerup::onSpawnedIn)});
}

void Powerup::onSpawnedIn(arc::ArcTween* /*tween*/) {
    set_alpha(1);
    collectable = true;
    animation->play(virtual_::toString(type));
}

void Powerup::collect() {
    // Touching it during the fade-in has no effect.
    if (!collectable) return;
    // A listener may destroy this power-up or make its owner drop it.
    lang::CallOut guard(*this);
    sigCollected->dispatch(self<Powerup>());
    // Killed after the signal, so listeners still find it alive.
    if (!guard.destroyed()) kill();
}

void Powerup::update(double elapsed) {
    QuvSprite::update(elapsed);
    // The fade does not use up the lifetime, as the countdown waits until the power-up is
    // collectable.
    if (!get_alive() || !collectable) return;
    set_alpha(1);
    _timer -= elapsed;
}

}  // namespace game::entities::virtual_
