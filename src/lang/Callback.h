#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "lang/Delegate.h"

namespace lang {

template <class Signature>
class Callback;

/// A user callable that the engine stores to call later (a completion, a frame callback, a condition): what every
/// such field is, so that the lifetime rule holds wherever one is called.
///
/// Storing a bound method (or a `Delegate::of` lambda) takes a weak hold on its object; a call copies the callable and
/// holds that object for the whole call, so the callback may destroy or drop its object, clear or replace this very
/// field, or drop whatever holds the field; once the object has gone the call does nothing and returns a default
/// value, and so does the call of an `of` lambda whose object is destroyed (a step may keep it to its end). A
/// detached callable is copied for the call, so its captures live until it returns. Calling an empty callback throws
/// "Null Function Pointer", as a delegate does. Callbacks compare by the identity of their delegates.
///
/// Made only in the ways that keep the rule: a plain function or a lambda that captures nothing, `of(object, fn)`,
/// `bind(object, &T::method)` (of a `lang::Object`), or `lang::detached(fn)` for a callable that holds no engine
/// object. A capturing lambda, a `std::function` or a `std::bind` converts to none of them by itself.
template <class R, class... A>
class Callback<R(A...)> {
public:
    using Function = Delegate<R(A...)>;

    Callback() = default;
    Callback(std::nullptr_t) {}
    Callback(const Function& function) : function_(function.holdingObject()) {}
    Callback(R (*function)(A...)) : function_(function) {}
    /// A lambda that captures nothing.
    template <HoldsNothing<R, A...> F>
    Callback(F callable) : function_(std::move(callable)) {}
    /// A callable that holds something (a capturing lambda, a `std::function`, a `std::bind`) is refused: the
    /// compiler's note shows the line below, which says how to spell it.
    template <HoldsSomething<R, A...> F>
    Callback(F holdsSomething) = delete;  // spell it of(object, fn), bind(object, &T::method) or lang::detached(fn)
    /// A callable that holds no engine object (see `lang::detached`); an empty `std::function` gives an empty callback.
    template <class F>
    requires std::is_invocable_r_v<R, F&, A...> Callback(Detached<F> detached) : function_(std::move(detached)) {}

    /// A lambda that belongs to a shared object (see `Delegate::of`), held weakly until called, and called no more
    /// once its object is destroyed. It captures no raw pointer or reference to another object that may be dropped.
    template <class T, class F>
    requires std::is_base_of_v<Object, T>
    static Callback of(const T* object, F callable) { return Callback(Function::of(object, std::move(callable))); }
    /// A method of a shared object, held weakly until called.
    template <class T, class M>
    requires std::is_base_of_v<Object, T>
    static Callback bind(T* object, M method) { return Callback(Function::bind(object, method)); }

    /// The delegate copies what it calls before the call, so the call may clear or free this callback.
    R operator()(A... args) const { return function_(std::forward<A>(args)...); }
    /// Calls when set; an empty callback does nothing and returns a default value.
    R callIfSet(A... args) const {
        if (!function_) return R();
        return (*this)(std::forward<A>(args)...);
    }

    const Function& function() const { return function_; }

    explicit operator bool() const { return static_cast<bool>(function_); }
    bool     operator==(const Callback& other) const { return function_ == other.function_; }
    /// Compares with a delegate as it is: a registry looks a listener up by one whose object may have gone.
    bool operator==(const Function& other) const { return function_ == other; }
    bool operator==(std::nullptr_t) const { return !function_; }

private:
    Function function_;
};

}  // namespace lang
