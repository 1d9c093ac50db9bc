#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "lang/Object.h"

namespace lang {
namespace detail {

/// The objects whose guards are open now, innermost last: guards open and close in the order of the stack. Guards
/// run on the engine's thread only (the loading and streaming threads call out into nothing that guards).
inline std::vector<const Object*>& openCallOuts() {
    static std::vector<const Object*> open;
    return open;
}

}  // namespace detail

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
/// An object ends when it is destroyed (`isDestroyed()`, where it has one) or when its guards are left its only
/// owners: a guard opened inside another guard of the same object (a loop calling a public step that guards itself)
/// sees the drop as the outer one does. An object that no shared owner holds (in place, on the stack) is not held,
/// and ends only by destroy.
template <class T>
class CallOut {
public:
    explicit CallOut(T& caller) : caller_(&caller), held_(caller.weak_from_this().lock()), limit_(open(caller) + 1) {
        if (!held_) limit_ = -1;
    }
    ~CallOut() { detail::openCallOuts().pop_back(); }
    CallOut(const CallOut&) = delete;
    CallOut& operator=(const CallOut&) = delete;

    /// True once a call destroyed the object, or its last owner other than its guards let it go.
    bool gone() const { return dropped() || destroyed(); }
    /// True once the object's last owner other than its guards let it go: for a hot loop that already sees a
    /// destroy by what the destroy empties (a group's slot list), one load and compare after each call.
    bool dropped() const { return held_.use_count() <= limit_; }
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
    /// The guards of the same object already open around this one; they stay open while this one is.
    static long open(const Object& caller) {
        std::vector<const Object*>& guards = detail::openCallOuts();
        const long                  outer = std::count(guards.begin(), guards.end(), &caller);
        guards.push_back(&caller);
        return outer;
    }

    T*                                  caller_;
    std::shared_ptr<const lang::Object> held_;
    /// The object has gone once its owners are no more than this: its guards, this one included; below any count
    /// when nothing holds it.
    long limit_;
};

}  // namespace lang
