#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "arc/ArcBasic.h"
#include "arc/util/ArcSignal.h"
#include "lang/Connection.h"
#include "lang/Shared.h"
#include "lang/WalkList.h"

namespace arc {

class ArcTimer;

/// Advances timers once per game step with an explicit elapsed time; the engine runs it as its first plugin.
/// It empties itself when the state-switch signal it was given is dispatched.
class ArcTimerManager : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "arc.util.ArcTimerManager";

protected:
    friend struct lang::MakeAccess;
    /// Listens to preStateSwitch (when given) to drop every timer at a state switch.
    void construct(std::shared_ptr<ArcSignal0> preStateSwitch = nullptr);

public:
    /// Stops listening, so a manager dropped without destroy leaves no listener behind.
    ~ArcTimerManager() override;

    /// Appends without a check; timers keep their own mark against a second entry.
    void add(const std::shared_ptr<ArcTimer>& timer);
    /// Moves the last timer into the removed one's place; found from the slot the timer keeps, with no search.
    void remove(const ArcTimer* timer);
    /// Advances every active timer, then calls back each timer that completed a loop, in list order; a callback
    /// that destroys this manager ends the step there, one that drops it lets the step finish.
    void update(double elapsed) override;
    /// Runs every finite active timer to its end at once, one callback per remaining loop; stops as `update` does.
    void completeAll();
    /// Drops every timer without cancelling it; a dropped timer can be started again.
    void clear();
    void forEach(const std::function<void(const std::shared_ptr<ArcTimer>&)>& function) const;
    /// clear, stop listening to the state switch; updates do nothing afterwards.
    void onDestroy() override;

    size_t numTimers() const { return _timers.size(); }

private:
    lang::WalkList<std::shared_ptr<ArcTimer>> _timers;
    /// The timers that completed a loop in a running update, to call back once all are advanced; it keeps its room,
    /// so a frame allocates nothing for them. An update run from a callback appends after, and takes out, its own.
    std::vector<lang::Shared<ArcTimer>> _looped;
    /// Clears the timers before each state switch; cut by destroy, or with a manager dropped without it.
    lang::Connection _preStateSwitch;
};

}  // namespace arc
