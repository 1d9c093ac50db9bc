#include "arc/math/ArcCallbackPoint.h"

#include "lang/Step.h"

namespace arc {

void ArcCallbackPoint::construct(Callback setXCallback, Callback setYCallback, Callback setXYCallback) {
    ArcPoint::construct(0, 0);
    _setXCallback = std::move(setXCallback);
    _setYCallback = std::move(setYCallback);
    _setXYCallback = std::move(setXYCallback);
    if (_setXCallback) {
        if (!_setYCallback) _setYCallback = _setXCallback;
        if (!_setXYCallback) _setXYCallback = _setXCallback;
    }
}

double ArcCallbackPoint::set_x(double value) {
    ArcPoint::set_x(value);
    if (_setXCallback) _setXCallback(this);
    return value;
}

double ArcCallbackPoint::set_y(double value) {
    ArcPoint::set_y(value);
    if (_setYCallback) _setYCallback(this);
    return value;
}

ArcPoint* ArcCallbackPoint::set(double x, double y) {
    // The x callback may let the point's owner go, and with it the point, before the y setter and the both-axes
    // callback run: the step keeps both to the set's end. A callback whose object has gone does nothing.
    lang::Step step;
    ArcPoint::set(x, y);
    if (_setXYCallback) _setXYCallback(this);
    return this;
}

void ArcCallbackPoint::destroy() {
    ArcPoint::destroy();
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

}  // namespace arc
