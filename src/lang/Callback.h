#pragma once

#include <cstddef>
#include <functional>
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
/// value, and so does the call of an `of` lambda whose object is destroyed (a step may keep it to its end). A plain
/// lambda is copied for the call, so its captures live until it returns. Calling an empty callback throws "Null
/// Function Pointer", as a delegate does. Callbacks compare by the identity of their delegates.
template <class R, class... A>
class Callback<R(A...)> {
public:
    using Function = Delegate<R(A...)>;

    Callback() = default;
    Callback(std::nullptr_t) {}
    Callback(const Function& function) : function_(function.holdingObject()) {}
    Callback(R (*function)(A...)) : function_(function) {}
    /// An empty function gives an empty callback, as null does: a caller's unset argument stays unset.
    Callback(const std::function<R(A...)>& function) {
        if (function) function_ = Function(function);
    }
    template <class F, class = std::enable_if_t<
                           !std::is_same_v<std::decay_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, Function> &&
                           !std::is_pointer_v<std::decay_t<F>> && std::is_invocable_r_v<R, F&, A...>>>
    Callback(F callable) : function_(std::move(callable)) {}
    /// A callable that holds no engine object (see `lang::detached`); an empty `std::function` gives an empty callback.
    template <class F>
    requires std::is_invocable_r_v<R, F&, A...> Callback(Detached<F> detached) : function_(std::move(detached)) {}

    /// A lambda that belongs to a shared object (see `Delegate::of`), held weakly until called, and called no more
    /// once its object is destroyed.
    template <class T, class F>
    static Callback of(const T* object, F callable) {
        return Callback(Function::of(object, std::move(callable)));
    }
    /// A method of a shared object, held weakly until called.
    template <class T, class M>
    static Callback bind(T* object, M method) {
        return Callback(Function::bind(object, method));
    }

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
