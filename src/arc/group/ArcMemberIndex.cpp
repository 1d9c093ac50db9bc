/*
 * Counts, in a hash table keyed by object address, how many slots each object fills and the lowest
 * of them. A lookup starts at the object's home and walks on to the first free place, so the table
 * must keep a free place for that walk to end at. Adding therefore makes room before it stores,
 * and erasing closes the gap it leaves.
 */
#include "arc/group/ArcMemberIndex.h"

#include <algorithm>

namespace arc {

void ArcMemberIndex::clear() {
    _table.clear();
    _table.shrink_to_fit();
    _size = 0;
}

void ArcMemberIndex::add(const ArcBasic* object, size_t slot) {
    if (!object) return;
    size_t at = find(object);
    if (at != NONE) {
        Entry& entry = _table[at];
        ++entry.count;
        entry.first = std::min(entry.first, static_cast<uint32_t>(slot));
        return;
    }
    // Room comes first, because growing gives the entries new places.
    reserveOne();
    place(Entry{object, static_cast<uint32_t>(slot), 1});
    ++_size;
}

void ArcMemberIndex::remove(const ArcBasic* object, size_t next) {
    size_t at = find(object);
    if (at == NONE) return;
    Entry& entry = _table[at];
    if (entry.count > 1) {
        --entry.count;
        entry.first = static_cast<uint32_t>(next);
        return;
    }
    erase(at);
}

void ArcMemberIndex::shift(size_t from, ptrdiff_t by) {
    for (Entry& entry : _table) {
        if (entry.object && entry.first >= from) entry.first = static_cast<uint32_t>(entry.first + by);
    }
}

ArcMemberIndex::Slots ArcMemberIndex::slotsOf(const ArcBasic* object) const {
    size_t at = find(object);
    if (at == NONE) return {};
    return {_table[at].first, _table[at].count};
}

void ArcMemberIndex::erase(size_t at) {
    // Moves into the hole each later entry of the run whose home lies at or before the hole (going round the end), so
    // that no lookup meets a free place before its entry.
    size_t mask = _table.size() - 1;
    size_t hole = at;
    for (size_t next = (hole + 1) & mask; _table[next].object; next = (next + 1) & mask) {
        size_t wanted = home(_table[next].object);
        // With 8 places, a hole at 6 and `next` gone round to 0, an entry with home 6 moves back,
        // while one with home 7 or 0 stays, since its lookup never passes the hole.
        bool   movesBack = hole <= next ? (wanted <= hole || wanted > next) : (wanted <= hole && wanted > next);
        if (!movesBack) continue;
        _table[hole] = _table[next];
        hole = next;
    }
    _table[hole] = Entry{};
    --_size;
}

size_t ArcMemberIndex::home(const ArcBasic* object) const {
    // Fibonacci hashing of the address; the low bits are alignment and carry nothing.
    uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(key >> 32) & (_table.size() - 1);
}

size_t ArcMemberIndex::find(const ArcBasic* object) const {
    if (!object || _table.empty()) return NONE;
    size_t mask = _table.size() - 1;
    for (size_t at = home(object); _table[at].object; at = (at + 1) & mask) {
        if (_table[at].object == object) return at;
    }
    return NONE;
}

void ArcMemberIndex::reserveOne() {
    // In 8 places the sixth entry fits (24 <= 24) and the seventh doubles the table (28 > 24); an
    // empty table goes straight to 8.
    if ((_size + 1) * 4 <= _table.size() * 3) return;
    std::vector<Entry> old(_table.size() < MIN_CAPACITY ? MIN_CAPACITY : _table.size() * 2);
    // The swap precedes the placing because `home` masks with the size of `_table`.
    old.swap(_table);
    for (const Entry& entry : old) {
        if (entry.object) place(entry);
    }
}

void ArcMemberIndex::place(const Entry& entry) {
    size_t mask = _table.size() - 1;
    size_t at = home(entry.object);
    while (_table[at].object) at = (at + 1) & mask;
    _table[at] = entry;
}

}  // namespace arc
