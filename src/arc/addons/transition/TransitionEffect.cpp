#include "arc/addons/transition/TransitionEffect.h"

#include <utility>

#include "arc/addons/transition/TransitionData.h"
#include "arc/tweens/ArcTimer.h"
#include "lang/CallOut.h"

namespace arc {

void TransitionEffect::construct(const std::shared_ptr<TransitionData>& data) {
    _finalDelayTime = 0;
    finished = false;
    _started = false;
    _data = data;
    ArcTypedSpriteGroup<ArcSprite>::construct();
}

void TransitionEffect::start(int status) {
    _started = true;
    _endStatus = status == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY;
}

void TransitionEffect::setStatus(int) {}

void TransitionEffect::delayThenFinish() {
    // The timer may outlive the effect: a state left early drops it without freeing the timer's manager.
    std::weak_ptr<lang::Object> weak = weak_from_this();
    lang::make<ArcTimer>()->start(
        _finalDelayTime,
        [weak](ArcTimer* timer) {
            if (auto self = weak.lock()) static_cast<TransitionEffect*>(self.get())->onFinish(timer);
        },
        1);
}

void TransitionEffect::onFinish(ArcTimer*) {
    finished = true;
    // Taken out before the call: a finish that sets the next one and starts the effect again keeps it.
    lang::Callback<void()> finish = std::exchange(finishCallback, nullptr);
    if (!finish) return;
    // The callback may destroy or drop this effect (its state leaves, and the transition with it).
    lang::CallOut guard(*this);
    finish();
}

void TransitionEffect::onDestroy() {
    ArcTypedSpriteGroup<ArcSprite>::onDestroy();
    finishCallback = nullptr;
}

}  // namespace arc
