#pragma once

#include <cstddef>
#include <memory>

#include "arc/util/IArcDestroyable.h"
#include "lang/Callback.h"
#include "lang/Object.h"

namespace arc {

class ArcTimerManager;

/// A countdown of `loops` loops of `time` seconds (0 loops: endless). Its manager advances it once per step and
/// calls onComplete at most once per step, after all timers of the step have been advanced.
class ArcTimer : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.util.ArcTimer";
    using Callback = lang::Callback<void(ArcTimer*)>;

    // The engine's timer manager, set by the plugin front end at engine start.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    /// The manager of timers made without one; the plugin front end sets it at engine start.
    static inline std::shared_ptr<ArcTimerManager> globalManager;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

protected:
    friend struct lang::MakeAccess;
    /// Null takes the global manager of this moment; a manager that no shared owner holds is refused (throws).
    void construct(ArcTimerManager* manager = nullptr);

public:
    /// (Re)starts from zero; negative time and loops count as their absolute values. A running timer keeps its
    /// place in the manager.
    ArcTimer& start(double time = 1, const Callback& onComplete = nullptr, int loops = 1);
    /// Starts again with the same callback and loops; a negative newTime keeps the current time.
    ArcTimer& reset(double newTime = -1);
    /// Stops without calling back and leaves the manager.
    void cancel();
    /// Drops the callback; a running timer goes on counting silently.
    void onDestroy() override;

    // called by the manager
    /// Advances the counters; never calls back. A timer of time 0 completes at most one loop per call.
    void update(double elapsed);
    /// Finishes the timer when its last loop ended, then calls back.
    void onLoopFinished();

    double get_timeLeft() const { return time - _timeCounter; }
    double get_elapsedTime() const { return _timeCounter; }
    /// Zero or negative for an endless timer.
    int get_loopsLeft() const { return loops - _loopsCounter; }
    int get_elapsedLoops() const { return _loopsCounter; }
    /// 0 when time is 0.
    double get_progress() const { return time > 0 ? _timeCounter / time : 0; }

    /// Held weakly: a timer that outlives its manager starts and cancels without one.
    std::weak_ptr<ArcTimerManager> manager;
    double                         time = 0;
    int                            loops = 0;
    bool                           active = false;
    bool                           finished = false;
    Callback                       onComplete;

private:
    friend class ArcTimerManager;

    double _timeCounter = 0;
    int    _loopsCounter = 0;
    bool   _inManager = false;
    /// The timer's slot in its manager's list while `_inManager`, so a removal needs no search.
    std::size_t _managerSlot = 0;
};

}  // namespace arc
