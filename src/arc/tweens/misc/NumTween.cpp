#include "arc/tweens/misc/NumTween.h"

#include "lang/CallOut.h"
#include "lang/PropertyTable.h"
#include "lang/Step.h"

namespace arc {

std::shared_ptr<NumTween> NumTween::tween(double fromValue, double toValue, double duration,
                                          const TweenFunction& tweenFunction) {
    _tweenFunction = tweenFunction;
    value = _start = fromValue;
    _range = toValue - fromValue;
    this->duration = duration;
    start();
    return self<NumTween>();
}

void NumTween::update(double elapsed) {
    // The base step's callbacks may let the tween go: nothing is freed before this step ends. The guard opens only
    // around the call of the function, as the base step's do.
    lang::Step step;
    ArcTween::update(elapsed);
    if (isDestroyed()) return;
    value = _start + _range * scale;
    if (_tweenFunction) {
        lang::CallOut guard(*this);
        _tweenFunction(value);
    }
}

void NumTween::onDestroy() {
    ArcTween::onDestroy();
    _tweenFunction = nullptr;
}

const lang::PropertyTable& NumTween::properties() {
    static const lang::PropertyTable table =
        lang::PropertyTable(&ArcTween::properties()).field<NumTween>("value", &NumTween::value);
    return table;
}

}  // namespace arc
