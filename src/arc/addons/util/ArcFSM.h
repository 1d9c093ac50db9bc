#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "arc/addons/util/ArcFSMState.h"
#include "arc/addons/util/ArcFSMTransitionTable.h"
#include "arc/math/ArcPool.h"
#include "lang/Class.h"
#include "lang/Shared.h"

namespace arc {

class ArcFSMStack;

/// An owner-driven state machine. Each update runs the current state, then the first transition of the table
/// that fires; on a change the old state exits, a state object of the new class (one per class, pooled) enters.
class ArcFSM : public lang::Object, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.util.ArcFSM";

protected:
    friend struct lang::MakeAccess;
    /// The owner is held weakly (see set_owner). A state given here enters at once when there is an owner.
    void construct(lang::Object* owner = nullptr, std::shared_ptr<ArcFSMState> state = nullptr);

public:
    /// Null without one, or once the owner has gone.
    lang::Object* get_owner() const { return _owner.lock().get(); }
    /// Exits the current state on the old owner and enters it on the new one (age back to 0). The owner must be held
    /// by a shared owner (it is followed weakly: a machine whose owner has gone runs no state and asks no condition
    /// about it); one that is not throws lang::Error.
    lang::Object*                       set_owner(lang::Object* owner);
    const std::shared_ptr<ArcFSMState>& get_state() const { return _state; }
    /// A state of the current class changes nothing; otherwise exit, switch, enter. Returns its argument. While the new
    /// state enters, `stateClass` still names the old class; an enter that changes the state again keeps that change.
    /// The state's class must be registered (Class::of), as every class named in a table is.
    std::shared_ptr<ArcFSMState> set_state(std::shared_ptr<ArcFSMState> state);

    /// Runs the current state, then applies the table's answer. Does nothing once destroyed; stops at once when a
    /// state or a condition destroyed the machine, and finishes when one made its owner drop it.
    void update(double elapsed);
    /// Exits the current state once (not again when destroy comes from inside that exit), then drops the state,
    /// table and pools.
    void onDestroy() override;

    /// Class of the current state, or null.
    const lang::Class* stateClass = nullptr;
    /// Seconds since the current state was entered.
    double age = 0;
    /// Read by a stack's name locks; empty unless set.
    std::optional<std::string> name;
    /// Bit mask read by a stack's type locks.
    int type = 0;
    /// The stack the machine was pushed on, held weakly: the stack owns its machines.
    std::weak_ptr<ArcFSMStack> stack;
    /// Null once destroyed.
    lang::Shared<ArcFSMTransitionTable> transitions;

private:
    ArcPool<ArcFSMState>* poolFor(const lang::Class& stateClass);
    /// The current state's exit on `owner`, run once: a set_state, set_owner or destroy from inside it exits nothing,
    /// and after an exit that threw the next change exits again.
    void exitState(lang::Object* owner);

    std::weak_ptr<lang::Object>                                  _owner;
    lang::Shared<ArcFSMState>                                    _state;
    std::map<std::string, std::unique_ptr<ArcPool<ArcFSMState>>> _pools;
    /// True while a state's exit runs.
    bool _exiting = false;
};

}  // namespace arc
