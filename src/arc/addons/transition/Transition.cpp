/*
 * Wraps a tile or fade effect in a substate, so that a state can open it and drive it through
 * setStatus, start and a finish callback. The calls are passed on to the effect, and each checks
 * for a missing one first.
 */
#include "arc/addons/transition/Transition.h"

#include "arc/addons/transition/TransitionData.h"
#include "arc/addons/transition/TransitionFade.h"
#include "arc/addons/transition/TransitionTiles.h"
#include "arc/math/ArcPoint.h"

namespace arc {

void Transition::construct(const std::shared_ptr<TransitionData>& data) {
    ArcSubState::construct(0);
    _effect = createEffect(data);
    if (!_effect) return;
    _effect->scrollFactor->set(0, 0);
    add(_effect);
}

std::shared_ptr<TransitionEffect> Transition::createEffect(const std::shared_ptr<TransitionData>& data) {
    if (!data) return nullptr;
    if (data->type == "tiles") return lang::make<TransitionTiles>(data);
    if (data->type == "fade") return lang::make<TransitionFade>(data);
    return nullptr;
}

void Transition::setStatus(int status) {
    if (_effect) _effect->setStatus(status);
}

void Transition::start(int status) {
    if (_effect) _effect->start(status);
}

void Transition::update(double elapsed) {
    ArcSubState::update(elapsed);
    // The substate's own update has already reached the effect as a member, so a step of 0.01
    // seconds advances it by 0.02.
    if (_effect) _effect->update(elapsed);
}

void Transition::onDestroy() {
    ArcSubState::onDestroy();
    // Must come before the effect is dropped, since the setter does nothing without one.
    set_finishCallback(nullptr);
    if (_effect) _effect->destroy();
    _effect = nullptr;
}

lang::Callback<void()> Transition::get_finishCallback() const {
    return _effect ? _effect->finishCallback : nullptr;
}

lang::Callback<void()> Transition::set_finishCallback(const lang::Callback<void()>& callback) {
    if (!_effect) return nullptr;
    _effect->finishCallback = callback;
    return callback;
}

}  // namespace arc
