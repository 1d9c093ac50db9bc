#pragma once

#include "lang/Callback.h"
#include "lang/Class.h"
#include "lang/Object.h"

namespace arc {

/// One row of a transition table: from a state class (null: from any state) to another when the condition,
/// asked about the owner, holds. Known to the class registry as "arc.addons.util.Transition". A condition bound to
/// an object that has gone answers false.
class ArcFSMTransition : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "arc.addons.util.Transition";
    using Condition = lang::Callback<bool(lang::Object*)>;

    bool evaluate(lang::Object* target) const { return condition(target); }

    const lang::Class* from = nullptr;
    const lang::Class* to = nullptr;
    Condition          condition;
    /// Marked for removal; dropped by a later poll.
    bool remove = false;
};

}  // namespace arc
