#pragma once

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "arc/math/ArcNewLife.h"
#include "arc/math/IArcPool.h"
#include "lang/Class.h"
#include "lang/Object.h"

namespace arc {

/// A stack of spare objects of one class: `get` hands out the object stored last (or a new one when empty),
/// `put` destroys and stores an object unless it is already among the live entries. Slots of handed-out objects
/// are not cleared; later stores overwrite them. No size limit.
///
/// Pools that hand out raw pointers (rectangles; points use ArcValuePool) keep every object they ever made or stored
/// (`retainsAll`), so a raw pointer never dangles and nothing leaks however long a caller keeps it: a stale slot
/// may be overwritten while its object is still in use, and an object made outside the pool may lose its only
/// other owner after it was stored.
template <class T>
class ArcPool : public IArcPool {
public:
    /// A plain function, so that a pool can hold no object through its factory.
    using Factory = std::shared_ptr<T> (*)();

    explicit ArcPool(
        Factory factory = [] { return lang::make<T>(); }, bool retainsAll = false)
        : _factory(factory), _retainsAll(retainsAll) {}
    /// A pool of a class named at run time (a state machine's state class), made through its handle.
    explicit ArcPool(const lang::Class& made) : _class(&made), _retainsAll(false) {}

    std::shared_ptr<T> get() {
        if (_count == 0) return create();
        --_count;
        const std::shared_ptr<T>& object = _pool[_count];
        // Stored objects were destroyed: a new life may destroy them again.
        ArcNewLife::begin(*object);
        return object;
    }

    /// Stores the object once: a second put while it is live changes nothing. Null is ignored.
    void put(const std::shared_ptr<T>& object) {
        if (!object) return;
        auto found = std::find(_pool.begin(), _pool.end(), object);
        if (found != _pool.end() && found - _pool.begin() < _count) return;
        putUnsafe(object);
    }

    /// Stores without the membership search; callers keep their own guard.
    void putUnsafe(const std::shared_ptr<T>& object) {
        if (!object) return;
        object->destroy();
        store(object);
    }

    void preAllocate(int numObjects) override {
        while (numObjects-- > 0) store(create());
    }

    /// Empties the pool and returns every entry it held, live and stale.
    std::vector<std::shared_ptr<T>> clear() {
        _count = 0;
        return std::exchange(_pool, {});
    }
    void clearPool() override { clear(); }

    int get_length() const { return _count; }

private:
    std::shared_ptr<T> create() {
        auto object = _class ? _class->createAs<T>() : _factory();
        retain(object);
        return object;
    }

    // A value that carries its own `_retained` mark is kept once without a search; any other is looked up.
    void retain(const std::shared_ptr<T>& object) {
        if (!_retainsAll) return;
        if constexpr (requires { object->_retained = true; }) {
            if (object->_retained) return;
            object->_retained = true;
            _made.push_back(object);
        } else if (_retained.insert(object.get()).second) {
            _made.push_back(object);
        }
    }

    void store(const std::shared_ptr<T>& object) {
        if (_count == static_cast<int>(_pool.size())) {
            retain(object);
            _pool.push_back(object);
        } else {
            // The usual get-then-put of one object finds it in its own stale slot: it was retained when stored.
            if (_pool[_count] != object) retain(object);
            _pool[_count] = object;
        }
        ++_count;
    }

    std::vector<std::shared_ptr<T>> _pool;
    int                             _count = 0;
    Factory                         _factory = nullptr;
    const lang::Class*              _class = nullptr;
    bool                            _retainsAll;
    std::vector<std::shared_ptr<T>> _made;
    std::unordered_set<const T*>    _retained;
};

}  // namespace arc
