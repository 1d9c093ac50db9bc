#include "arc/tweens/ArcTimerManager.h"

#include <algorithm>

#include "arc/tweens/ArcTimer.h"
#include "lang/CallOut.h"

namespace arc {

void ArcTimerManager::construct(std::shared_ptr<ArcSignal0> preStateSwitch) {
    // A plugin with nothing to draw.
    set_visible(false);
    if (preStateSwitch) _preStateSwitch = preStateSwitch->connect(this, &ArcTimerManager::clear);
}

ArcTimerManager::~ArcTimerManager() = default;

void ArcTimerManager::add(const std::shared_ptr<ArcTimer>& timer) {
    if (!isDestroyed()) _timers.push_back(timer);
}

void ArcTimerManager::remove(const ArcTimer* timer) {
    auto found = std::find_if(_timers.begin(), _timers.end(), [timer](const auto& t) { return t.get() == timer; });
    if (found == _timers.end()) return;
    *found = _timers.back();
    _timers.pop_back();
}

void ArcTimerManager::update(double elapsed) {
    std::vector<std::shared_ptr<ArcTimer>> looped;
    for (const auto& timer : _timers) {
        if (!timer->active || timer->finished || timer->time < 0) continue;
        int loopsBefore = timer->get_elapsedLoops();
        timer->update(elapsed);
        if (timer->get_elapsedLoops() != loopsBefore) looped.push_back(timer);
    }
    if (looped.empty()) return;
    lang::CallOut guard(*this);
    for (const auto& timer : looped) {
        timer->onLoopFinished();
        if (guard.destroyed()) return;
    }
}

void ArcTimerManager::completeAll() {
    lang::CallOut                          guard(*this);
    std::vector<std::shared_ptr<ArcTimer>> running;
    for (const auto& timer : _timers) {
        if (timer->loops > 0 && timer->active) running.push_back(timer);
    }
    for (const auto& timer : running) {
        // Bounded by the loops left now, so a callback that restarts or pauses its timer cannot loop forever.
        int remaining = timer->get_loopsLeft();
        for (int i = 0; i < remaining && !timer->finished && timer->active; ++i) {
            timer->update(timer->time - timer->_timeCounter);
            timer->onLoopFinished();
            if (guard.destroyed()) return;
        }
    }
}

void ArcTimerManager::clear() {
    for (const auto& timer : _timers) timer->_inManager = false;
    _timers.clear();
}

void ArcTimerManager::forEach(const std::function<void(const std::shared_ptr<ArcTimer>&)>& function) const {
    lang::CallOut guard(*this);
    guard.each(_timers, function);
}

void ArcTimerManager::onDestroy() {
    clear();
    _preStateSwitch.disconnect();
    ArcBasic::onDestroy();
}

}  // namespace arc
