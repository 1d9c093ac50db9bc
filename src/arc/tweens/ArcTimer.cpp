#include "arc/tweens/ArcTimer.h"

#include <cmath>
#include <cstdlib>

#include "arc/tweens/ArcTimerManager.h"

namespace arc {

void ArcTimer::construct(ArcTimerManager* timerManager) {
    manager = timerManager ? timerManager : globalManager.get();
}

ArcTimer& ArcTimer::start(double newTime, const Callback& callback, int newLoops) {
    if (manager && !_inManager) {
        manager->add(self<ArcTimer>());
        _inManager = true;
    }
    active = true;
    finished = false;
    time = std::abs(newTime);
    loops = newLoops == INT32_MIN ? INT32_MAX : std::abs(newLoops);
    // A callback bound to a shared object holds it for each call, so the object may drop itself from inside.
    onComplete = callback.holdingObject();
    _timeCounter = 0;
    _loopsCounter = 0;
    return *this;
}

ArcTimer& ArcTimer::reset(double newTime) {
    if (newTime < 0) newTime = time;
    Callback callback = onComplete;
    return start(newTime, callback, loops);
}

void ArcTimer::cancel() {
    finished = true;
    active = false;
    if (manager && _inManager) {
        manager->remove(this);
        _inManager = false;
    }
}

void ArcTimer::onDestroy() {
    onComplete = nullptr;
}

void ArcTimer::update(double elapsed) {
    _timeCounter += elapsed;
    while (_timeCounter >= time && active && !finished) {
        _timeCounter -= time;
        ++_loopsCounter;
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // A zero-length loop would never stop catching up: one per step.
        if (time <= 0) break;
    }
}

void ArcTimer::onLoopFinished() {
    if (finished) cancel();
    Callback callback = onComplete;
    if (callback) callback(this);
}

}  // namespace arc
