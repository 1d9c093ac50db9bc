#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace arc {

class ArcBasic;

/// Which objects fill a group's slots, and how many slots each: a multiset of addresses in one flat table (open
/// addressing, linear probing), so a member costs a few bytes of one block instead of a node of its own.
class ArcMemberIndex {
public:
    void clear();
    /// Counts one more slot of the object.
    void add(const ArcBasic* object);
    /// Counts one slot fewer; nothing when the object fills none.
    void remove(const ArcBasic* object);
    bool contains(const ArcBasic* object) const { return find(object) != NONE; }

private:
    static constexpr size_t NONE = SIZE_MAX;
    static constexpr size_t MIN_CAPACITY = 8;

    size_t home(const ArcBasic* object) const;
    size_t find(const ArcBasic* object) const;
    /// Grows the table so that one more entry keeps it at most three quarters full.
    void reserveOne();
    /// Stores the entry in the first free place from its home on; the table has one.
    void place(const ArcBasic* object);

    /// One entry per slot filled; null is free. The size is 0 or a power of two.
    std::vector<const ArcBasic*> _table;
    size_t                       _size = 0;
};

}  // namespace arc
