/*
 * Updates a list of state machines in order, skipping those locked by name, by type bits or by a
 * lock on all that remain. Edits go to a pending copy that replaces the running list when the next
 * update begins, so a pass walks a list that stays put. Locks gather during or between passes and
 * are cleared when a pass has run to its end.
 */
#include "arc/addons/util/ArcFSMStack.h"

#include <algorithm>

#include "arc/addons/util/ArcFSM.h"
#include "arc/util/ArcDestroyUtil.h"
#include "lang/CallOut.h"

namespace arc {

void ArcFSMStack::construct() {
    _lockListener = lockSignal().connect(this, &ArcFSMStack::lockType);
}

ArcFSMStack::~ArcFSMStack() = default;

// The first edit since the last swap copies the running list; later edits join that copy, so none
// is lost. The reference goes stale once `update` takes the list over.
std::vector<std::shared_ptr<ArcFSM>>& ArcFSMStack::pending() {
    if (!_alteredStack) _alteredStack = _stack.items();
    return *_alteredStack;
}

void ArcFSMStack::push(const std::shared_ptr<ArcFSM>& fsm) {
    fsm->stack = weakSelf<ArcFSMStack>();
    pending().push_back(fsm);
}

void ArcFSMStack::unshift(const std::shared_ptr<ArcFSM>& fsm) {
    fsm->stack = weakSelf<ArcFSMStack>();
    pending().insert(pending().begin(), fsm);
}

std::shared_ptr<ArcFSM> ArcFSMStack::pop() {
    auto& list = pending();
    if (list.empty()) return nullptr;
    auto fsm = list.back();
    list.pop_back();
    // Must come before the destroy, which clears the machine's name. Other machines with the same
    // name are held back too until a pass ends.
    lock(fsm->name);
    ArcDestroyUtil::destroy(fsm);
    return fsm;
}

std::shared_ptr<ArcFSM> ArcFSMStack::shift() {
    auto& list = pending();
    if (list.empty()) return nullptr;
    auto fsm = list.front();
    list.erase(list.begin());
    ArcDestroyUtil::destroy(fsm);
    return fsm;
}

void ArcFSMStack::remove(const std::shared_ptr<ArcFSM>& fsm) {
    auto& list = pending();
    auto  found = std::find(list.begin(), list.end(), fsm);
    // A machine already taken out is neither locked nor destroyed a second time.
    if (found == list.end()) return;
    list.erase(found);
    lock(fsm->name);
    ArcDestroyUtil::destroy(fsm);
}

void ArcFSMStack::removeByName(const std::optional<std::string>& name) {
    // A removed machine's exit may destroy or drop this stack.
    lang::CallOut guard(*this);
    // Walks the running list while `remove` edits the pending copy, so the walk is not disturbed.
    guard.each(_stack, [&](const auto& fsm) {
        if (fsm->name == name) remove(fsm);
    });
}

// An empty optional counts as a name here: it locks the machines that have none.
void ArcFSMStack::lock(const std::optional<std::string>& name) {
    if (std::find(_lockedNames.begin(), _lockedNames.end(), name) != _lockedNames.end()) return;
    _lockedNames.push_back(name);
    _hasLocks = true;
}

// Bits add up: locking 1 and then 4 gives 5, which holds back a machine of type 6, as 6 & 5 = 4. A
// machine of type 0 is out of reach of type locks.
void ArcFSMStack::lockType(int type) {
    _lockedTypes |= type;
    _hasLocks = true;
}

void ArcFSMStack::lockRemaining() {
    _lockRemaining = true;
    _hasLocks = true;
}

bool ArcFSMStack::isLocked(const ArcFSM& fsm) const {
    if (!_hasLocks) return false;
    return _lockRemaining || (fsm.type & _lockedTypes) != 0 ||
           std::find(_lockedNames.begin(), _lockedNames.end(), fsm.name) != _lockedNames.end();
}

void ArcFSMStack::update(double elapsed) {
    if (_alteredStack) {
        _stack.assign(std::move(*_alteredStack));
        // A moved-from optional still holds a value, so without the reset the next edit would not
        // copy the running list.
        _alteredStack.reset();
    }
    // Changes made during the pass go to the pending list; a machine may destroy or drop this stack.
    lang::CallOut guard(*this);
    if (!guard.each(_stack, [&](const auto& fsm) {
            if (!isLocked(*fsm)) fsm->update(elapsed);
        })) {
        // The locks stay set here, including the one `onDestroy` puts on the rest.
        return;
    }
    _lockedNames.clear();
    _lockRemaining = false;
    _lockedTypes = 0;
    _hasLocks = false;
}

void ArcFSMStack::onDestroy() {
    // A copy: a machine's exit may change the lists. The stack is already destroyed, so no walk would go on.
    lang::CallOut                              guard(*this);
    const std::vector<std::shared_ptr<ArcFSM>> machines = _stack.items();
    for (const auto& fsm : machines) {
        if (fsm) fsm->destroy();
    }
    lockRemaining();
    _lockListener.disconnect();
}

}  // namespace arc
