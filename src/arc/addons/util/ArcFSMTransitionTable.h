#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "arc/addons/util/ArcFSMTransition.h"
#include "lang/WalkList.h"

namespace arc {

/// The ordered transitions of one machine; the first transition (in order of adding) whose source is the current
/// state class or any state, and whose condition holds, decides the next state class.
class ArcFSMTransitionTable : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.util.ArcFSMTransitionTable";
    using Condition = ArcFSMTransition::Condition;

    /// Appends unless the same (from, to, condition) is present. Throws lang::Error without a target or condition.
    ArcFSMTransitionTable& add(const lang::Class* from, const lang::Class* to, const Condition& condition);
    /// add from any state.
    ArcFSMTransitionTable& addGlobal(const lang::Class* to, const Condition& condition);
    /// Appends the record unless that very record is in the table; the same refusal as add.
    void addTransition(const std::shared_ptr<ArcFSMTransition>& transition);
    /// The class entered when the machine has no state.
    ArcFSMTransitionTable& start(const lang::Class* stateClass);

    template <class From, class To>
    ArcFSMTransitionTable& add(const Condition& condition) {
        return add(&lang::Class::of<From>(), &lang::Class::of<To>(), condition);
    }
    template <class To>
    ArcFSMTransitionTable& addGlobal(const Condition& condition) {
        return addGlobal(&lang::Class::of<To>(), condition);
    }
    template <class S>
    ArcFSMTransitionTable& start() {
        return start(&lang::Class::of<S>());
    }

    /// Null arguments widen the question (see remove); marked transitions do not count.
    bool hasTransition(const lang::Class* from, const lang::Class* to, const Condition& condition) const;
    /// Marks the matching transitions: to and condition null: by from; condition null: by from and to; from
    /// null: by to and condition; else all three.
    void remove(const lang::Class* from, const lang::Class* to, const Condition& condition);
    /// Rewires transitions from or to target onto replacement (appended); the old ones are marked.
    void replace(const lang::Class* target, const lang::Class* replacement);
    /// The class the machine should be in; drops marked transitions not from the current class first. A condition
    /// after which `ended` answers true (its machine destroyed) ends the poll: no further condition is asked, and the
    /// answer is the current class. One that makes the table's last owner let go of it lets the poll finish.
    const lang::Class* poll(const lang::Class* currentState, lang::Object* owner,
                            const std::function<bool()>& ended = nullptr);

    size_t size() const { return _table.size(); }

private:
    bool matches(const ArcFSMTransition& t, const lang::Class* from, const lang::Class* to,
                 const Condition& condition) const;

    lang::WalkList<std::shared_ptr<ArcFSMTransition>> _table;
    const lang::Class*                                _startState = nullptr;
    bool                                              _garbagecollect = false;
};

}  // namespace arc
