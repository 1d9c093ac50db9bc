#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lang/Dynamic.h"
#include "lang/script/ScriptBudget.h"

namespace lang {

/// Refuses the stores of a command that would make a value hold itself, which no text or comparison could finish
/// and no owner would ever free. Storing a value into a container closes a cycle only when the value reaches the
/// container, so the check walks what the value holds; a long walk that ends without meeting the container is kept
/// for the rest of the command, so storing that value again, or a value it holds, costs a look-up rather than a
/// second walk. What a kept walk reached stays true while only the command's own stores change values: a store into
/// a container forgets the walks that reached it, and whatever runs code the check cannot see forgets them all.
/// Each walk counts in the command's budget.
class ScriptCycleCheck {
public:
    /// Throws ScriptError when storing `value` into `container` would make a value that holds itself.
    void refuse(const Dynamic& container, const Dynamic& value, ScriptBudget& budget);
    /// Before a store changes `container`, whatever it stores: a kept walk that reached it may now reach more, or
    /// less.
    void changing(const Dynamic& container);
    /// Code outside the command (a function, an object's property) may have changed any value; also ends the
    /// command's walks, so the values they hold go.
    void forget();

private:
    /// A walk that ended without a cycle: every container and object that `root` reaches.
    struct Walk {
        Dynamic                         root;
        std::unordered_set<const void*> reached;
    };
    /// What the kept walks tell of the value `identity` and the `target` of a store.
    enum class Known { Nothing, Clear, Holds };

    Known known(const void* identity, const void* target) const;
    bool  reaches(const Dynamic& value, const void* target, ScriptBudget& budget);
    void  keep(const Dynamic& root, std::unordered_set<const void*> reached);

    /// Every walk kept in this command; a forgotten one is left empty, so the indexes of the others stay.
    std::vector<Walk> walks_;
    /// The indexes of the walks not forgotten, oldest first.
    std::vector<size_t> kept_;
    /// The walk that last reached each container.
    std::unordered_map<const void*, size_t> walkOf_;
};

}  // namespace lang
