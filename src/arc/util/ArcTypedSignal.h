/*
 * Wraps one signal behind a handle whose type is written as a function signature. The constructor
 * picks the signal class by the number of arguments, and the other methods pass straight through
 * to it. Copies of a handle share that signal, so a listener added through one is reached by a
 * dispatch from another.
 */
#pragma once

#include <memory>
#include <type_traits>

#include "arc/util/ArcSignal.h"

namespace arc {

// Left without a body, so a signature that does not return void fails to compile.
template <class Signature>
class ArcTypedSignal;

/// A handle that makes the signal of the listener type's arity and forwards to it.
template <class... A>
class ArcTypedSignal<void(A...)> {
public:
    using Listener = lang::Delegate<void(A...)>;

    ArcTypedSignal() : signal_(makeSignal()) {}

    void add(const Listener& listener) { signal_->add(listener); }
    void addOnce(const Listener& listener) { signal_->addOnce(listener); }
    void remove(const Listener& listener) { signal_->remove(listener); }
    bool has(const Listener& listener) const { return signal_->has(listener); }
    void removeAll() { signal_->removeAll(); }
    // The arguments go on as named values, so nothing is moved out of them here.
    void dispatch(A... args) { signal_->dispatch(args...); }

    /// add, held by the returned connection (see ArcBaseSignal::connect).
    [[nodiscard]] lang::Connection connect(const Listener& listener) { return signal_->connect(listener); }
    /// The underlying signal.
    const std::shared_ptr<IArcSignal<A...>>& get_signal() const { return signal_; }

private:
    static std::shared_ptr<IArcSignal<A...>> makeSignal() {
        constexpr size_t arity = sizeof...(A);
        static_assert(arity <= 4, "signals take at most four arguments");
        // The branches not taken are discarded, so a signal class is not instantiated with the
        // wrong number of arguments.
        if constexpr (arity == 0)
            return lang::make<ArcSignal0>();
        else if constexpr (arity == 1)
            return lang::make<ArcSignal1<A...>>();
        else if constexpr (arity == 2)
            return lang::make<ArcSignal2<A...>>();
        else if constexpr (arity == 3)
            return lang::make<ArcSignal3<A...>>();
        else
            return lang::make<ArcSignal4<A...>>();
    }

    std::shared_ptr<IArcSignal<A...>> signal_;
};

}  // namespace arc
