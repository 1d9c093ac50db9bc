#pragma once

#include <cstddef>

#include "lang/Dynamic.h"

namespace tamsk {

/// What reading save-data text builds, in bytes of memory as estimated while it is built, and the one limit on it.
/// The reader counts what it makes as it reads; the writer counts, in the same amounts, what the reader will make of
/// the text it writes. The limit does not depend on the text's length, so a value read within it is written again
/// within it however compactly the writer writes it, and the writer refuses exactly the values whose text the reader
/// would refuse, before it has written them whole. A reference to a value read before counts all that value cost
/// again: whatever walks the value later (its text form, a comparison) walks it once for each reference.
class ReadBudget {
public:
    /// Most one reading may build: twice a save file of the largest size that holds one string. What a reading takes
    /// at its peak stays within about one and a half times this, with the reader's own entries.
    static constexpr size_t LIMIT = size_t(1) << 25;
    /// Each value read: its place in the container that holds it, with the room a growing container keeps.
    static constexpr size_t VALUE = 2 * sizeof(lang::Dynamic);
    /// Each value the reader numbers for references (containers, instances, dates, byte buffers, enum values): the
    /// shared object made for it and the reader's entry for it.
    static constexpr size_t NUMBERED = 256;
    /// Each field of a record or entry of a string-keyed map, besides its key and value: the map's index of the key,
    /// which holds a second copy of the key (counted apart, by its length).
    static constexpr size_t NAMED_ENTRY = 96;
    /// Each entry of an integer-keyed map besides its value: the map's index of the key.
    static constexpr size_t KEYED_ENTRY = 64;
    /// An object-keyed map looks each new key up among the entries before it: this much for each of them, so that
    /// the look-ups of a whole reading stay within LIMIT / LOOKUP comparisons, a few milliseconds, where they would
    /// otherwise grow with the square of the entries.
    static constexpr size_t LOOKUP = 16;

    /// A field of a record or an entry of a string-keyed map, with a key of this length.
    static constexpr size_t namedEntry(size_t keyLength) { return NAMED_ENTRY + keyLength; }
    /// A run of nulls written as one count.
    static constexpr size_t nulls(size_t count) { return count * VALUE; }
    /// An object-keyed map's look-up of a new key among the entries before it.
    static constexpr size_t lookUp(size_t entriesBefore) { return entriesBefore * LOOKUP; }

    /// Adds the cost and says true; says false, adding nothing, when the total would pass LIMIT.
    bool spend(size_t cost) {
        if (cost > LIMIT - spent_) return false;
        spent_ += cost;
        return true;
    }
    size_t spent() const { return spent_; }
    size_t left() const { return LIMIT - spent_; }
    /// What a reference to a value costs whose reading spent from `start` on (its NUMBERED included): all that again,
    /// and the value's own place.
    size_t weightSince(size_t start) const { return spent_ - start + VALUE; }

private:
    size_t spent_ = 0;
};

}  // namespace tamsk
