#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "lang/Error.h"
#include "lang/Object.h"
#include "lang/Step.h"
#include "lang/WalkList.h"

namespace lang {
namespace detail {

/// The object that the innermost frame setting it keeps under a shared owner for as long as it runs: the caller of
/// the innermost guard that holds its caller, or the entry a walk is calling. A guard opened over it while that frame
/// runs needs no hold of its own, so a step that guards the object its walk hands over takes no count on it.
inline thread_local const Object* heldObject = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

/// Marks `object` held for the frame, and gives the mark back to what it was as the frame ends.
class HeldFor {
public:
    explicit HeldFor(const Object* object) noexcept : outer_(heldObject) { heldObject = object; }
    ~HeldFor() { heldObject = outer_; }
    HeldFor(const HeldFor&) = delete;
    HeldFor& operator=(const HeldFor&) = delete;

private:
    const Object* outer_;
};

}  // namespace detail

/// Said at a guard whose caller's class has no destroyed state, so that no call can end its step.
struct NeverDestroyed {
    explicit NeverDestroyed() = default;
};
inline constexpr NeverDestroyed neverDestroyed{};

/// Guards an object that calls out into user code (a manager stepping its timers, a group its members, a query its
/// pairs) for the length of a step (see `Step`): nothing is freed under it, and it tells after each call whether
/// that call destroyed the object, so the caller returns at once and touches nothing more.
///
///     lang::CallOut guard(*this);
///     if (!guard.each(_timers, [](const auto& timer) { timer->fire(); })) return;
///
/// A drop ends no step: an object whose last owner lets it go during its step finishes the step and is freed after
/// it. `destroy()` ends it at once. A caller whose class has no destroyed state says so (`lang::neverDestroyed`).
template <class T>
class CallOut {
public:
    explicit CallOut(T& caller) requires requires(const T& object) {
        object.isDestroyed();
    } : caller_(&caller), held_(hold(caller)), outerHeld_(markHeld()) {
    }
    CallOut(T& caller, NeverDestroyed) requires(!requires(const T& object) { object.isDestroyed(); })
        : caller_(&caller), held_(hold(caller)), outerHeld_(markHeld()) {}
    /// Guards closed out of the order they opened in (by hand, never by scope) leave nothing marked held.
    ~CallOut() {
        if (held_) detail::heldObject = detail::heldObject == held_.get() ? outerHeld_ : nullptr;
    }
    CallOut(const CallOut&) = delete;
    CallOut& operator=(const CallOut&) = delete;

    /// True once a call destroyed the object; asked only of a class that has a destroyed state.
    bool destroyed() const requires requires(const T& object) { object.isDestroyed(); }
    { return caller_->isDestroyed(); }

    /// Calls `call` with each entry of `list` in its turn, in one pass (see `WalkList`): an entry taken out of `list`
    /// before its turn, or destroyed, is skipped; no splice or swap-remove makes it skip or repeat another; entries
    /// added meanwhile wait, or are stepped (`Added::Step`); `clear` ends it. A `call` that returns a bool ends the
    /// walk by returning false. Returns false, at once, when a call destroyed the object; a caller destroyed before
    /// the walk (its own destroy passing on to what it holds) walks to the end.
    ///
    /// `call` gets a copy of the entry, which holds it for the call. A call that takes the object a shared entry
    /// points to (`T&`, or `T&` and the entry's slot) gets it without a count of its own, and an empty entry is passed
    /// over: whatever the list lets go of during the walk keeps its owner to the end of the guard's step, which the
    /// walk runs in.
    template <class E, class F>
    bool each(const WalkList<E>& list, F&& call, Added added = Added::Wait, Spliced spliced = Spliced::Follow) {
        typename WalkList<E>::Walk walk(list, added, spliced);
        const bool                 destroyedBefore = destroyedNow();
        while (const E* slot = walk.next()) {
            if (entryDestroyed(*slot)) continue;
            const bool goOn = callWith(*slot, walk.slot(), call);
            if (!destroyedBefore && destroyedNow()) return false;
            if (!goOn) return true;
        }
        return true;
    }

private:
    /// The object's shared owner for the guard's life, so it may go on using itself (`self()`) when dropped; none
    /// when a frame around this one holds it already (`detail::heldObject`). In the debug builds, one that
    /// `lang::make` did not make fails here: the step rule would not hold for it.
    static std::shared_ptr<const Object> hold(T& caller) {
#ifndef NDEBUG
        detail::checkEngineThread();
#endif
        if (static_cast<const Object*>(&caller) == detail::heldObject) return nullptr;
        std::shared_ptr<const Object> held = caller.weak_from_this().lock();
#ifndef NDEBUG
        if (held && !madeByMake(held)) throw Error("An object that lang::make did not make calls out of the engine");
#endif
        return held;
    }

    bool destroyedNow() const {
        if constexpr (requires(const T& object) { object.isDestroyed(); }) {
            return caller_->isDestroyed();
        } else {
            return false;
        }
    }

    /// The guards opened inside this one over the same object need no hold of their own.
    const Object* markHeld() const {
        const Object* outer = detail::heldObject;
        if (held_) detail::heldObject = held_.get();
        return outer;
    }

    /// Calls with the entry, or the object it points to; false when the call asked to end the walk. The object is
    /// held for the call, by the copy or by the list (see `each`).
    template <class E, class F>
    static bool callWith(const E& entry, std::size_t slot, F& call) {
        if constexpr (std::is_invocable_v<F&, const E&>) {
            const E         held = entry;
            detail::HeldFor mark(objectOf(held));
            return goesOn(call, held);
        } else if constexpr (std::is_invocable_v<F&, decltype(*entry), std::size_t>) {
            if (!entry) return true;
            detail::HeldFor mark(objectOf(entry));
            auto            withSlot = [&call, slot](auto& object) { return call(object, slot); };
            return goesOn(withSlot, *entry);
        } else {
            if (!entry) return true;
            detail::HeldFor mark(objectOf(entry));
            return goesOn(call, *entry);
        }
    }

    /// The object a shared entry points to, when it is one of the engine's; else what is marked held already.
    template <class E>
    static const Object* objectOf(const E& entry) {
        if constexpr (requires { static_cast<const Object*>(entry.get()); }) {
            return static_cast<const Object*>(entry.get());
        } else {
            return detail::heldObject;
        }
    }

    template <class F, class Argument>
    static bool goesOn(F& call, Argument&& argument) {
        if constexpr (std::is_same_v<decltype(call(argument)), bool>) {
            return call(argument);
        } else {
            call(argument);
            return true;
        }
    }

    template <class Entry>
    static bool entryDestroyed(const Entry& entry) {
        if constexpr (requires { entry->isDestroyed(); }) {
            return entry && entry->isDestroyed();
        } else if constexpr (requires { entry.isDestroyed(); }) {
            return entry.isDestroyed();
        } else {
            return false;
        }
    }

    Step                          step_;
    T*                            caller_;
    std::shared_ptr<const Object> held_;
    /// What was marked held when the guard opened, marked again when it closes.
    const Object* outerHeld_;
};

}  // namespace lang
