#pragma once

#include "lang/Class.h"
#include "lang/Delegate.h"
#include "lang/Object.h"

namespace arc {

/// One row of a transition table: from a state class (null: from any state) to another when the condition,
/// asked about the owner, holds. Known to the class registry as "arc.addons.util.Transition".
class ArcFSMTransition : public Object {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.util.Transition";
    using Condition = Delegate<bool(Object*)>;

    bool evaluate(Object* target) const { return condition(target); }

    const Class* from = nullptr;
    const Class* to = nullptr;
    Condition    condition;
    /// Marked for removal; dropped by a later poll.
    bool remove = false;
};

}  // namespace arc
