#include "arc/group/ArcMemberIndex.h"

namespace arc {

void ArcMemberIndex::clear() {
    _table.clear();
    _table.shrink_to_fit();
    _size = 0;
}

void ArcMemberIndex::add(const ArcBasic* object) {
    if (!object) return;
    reserveOne();
    place(object);
    ++_size;
}

void ArcMemberIndex::remove(const ArcBasic* object) {
    size_t at = find(object);
    if (at == NONE) return;
    // Moves into the hole each later entry of the run whose home lies at or before the hole (going round the end), so
    // that no lookup meets a free place before its entry.
    size_t mask = _table.size() - 1;
    size_t hole = at;
    for (size_t next = (hole + 1) & mask; _table[next]; next = (next + 1) & mask) {
        size_t wanted = home(_table[next]);
        bool   movesBack = hole <= next ? (wanted <= hole || wanted > next) : (wanted <= hole && wanted > next);
        if (!movesBack) continue;
        _table[hole] = _table[next];
        hole = next;
    }
    _table[hole] = nullptr;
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
    for (size_t at = home(object); _table[at]; at = (at + 1) & mask) {
        if (_table[at] == object) return at;
    }
    return NONE;
}

void ArcMemberIndex::reserveOne() {
    if ((_size + 1) * 4 <= _table.size() * 3) return;
    std::vector<const ArcBasic*> old(_table.size() < MIN_CAPACITY ? MIN_CAPACITY : _table.size() * 2, nullptr);
    old.swap(_table);
    for (const ArcBasic* object : old) {
        if (object) place(object);
    }
}

void ArcMemberIndex::place(const ArcBasic* object) {
    size_t mask = _table.size() - 1;
    size_t at = home(object);
    while (_table[at]) at = (at + 1) & mask;
    _table[at] = object;
}

}  // namespace arc
