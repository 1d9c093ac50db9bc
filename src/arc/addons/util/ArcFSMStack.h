#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/addons/util/ArcFSMStackSignal.h"
#include "arc/util/IArcDestroyable.h"
#include "lang/Connection.h"
#include "lang/WalkList.h"

namespace arc {

class ArcFSM;

/// Runs machines in order with one update. Changes to the list take effect at the start of the next update;
/// machines can be skipped for one pass by name, by type bits, or all remaining. The stack owns its machines.
class ArcFSMStack : public ArcFSMStackSignal, public IArcDestroyable {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.util.ArcFSMStack";

protected:
    friend struct lang::MakeAccess;
    /// Listens to the global lock.
    void construct();

public:
    /// Stops listening, so a stack dropped without destroy leaves no dangling listener.
    ~ArcFSMStack() override;

    /// True when the running list is empty (pending changes not counted).
    bool get_isEmpty() const { return _stack.empty(); }
    void push(const std::shared_ptr<ArcFSM>& fsm);
    void unshift(const std::shared_ptr<ArcFSM>& fsm);
    /// Takes the last pending machine, locks its name, destroys and returns it; null when there is none.
    std::shared_ptr<ArcFSM> pop();
    /// Takes the first pending machine, destroys and returns it; null when there is none.
    std::shared_ptr<ArcFSM> shift();
    /// Takes the machine out of the pending list; if it was there, locks its name and destroys it.
    void remove(const std::shared_ptr<ArcFSM>& fsm);
    /// remove for every machine of the running list with that name.
    void removeByName(const std::optional<std::string>& name);
    void lock(const std::optional<std::string>& name);
    void lockType(int type);
    void lockRemaining();
    /// Applies pending changes, runs every machine not locked, then clears the locks; stops at once when a machine
    /// destroyed the stack, and finishes when one made its owner drop it.
    void update(double elapsed);
    /// Destroys every running machine, locks the rest of a pass and stops listening.
    void onDestroy() override;

private:
    std::vector<std::shared_ptr<ArcFSM>>& pending();
    bool                                  isLocked(const ArcFSM& fsm) const;

    lang::WalkList<std::shared_ptr<ArcFSM>>             _stack;
    std::optional<std::vector<std::shared_ptr<ArcFSM>>> _alteredStack;
    bool                                                _hasLocks = false;
    std::vector<std::optional<std::string>>             _lockedNames;
    int                                                 _lockedTypes = 0;
    bool                                                _lockRemaining = false;
    /// The class-wide lock signal's handler; cut by destroy, or with a stack dropped without it.
    lang::Connection _lockListener;
};

}  // namespace arc
