#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "lang/Object.h"

namespace lang {

/// The objects held by the guards that are alive, innermost last (guards live on the stack of the one thread that
/// runs the engine, so they end in the reverse order of their start).
inline std::vector<const Object*>& callOutHolds() {
    static std::vector<const Object*> holds;
    return holds;
}

/// Guards an object that calls out into user code (a manager stepping its timers, a group its members, a query its
/// pairs): it holds the object for as long as it lives, hands out stable copies of what the object walks, and tells
/// after each call whether that call ended the object, so the loop returns at once and touches nothing more.
///
///     lang::CallOut guard(*this);
///     for (auto& timer : guard.walk(_timers)) {
///         timer->fire();
///         if (guard.gone()) return;
///     }
///
/// An object ends when it is destroyed (`isDestroyed()`, where it has one) or when the guard is left its only
/// owner. An object that no shared owner holds (in place, on the stack) is not held, and ends only by destroy.
template <class T>
class CallOut {
public:
    /// A guard nested in another one on the same object (an update that runs a change of its own) counts the
    /// outer guards' holds as its own, so that it too sees the object's last other owner let go.
    explicit CallOut(T& caller) : caller_(&caller), held_(caller.weak_from_this().lock()) {
        if (!held_) return;
        auto& holds = callOutHolds();
        guards_ = 1 + std::count(holds.begin(), holds.end(), held_.get());
        holds.push_back(held_.get());
    }
    ~CallOut() {
        if (held_) callOutHolds().pop_back();
    }
    CallOut(const CallOut&) = delete;
    CallOut& operator=(const CallOut&) = delete;

    /// True once a call destroyed the object, or its last other owner let it go.
    bool gone() const { return destroyed() || (held_ && held_.use_count() <= guards_); }
    /// True once a call destroyed the object.
    bool destroyed() const {
        if constexpr (requires { caller_->isDestroyed(); }) {
            return caller_->isDestroyed();
        } else {
            return false;
        }
    }

    /// A copy of the list, which holds its members for the walk: a call may add, take out or free entries of the
    /// original without moving the walk or freeing the member being called.
    template <class List>
    static std::vector<typename List::value_type> walk(const List& list) {
        return {list.begin(), list.end()};
    }

private:
    T*                                  caller_;
    std::shared_ptr<const lang::Object> held_;
    /// The holds of this guard and of the guards around it on the same object.
    long guards_ = 0;
};

}  // namespace lang
