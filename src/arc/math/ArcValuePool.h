#pragma once

#include <deque>
#include <vector>

namespace arc {

/// A stack of spare values of one class that owns every value it makes, for good: `get` hands out the value stored
/// last (a new one when empty) as a raw pointer, `put` destroys and stores one. Values never move and are never
/// freed before the pool, so a raw pointer stays valid however long a caller keeps it. No size limit.
///
/// The values the pool makes are of class `Made` (T itself, or a subclass of T that alone carries the marks), so a
/// value needs no link back to an owner: `Made::madeByPool(value)` finds a value made here (only such a value is
/// stored, since the pool could not keep any other alive) and `_inPool` marks one stored and not handed out since.
template <class T, class Made = T>
class ArcValuePool {
public:
    T* get() {
        if (_spare.empty()) return create();
        Made* value = _spare.back();
        _spare.pop_back();
        value->_inPool = false;
        return value;
    }

    /// Stores a value this pool made, once: a second put, or a value made elsewhere, changes nothing.
    void put(T* value) {
        Made* made = Made::madeByPool(value);
        if (!made || made->_inPool) return;
        made->_inPool = true;
        made->destroy();
        _spare.push_back(made);
    }

    void preAllocate(int numObjects) {
        while (numObjects-- > 0) put(create());
    }

    int get_length() const { return static_cast<int>(_spare.size()); }

private:
    T* create() { return &_made.emplace_back(); }

    std::deque<Made>   _made;
    std::vector<Made*> _spare;
};

}  // namespace arc
