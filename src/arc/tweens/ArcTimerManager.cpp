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
    if (isDestroyed()) return;
    timer->_managerSlot = _timers.size();
    _timers.push_back(timer);
}

void ArcTimerManager::remove(const ArcTimer* timer) {
    // A timer is listed once, while `_inManager`, at the slot it keeps; one that is not is looked for.
    std::size_t slot = timer->_managerSlot;
    if (slot >= _timers.size() || _timers[slot].get() != timer) {
        auto found = std::find_if(_timers.begin(), _timers.end(), [timer](const auto& t) { return t.get() == timer; });
        if (found == _timers.end()) return;
        slot = static_cast<std::size_t>(found - _timers.begin());
    }
    _timers.swapRemove(slot);
    if (slot < _timers.size()) _timers[slot]->_managerSlot = slot;
}

void ArcTimerManager::update(double elapsed) {
    // Advancing calls no user code, so it needs no guard; the callbacks come after, in list order, each though an
    // earlier one took its timer out.
    const std::size_t from = _looped.size();
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        ArcTimer& timer = *_timers[i];
        if (!timer.active || timer.finished || timer.time < 0) continue;
        int loopsBefore = timer.get_elapsedLoops();
        timer.update(elapsed);
        if (timer.get_elapsedLoops() != loopsBefore) _looped.push_back(_timers[i]);
    }
    if (_looped.size() == from) return;
    lang::CallOut guard(*this);
    const struct TakenBack {
        std::vector<lang::Shared<ArcTimer>>& list;
        std::size_t                          from;
        ~TakenBack() {
            if (list.size() > from) list.resize(from);
        }
    } takenBack{_looped, from};
    for (std::size_t i = from; i < _looped.size(); ++i) {
        const std::shared_ptr<ArcTimer> timer = _looped[i];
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
