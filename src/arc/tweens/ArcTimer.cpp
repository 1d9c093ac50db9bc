/*
 * Counts elapsed time into loops and keeps the timer's mark of being listed by its manager. The
 * manager's step calls update, which only moves counters, then onLoopFinished on timers whose loop
 * count grew. Starting and cancelling keep the mark and the list in step, so one timer is not
 * added twice.
 */
#include "arc/tweens/ArcTimer.h"

#include <cmath>
#include <cstdlib>

#include "arc/tweens/ArcTimerManager.h"
#include "lang/OwnerLink.h"

namespace arc {

void ArcTimer::construct(ArcTimerManager* timerManager) {
    if (timerManager) {
        manager = lang::ownerLink(timerManager, "A timer's manager");
    } else {
        manager = globalManager;
    }
}

ArcTimer& ArcTimer::start(double newTime, const Callback& callback, int newLoops) {
    if (auto timers = manager.lock(); timers && !_inManager) {
        timers->add(self<ArcTimer>());
        _inManager = true;
    }
    active = true;
    finished = false;
    time = std::abs(newTime);
    // INT32_MIN has no positive int counterpart, so std::abs would overflow on it.
    loops = newLoops == INT32_MIN ? INT32_MAX : std::abs(newLoops);
    onComplete = callback;
    _timeCounter = 0;
    _loopsCounter = 0;
    return *this;
}

ArcTimer& ArcTimer::reset(double newTime) {
    if (newTime < 0) newTime = time;
    return start(newTime, onComplete, loops);
}

void ArcTimer::cancel() {
    finished = true;
    active = false;
    if (auto timers = manager.lock(); timers && _inManager) {
        timers->remove(this);
        _inManager = false;
    }
}

void ArcTimer::onDestroy() {
    onComplete = nullptr;
}

void ArcTimer::update(double elapsed) {
    _timeCounter += elapsed;
    // With time 0.5, an elapsed 1.2 counts two loops and carries 0.2 over.
    while (_timeCounter >= time && active && !finished) {
        _timeCounter -= time;
        ++_loopsCounter;
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // A zero-length loop would never stop catching up: one per step.
        if (time <= 0) break;
    }
}

void ArcTimer::onLoopFinished() {
    // Leaving the manager first lets the callback start this timer again as a fresh entry.
    if (finished) cancel();
    onComplete.callIfSet(this);
}

}  // namespace arc
