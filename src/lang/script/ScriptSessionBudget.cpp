/*
 * Keeps a running estimate of the bytes a session's names hold and derives from it what the next
 * command may add. ended() only adds, so values dropped since then stay in the estimate until
 * room() replaces it with a measured total. Measuring walks everything the names reach, so it is
 * put off until the estimate comes near the limit.
 */
#include "lang/script/ScriptSessionBudget.h"

#include <unordered_set>
#include <vector>

#include "lang/script/ScriptBudget.h"

namespace lang {
namespace {

using Kind = Dynamic::Kind;

/// Adds up what the names reach of what scripts make, each array or record once however often it is reached.
class HeldBytes {
public:
    explicit HeldBytes(size_t limit) : limit_(limit) {}

    void addNames(const DynamicMap<std::string>& names) {
        for (const auto& [name, value] : names) {
            total_ += ScriptBudget::RECORD_SLOT_BYTES + name.size();
            add(value);
        }
    }
    size_t total() {
        // A work list replaces recursion, so deep nesting does not use up the native stack. The
        // walk stops once the limit is passed; a total above it means only "too much", not the
        // full size.
        while (!pending_.empty() && total_ <= limit_) {
            const Dynamic* next = pending_.back();
            pending_.pop_back();
            addHeld(*next);
        }
        return total_;
    }

private:
    /// A string in a slot already counted; a container once, with its slots.
    void add(const Dynamic& value) {
        switch (value.kind()) {
            case Kind::String:
                total_ += value.asString().size();
                return;
            case Kind::Array:
            case Kind::List:
            case Kind::Record:
            case Kind::StringMap:
            case Kind::IntMap:
            case Kind::ObjectMap:
                // Marking a container before queueing it ends the walk for one that contains
                // itself. The queued pointers need the containers to stay unchanged during the
                // walk.
                if (seen_.insert(value.identity()).second) pending_.push_back(&value);
                return;
            default:
                return;
        }
    }
    void addHeld(const Dynamic& container) {
        total_ += ScriptBudget::CONTAINER_BYTES;
        switch (container.kind()) {
            case Kind::Array:
            case Kind::List:
                total_ += container.array().size() * ScriptBudget::ARRAY_SLOT_BYTES;
                for (const Dynamic& item : container.array()) add(item);
                return;
            case Kind::Record:
            case Kind::StringMap:
                addNames(container.stringMap());
                return;
            case Kind::IntMap:
                total_ += container.intMap().size() * ScriptBudget::RECORD_SLOT_BYTES;
                for (const auto& entry : container.intMap()) add(entry.second);
                return;
            default:
                total_ += container.objectMap().size() * ScriptBudget::RECORD_SLOT_BYTES;
                for (const auto& [key, value] : container.objectMap()) {
                    add(key);
                    add(value);
                }
                return;
        }
    }

    size_t                          limit_;
    size_t                          total_ = 0;
    std::vector<const Dynamic*>     pending_;
    std::unordered_set<const void*> seen_;
};

}  // namespace

size_t ScriptSessionBudget::room(const DynamicMap<std::string>& variables, const DynamicMap<std::string>& locals) {
    // Up to this threshold a full MAX_BYTES still fits, so no walk is needed. With limits of 100
    // and 30, an estimate of 70 is kept and 71 is measured.
    if (!measured_ && held_ > MAX_HELD_BYTES - ScriptBudget::MAX_BYTES) {
        held_ = measure(variables, locals, MAX_HELD_BYTES);
        measured_ = true;
    }
    // The estimate can exceed the limit, and an unsigned subtraction would then wrap to a huge
    // room.
    return held_ < MAX_HELD_BYTES ? MAX_HELD_BYTES - held_ : 0;
}

void ScriptSessionBudget::ended(size_t bytes, bool stored) {
    held_ += bytes;
    // The measurement stays valid only if the command made nothing and stored nothing.
    measured_ = measured_ && bytes == 0 && !stored;
}

size_t ScriptSessionBudget::measure(const DynamicMap<std::string>& variables, const DynamicMap<std::string>& locals,
                                    size_t limit) {
    HeldBytes held(limit);
    // Both maps go into one HeldBytes, so an array reached from each counts once.
    held.addNames(variables);
    held.addNames(locals);
    return held.total();
}

}  // namespace lang
