#pragma once

#include <memory>
#include <vector>

#include "lang/Object.h"

namespace lang {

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
    explicit CallOut(T& caller) : caller_(&caller), held_(caller.weak_from_this().lock()) {}
    CallOut(const CallOut&) = delete;
    CallOut& operator=(const CallOut&) = delete;

    /// True once a call destroyed the object, or its last other owner let it go.
    bool gone() const { return destroyed() || (held_ && held_.use_count() == 1); }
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
    T*                                caller_;
    std::shared_ptr<const lang::Object> held_;
};

}  // namespace lang
