#include "lang/script/ScriptCycleCheck.h"

#include <utility>

#include "lang/PropertyTable.h"
#include "lang/script/ScriptError.h"

namespace lang {
namespace {

using Kind = Dynamic::Kind;

/// A shorter walk costs less to walk again than to keep.
constexpr size_t MIN_KEPT_WALK = 32;
/// The walks kept at once: a store into a container looks through each of them.
constexpr size_t MAX_KEPT_WALKS = 64;
/// What going into a value that holds others, or reading an object's property, costs against looking at a number:
/// about as much as sixteen in a release build.
constexpr size_t HOLDER_COST = 16;

/// What stands for the value when it is met again: the container or object, or an enum value's arguments (shared
/// by its copies); null for values that hold nothing.
const void* identityOf(const Dynamic& value) {
    if (value.kind() == Kind::EnumValue) return value.enumValue().arguments.get();
    return value.identity();
}

void addIfHolding(const Dynamic& value, std::vector<Dynamic>& out) {
    if (identityOf(value)) out.push_back(value);
}

/// Adds the values that `value` holds directly and that may hold others in turn: the items and keys of a
/// container, an enum value's arguments and an object's properties, read through its property table as scripts
/// read them. Gives the number of values it looked at, a property read counting as HOLDER_COST.
size_t addHeld(const Dynamic& value, std::vector<Dynamic>& out) {
    switch (value.kind()) {
        case Kind::Array:
        case Kind::List:
            for (const Dynamic& item : value.array()) addIfHolding(item, out);
            return value.array().size();
        case Kind::Record:
        case Kind::StringMap:
            for (const auto& entry : value.stringMap()) addIfHolding(entry.second, out);
            return value.stringMap().size();
        case Kind::IntMap:
            for (const auto& entry : value.intMap()) addIfHolding(entry.second, out);
            return value.intMap().size();
        case Kind::ObjectMap:
            for (const auto& entry : value.objectMap()) {
                addIfHolding(entry.first, out);
                addIfHolding(entry.second, out);
            }
            return 2 * value.objectMap().size();
        case Kind::EnumValue:
            for (const Dynamic& argument : value.enumArguments()) addIfHolding(argument, out);
            return value.enumArguments().size();
        case Kind::Instance: {
            ObjectBase&          object = *value.instance();
            const PropertyTable* table = object.propertyTable();
            if (!table) return 0;
            std::vector<std::string> names = table->names();
            for (const std::string& name : names) addIfHolding(table->find(name)->get(object), out);
            return names.size() * HOLDER_COST;
        }
        default:
            return 0;
    }
}

}  // namespace

void ScriptCycleCheck::refuse(const Dynamic& container, const Dynamic& value, ScriptBudget& budget) {
    const void* target = container.identity();
    if (!target || !identityOf(value)) return;
    if (reaches(value, target, budget)) throw ScriptError("A value cannot hold itself");
}

void ScriptCycleCheck::changing(const Dynamic& container) {
    const void* identity = container.identity();
    if (!identity) return;
    for (auto at = kept_.begin(); at != kept_.end();) {
        if (walks_[*at].reached.count(identity) != 0) {
            walks_[*at] = Walk();
            at = kept_.erase(at);
        } else {
            ++at;
        }
    }
}

void ScriptCycleCheck::forget() {
    if (walks_.empty()) return;
    // Assigned afresh rather than cleared, so a large walk's memory goes with it.
    walks_ = std::vector<Walk>();
    kept_.clear();
    walkOf_ = std::unordered_map<const void*, size_t>();
}

ScriptCycleCheck::Known ScriptCycleCheck::known(const void* identity, const void* target) const {
    auto found = walkOf_.find(identity);
    if (found == walkOf_.end()) return Known::Nothing;
    const Walk& walk = walks_[found->second];
    if (walk.reached.empty()) return Known::Nothing;
    // Whatever the walk reached reaches no more than the walk did.
    if (walk.reached.count(target) == 0) return Known::Clear;
    return identityOf(walk.root) == identity ? Known::Holds : Known::Nothing;
}

/// Walked with a list of its own rather than the native stack, since a value may be nested deeper than any stack.
bool ScriptCycleCheck::reaches(const Dynamic& value, const void* target, ScriptBudget& budget) {
    budget.countWalked(HOLDER_COST);
    std::vector<Dynamic>            pending{value};
    std::unordered_set<const void*> seen;
    // Once a property has been read, every value met is kept to the end of the walk: one that a getter made afresh
    // would otherwise be freed, and the next one could take its address.
    std::vector<Dynamic> read;
    bool                 found = false, complete = true, ranCode = false;
    while (!found && !pending.empty()) {
        Dynamic next = std::move(pending.back());
        pending.pop_back();
        const void* identity = identityOf(next);
        if (identity == target) {
            found = true;
        } else if (seen.insert(identity).second) {
            Known knownOf = known(identity, target);
            found = knownOf == Known::Holds;
            complete = complete && knownOf != Known::Clear;
            if (knownOf != Known::Nothing) continue;
            if (!ranCode && next.kind() == Kind::Instance) {
                // The getters about to run could change what the kept walks reached: none is trusted from here on.
                ranCode = true;
                forget();
            }
            size_t waiting = pending.size();
            size_t looked = addHeld(next, pending);
            budget.countWalked(looked + (pending.size() - waiting) * (HOLDER_COST - 1));
            if (ranCode) read.push_back(std::move(next));
        }
    }
    if (!ranCode && !found && complete && seen.size() >= MIN_KEPT_WALK) keep(value, std::move(seen));
    return found;
}

void ScriptCycleCheck::keep(const Dynamic& root, std::unordered_set<const void*> reached) {
    if (kept_.size() == MAX_KEPT_WALKS) {
        walks_[kept_.front()] = Walk();
        kept_.erase(kept_.begin());
    }
    size_t index = walks_.size();
    for (const void* identity : reached) walkOf_[identity] = index;
    walks_.push_back({root, std::move(reached)});
    kept_.push_back(index);
}

}  // namespace lang
