#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace arc {

class ArcBasic;

/// Which objects fill a group's slots, how many slots each and the first of them: one flat table (open addressing,
/// linear probing), so a member costs a few bytes of one block instead of a node of its own, and a take-out finds
/// its slot without a search of the list.
class ArcMemberIndex {
public:
    /// The slots an object fills: `count` of them, the lowest at `first`.
    struct Slots {
        size_t first = 0;
        size_t count = 0;
    };

    void clear();
    /// Counts one more slot of the object, at `slot`.
    void add(const ArcBasic* object, size_t slot);
    /// Counts one slot fewer; `next` is the first of the slots the object still fills, when it fills any. Nothing
    /// when the object fills none.
    void remove(const ArcBasic* object, size_t next);
    /// Moves by `by` the first slot of every object whose first slot is at `from` or later: slots put in or cut out
    /// before them. Costs a pass over the table, as the list's own move of the later slots costs one over the list.
    void shift(size_t from, ptrdiff_t by);
    bool contains(const ArcBasic* object) const { return find(object) != NONE; }
    /// Count 0 when the object fills no slot.
    Slots slotsOf(const ArcBasic* object) const;

private:
    struct Entry {
        const ArcBasic* object = nullptr;
        uint32_t        first = 0;
        uint32_t        count = 0;
    };

    static constexpr size_t NONE = SIZE_MAX;
    static constexpr size_t MIN_CAPACITY = 8;

    size_t home(const ArcBasic* object) const;
    size_t find(const ArcBasic* object) const;
    /// Grows the table so that one more entry keeps it at most three quarters full.
    void reserveOne();
    /// Stores the entry in the first free place from its home on; the table has one.
    void place(const Entry& entry);
    /// Frees the place, moving back the later entries of its run.
    void erase(size_t at);

    /// One entry per object; a null object is free. The size is 0 or a power of two.
    std::vector<Entry> _table;
    size_t             _size = 0;
};

}  // namespace arc
