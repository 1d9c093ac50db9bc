#include "arc/tweens/misc/NumTween.h"

#include "lang/CallOut.h"
#include "lang/PropertyTable.h"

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
    lang::CallOut guard(*this);
    ArcTween::update(elapsed);
    if (guard.destroyed()) return;
    value = _start + _range * scale;
    _tweenFunction.callIfSet(value);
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
