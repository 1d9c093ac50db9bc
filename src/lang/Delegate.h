#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "lang/Error.h"

namespace arc {

template <class Signature>
class Delegate;

/// A callable with identity, so listener lists can refuse duplicates and remove by identity.
/// A bound member compares equal to any other binding of the same method to the same object; a plain function
/// equals any other delegate of the same function; a lambda gets a unique handle that its copies share. Calling a null
/// delegate throws "Null Function Pointer".
template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    Delegate(F callable) : function_(std::move(callable)) {
        uint64_t id = nextHandle();
        std::memcpy(key_.data(), &id, sizeof id);
    }

    /// A plain function: its address is its identity.
    Delegate(R (*function)(A...)) {
        if (!function) return;
        function_ = function;
        std::memcpy(key_.data(), &function, sizeof function);
        key_.back() = PLAIN_FUNCTION;
    }

    template <class T>
    static Delegate bind(T* object, R (T::*method)(A...)) {
        Delegate d;
        d.function_ = [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
        d.setMemberKey(object, method);
        return d;
    }

    template <class T>
    static Delegate bind(const T* object, R (T::*method)(A...) const) {
        Delegate d;
        d.function_ = [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); };
        d.setMemberKey(object, method);
        return d;
    }

    /// Binds a method that takes a subclass of the delegate's one parameter (a handler of its own event type);
    /// the argument is cast down when called and a wrong type throws std::bad_cast.
    template <class T, class P>
    requires(sizeof...(A) == 1 && !(std::is_same_v<P&, A> && ...) &&
             (std::is_base_of_v<std::remove_cvref_t<A>, P> && ...)) static Delegate
        bind(T* object, R (T::*method)(P&)) {
        Delegate d;
        d.function_ = [object, method](A... args) -> R { return (object->*method)(dynamic_cast<P&>(args)...); };
        d.setMemberKey(object, method);
        return d;
    }

    R operator()(A... args) const {
        if (!function_) throw Error("Null Function Pointer");
        return function_(std::forward<A>(args)...);
    }

    explicit operator bool() const { return static_cast<bool>(function_); }
    bool     operator==(const Delegate& other) const { return object_ == other.object_ && key_ == other.key_; }
    bool     operator!=(const Delegate& other) const { return !(*this == other); }
    bool     operator==(std::nullptr_t) const { return !function_; }
    bool     operator!=(std::nullptr_t) const { return static_cast<bool>(function_); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    /// Marks a plain function's key, so no lambda handle can equal a function's address.
    static constexpr unsigned char PLAIN_FUNCTION = 1;

    static uint64_t nextHandle() {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }

    template <class T, class M>
    void setMemberKey(const T* object, M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer larger than the identity key");
        object_ = object;
        std::memcpy(key_.data(), &method, sizeof(M));
    }

    std::function<R(A...)> function_;
    const void*            object_ = nullptr;
    Key                    key_{};
};

}  // namespace arc
