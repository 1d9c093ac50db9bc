/*
 * Keeps an ordered list of transition rows and answers which state class should come next. Changes
 * and questions meet in the list: remove and replace only mark rows and raise _garbagecollect, and
 * the next poll that gets past the start state sweeps them out before asking conditions. The
 * matching rule is shared by hasTransition, remove and, through hasTransition, add. The poll
 * returns a class and changes no state itself.
 */
#include "arc/addons/util/ArcFSMTransitionTable.h"

#include <algorithm>

#include "lang/CallOut.h"
#include "lang/Error.h"

namespace arc {
namespace {

void requireTargetAndCondition(const lang::Class* to, const ArcFSMTransition::Condition& condition) {
    // Both callers check before they touch the list, so a throw leaves it unchanged. A row with a
    // null target would make poll answer "no state" when it fires.
    if (!to || !condition) throw lang::Error("A transition needs a target state and a condition");
}

}  // namespace

ArcFSMTransitionTable& ArcFSMTransitionTable::add(const lang::Class* from, const lang::Class* to,
                                                  const Condition& condition) {
    requireTargetAndCondition(to, condition);
    if (!hasTransition(from, to, condition)) {
        auto transition = lang::make<ArcFSMTransition>();
        transition->from = from;
        transition->to = to;
        transition->condition = condition;
        _table.push_back(transition);
    }
    return *this;
}

ArcFSMTransitionTable& ArcFSMTransitionTable::addGlobal(const lang::Class* to, const Condition& condition) {
    return add(nullptr, to, condition);
}

void ArcFSMTransitionTable::addTransition(const std::shared_ptr<ArcFSMTransition>& transition) {
    if (!transition) return;
    requireTargetAndCondition(transition->to, transition->condition);
    if (std::find(_table.begin(), _table.end(), transition) == _table.end()) _table.push_back(transition);
}

ArcFSMTransitionTable& ArcFSMTransitionTable::start(const lang::Class* stateClass) {
    _startState = stateClass;
    return *this;
}

bool ArcFSMTransitionTable::matches(const ArcFSMTransition& t, const lang::Class* from, const lang::Class* to,
                                    const Condition& condition) const {
    // With from null as well, this picks the any-state rows alone, not the whole table.
    if (!to && !condition) return t.from == from;
    if (!condition) return t.from == from && t.to == to;
    if (!from) return t.to == to && t.condition == condition;
    return t.from == from && t.to == to && t.condition == condition;
}

bool ArcFSMTransitionTable::hasTransition(const lang::Class* from, const lang::Class* to,
                                          const Condition& condition) const {
    return std::any_of(_table.begin(), _table.end(),
                       [&](const auto& t) { return !t->remove && matches(*t, from, to, condition); });
}

void ArcFSMTransitionTable::remove(const lang::Class* from, const lang::Class* to, const Condition& condition) {
    for (const auto& t : _table) {
        if (matches(*t, from, to, condition)) {
            t->remove = true;
            _garbagecollect = true;
        }
    }
}

void ArcFSMTransitionTable::replace(const lang::Class* target, const lang::Class* replacement) {
    // Replacing a class by itself would meet its own copies without end.
    if (target == replacement) return;
    // Checked before the loop, which marks a row before it adds the new one. A null replacement
    // would also turn rows leaving target into any-state rows.
    if (!replacement) throw lang::Error("A transition needs a target state and a condition");
    // The size is read anew on each turn, so appended rows are visited too. A row from target to
    // target relies on this: it becomes target to replacement and replacement to target, and both
    // of these end as one row from replacement to replacement.
    for (size_t i = 0; i < _table.size(); ++i) {
        std::shared_ptr<ArcFSMTransition> t = _table[i];
        if (t->to == target) {
            t->remove = true;
            add(t->from, replacement, t->condition);
            _garbagecollect = true;
        }
        if (t->from == target) {
            t->remove = true;
            add(replacement, t->to, t->condition);
            _garbagecollect = true;
        }
    }
}

const lang::Class* ArcFSMTransitionTable::poll(const lang::Class* currentState, lang::Object* owner,
                                               const std::function<bool()>& ended) {
    // Without a start class a null current state goes on, and only any-state rows are asked.
    if (!currentState && _startState) return _startState;
    // A condition may destroy or drop the machine, which lets go of its table: then no further condition is asked
    // (`ended`). The table itself has no destroy.
    lang::CallOut guard(*this, lang::neverDestroyed);
    if (_garbagecollect) {
        // Lowered before the sweep, because the sweep raises it again for a marked row it has to
        // keep. A marked row from A to B stays while the machine is in A and goes at the first
        // poll made in C.
        _garbagecollect = false;
        _table.erase_if([&](const std::shared_ptr<ArcFSMTransition>& t) {
            if (!t->remove) return false;
            if (t->from != currentState) return true;
            _garbagecollect = true;
            return false;
        });
    }
    // A condition may change the table: a record it takes out is asked no more, one it adds is asked after the
    // others, and taking out an earlier one skips none.
    const lang::Class* next = currentState;
    guard.each(
        _table,
        [&](const std::shared_ptr<ArcFSMTransition>& record) {
            const ArcFSMTransition& t = *record;
            if (t.from != currentState && t.from) return true;
            const bool fires = t.evaluate(owner);
            // Asked before the answer is used, so a condition that ended the machine cannot also
            // move it to a new state.
            if (ended && ended()) return false;
            if (fires) next = t.to;
            return !fires;
        },
        lang::Added::Step);
    return next;
}

}  // namespace arc
