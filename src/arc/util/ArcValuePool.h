#pragma once

#include <deque>
#include <vector>

namespace arc {

/// A stack of spare values of one class that owns every value it makes, for good: `get` hands out the value stored
/// last (a new one when empty) as a raw pointer, `put` destroys and stores one. Values never move and are never
/// freed before the pool, so a raw pointer stays valid however long a caller keeps it. No size limit.
///
/// T carries the pool's marks itself, so a value needs no link back to an owner: `_pooled` (made here; only such a
/// value is stored, since the pool could not keep any other alive) and `_inPool` (stored and not handed out since).
template <class T>
class ArcValuePool {
public:
    T* get() {
        if (_spare.empty()) return create();
        T* value = _spare.back();
        _spare.pop_back();
        value->_inPool = false;
        return value;
    }

    /// Stores a value this pool made, once: a second put, or a value made elsewhere, changes nothing.
    void put(T* value) {
        if (!value->_pooled || value->_inPool) return;
        value->_inPool = true;
        value->destroy();
        _spare.push_back(value);
    }

    void preAllocate(int numObjects) {
        while (numObjects-- > 0) put(create());
    }

    int get_length() const { return static_cast<int>(_spare.size()); }

private:
    T* create() {
        T& value = _made.emplace_back();
        value._pooled = true;
        return &value;
    }

    std::deque<T>   _made;
    std::vector<T*> _spare;
};

}  // namespace arc
