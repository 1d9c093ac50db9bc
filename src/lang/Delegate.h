#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include <memory>

#include "lang/Error.h"
#include "lang/Object.h"

namespace lang {

template <class Signature>
class Delegate;
template <class Signature>
class Callback;

template <class F>
inline constexpr bool isStdFunction = false;
template <class S>
inline constexpr bool isStdFunction<std::function<S>> = true;
template <class F>
inline constexpr bool isDelegateOrCallback = false;
template <class S>
inline constexpr bool isDelegateOrCallback<Delegate<S>> = true;
template <class S>
inline constexpr bool isDelegateOrCallback<Callback<S>> = true;

/// How a callable becomes a delegate or a callback without naming an object: one that holds nothing (a plain
/// function, or a lambda that captures nothing: an empty class) converts by itself; any other callable (a capturing
/// lambda, a `std::function`, a `std::bind`) does not, and is spelled `of(object, fn)`, `bind(object, &T::method)` or
/// `lang::detached(fn)`.
template <class F, class R, class... A>
concept HoldsNothing = std::is_class_v<F> && std::is_empty_v<F> && std::is_invocable_r_v<R, const F&, A...>;
template <class F, class R, class... A>
concept HoldsSomething = !std::is_pointer_v<F> && !isDelegateOrCallback<F> && !HoldsNothing<F, R, A...> &&
                         std::is_invocable_r_v<R, F&, A...>;

/// A callable marked as holding no engine object (see `detached`), on its way to a delegate or a callback.
template <class F>
struct Detached {
    F callable;
};

/// The one way to store a callable that holds something but belongs to no object: a lambda capturing values
/// (numbers, strings, `lang::Dynamic` values, class handles), pool handles, references to locals that outlive it (a
/// walk applied at once) or a `std::weak_ptr`; a `std::function`; a `std::bind` of no object. It holds neither `this`
/// nor a raw pointer, reference or `shared_ptr` to an object that may be dropped: a callable that reaches such an
/// object names it with `of(object, fn)` or `bind(object, &T::method)`, which hold it weakly and call it only while it
/// lives. Converts to any delegate or callback it can be called as; an empty `std::function` gives an empty one.
template <class F>
Detached<std::decay_t<F>> detached(F&& callable) {
    return {std::forward<F>(callable)};
}

/// A callable with identity, so listener lists can refuse duplicates and remove by identity.
/// A bound member compares equal to any other binding of the same method to the same object; a plain function
/// equals any other delegate of the same function; a lambda gets a unique handle that its copies share. An object is
/// told apart by its shared owner where it has one, not by its address alone, so a listener whose object was freed
/// never matches a newcomer at the same address. Calling a null delegate throws "Null Function Pointer".
///
/// A call may run while its own delegate is cleared or freed (a sprite clearing its callback from inside it): the
/// callable is shared between copies and held for the whole call. Binding never touches the object (a binding made
/// to find or remove a listener may name one that is gone). `holdingObject()`, which `lang::Callback` and the
/// registries apply when a callable is stored, makes a method bound to a shared object hold that object for the whole
/// call, so it may destroy itself or be dropped by its group from inside, and once the object is gone the call does
/// nothing (and returns a default value). A callable that belongs to an object (`of`) does nothing either once that
/// object is destroyed (a class with `isDestroyed()`), though a step may keep it to its end: a lambda cannot tell.
/// A bound method is still called on a destroyed object that lives, as any other call of that method is: the
/// method is the object's own and answers for its destroyed state.
///
/// A delegate is made from a plain function or a lambda that captures nothing, from `of(object, fn)` or
/// `bind(object, method)` of a `lang::Object`, or from `detached(fn)`: a capturing lambda never becomes one by
/// itself, so none keeps a raw `this` silently.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// A lambda that captures nothing: its identity is its own, shared by its copies, as any lambda's.
    template <HoldsNothing<R, A...> F>
    Delegate(F callable) : Delegate(holding(std::move(callable))) {}
    /// A callable that holds something (a capturing lambda, a `std::function`, a `std::bind`) is refused: the
    /// compiler's note shows the line below, which says how to spell it.
    template <HoldsSomething<R, A...> F>
    Delegate(F holdsSomething) = delete;  // spell it of(object, fn), bind(object, &T::method) or lang::detached(fn)
    /// A callable that holds no engine object (see `lang::detached`); its identity is its own, as any lambda's.
    template <class F>
    requires std::is_invocable_r_v<R, F&, A...> Delegate(Detached<F> detached) {
        if constexpr (std::is_pointer_v<F> || isStdFunction<F>) {
            if (!detached.callable) return;
        }
        *this = holding(std::move(detached.callable));
    }

    /// A plain function: its address is its identity.
    Delegate(R (*function)(A...)) {
        if (!function) return;
        function_ = std::make_shared<const Function>(function);
        std::memcpy(key_.data(), &function, sizeof function);
        key_.back() = PLAIN_FUNCTION;
    }

    /// A callable that belongs to `object` (a lambda capturing it): once held, it is called only while the object
    /// lives and is not destroyed, holding it for the call, as a bound method is. Its identity is its own, as any
    /// lambda's. It captures no raw pointer or reference to another object that may be dropped: the call holds only
    /// `object`, and would reach that one unguarded.
    template <class T, class F>
    requires(std::is_base_of_v<Object, T>&& std::is_invocable_r_v<R, F&, A...>) static Delegate
        of(const T* object, F callable) {
        Delegate d = holding(std::move(callable));
        d.object_ = object;
        d.ownerOf_ = &ownerOf<T>;
        if constexpr (requires { object->isDestroyed(); }) d.destroyedOf_ = &destroyedOf<T>;
        return d;
    }

    /// A method of a `lang::Object`, whose object a stored delegate holds weakly (see `holdingObject`).
    template <class T>
    requires std::is_base_of_v<Object, T>
    static Delegate bind(T* object, R (T::*method)(A...)) {
        Delegate d;
        d.function_ = std::make_shared<const Function>(
            [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); });
        d.setMemberKey(object, method);
        return d;
    }

    template <class T>
    requires std::is_base_of_v<Object, T>
    static Delegate bind(const T* object, R (T::*method)(A...) const) {
        Delegate d;
        d.function_ = std::make_shared<const Function>(
            [object, method](A... args) -> R { return (object->*method)(std::forward<A>(args)...); });
        d.setMemberKey(object, method);
        return d;
    }

    /// Binds a method that takes a subclass of the delegate's one parameter (a handler of its own event type);
    /// the argument is cast down when called and a wrong type throws std::bad_cast.
    template <class T, class P>
    requires(std::is_base_of_v<Object, T> && sizeof...(A) == 1 && !(std::is_same_v<P&, A> && ...) &&
             (std::is_base_of_v<std::remove_cvref_t<A>, P> && ...)) static Delegate
        bind(T* object, R (T::*method)(P&)) {
        Delegate d;
        d.function_ = std::make_shared<const Function>(
            [object, method](A... args) -> R { return (object->*method)(dynamic_cast<P&>(args)...); });
        d.setMemberKey(object, method);
        return d;
    }

    R operator()(A... args) const {
        if (!function_) throw Error("Null Function Pointer");
        Step                            step;
        std::shared_ptr<const Function> callable = function_;
        std::shared_ptr<const Object>   owner;
        if (holdsOwner_) {
            owner = owner_.lock();
            if (!owner || (destroyedOf_ && destroyedOf_(object_))) return R();
        }
        return (*callable)(std::forward<A>(args)...);
    }

    /// A copy that holds the object its method is bound to for each call, and does nothing once that object has
    /// gone: for a callable being stored, whose object is alive. Other delegates are returned as they are. An object
    /// that no shared owner holds (bound from its C++ constructor, or living on the stack) cannot be held, and is
    /// refused: the binding would go on calling into it unguarded.
    Delegate holdingObject() const {
        Delegate copy = *this;
        if (ownerOf_ && !holdsOwner_) {
            if (!identified_) copy.identify(ownerOf_(object_));
            if (!copy.identified_) throw Error("A callable bound to an object that no shared owner holds is unguarded");
            copy.holdsOwner_ = true;
        }
        return copy;
    }
    /// True when calls hold a bound object (see `holdingObject`).
    bool holdsObject() const { return holdsOwner_; }

    explicit operator bool() const { return static_cast<bool>(function_); }
    bool     operator==(const Delegate& other) const {
            return object_ == other.object_ && key_ == other.key_ && sameOwner(other);
    }
    bool operator!=(const Delegate& other) const { return !(*this == other); }
    bool operator==(std::nullptr_t) const { return !function_; }
    bool operator!=(std::nullptr_t) const { return static_cast<bool>(function_); }

private:
    using Function = std::function<R(A...)>;
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    /// Marks a plain function's key, so no lambda handle can equal a function's address.
    static constexpr unsigned char PLAIN_FUNCTION = 1;

    static uint64_t nextHandle() {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }

    /// A callable of its own identity, stored as it is.
    template <class F>
    static Delegate holding(F callable) {
        Delegate d;
        d.function_ = std::make_shared<const Function>(std::move(callable));
        uint64_t id = nextHandle();
        std::memcpy(d.key_.data(), &id, sizeof id);
        return d;
    }

    template <class T, class M>
    void setMemberKey(const T* object, M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer larger than the identity key");
        object_ = object;
        std::memcpy(key_.data(), &method, sizeof(M));
        ownerOf_ = &ownerOf<T>;
    }

    /// Keeps the identity of the object's shared owner, when one holds it.
    void identify(const std::weak_ptr<const Object>& owner) {
        owner_ = owner;
        identified_ = !owner.expired();
    }
    /// Two bindings of one address name one object unless both knew its owner and the owners differ: the object of
    /// one was freed and another took its place. A binding made to find a listener knows none (it may name an object
    /// that has gone); a stored one, and one being stored, know theirs.
    bool sameOwner(const Delegate& other) const {
        if (!identified_ || !other.identified_) return true;
        return !owner_.owner_before(other.owner_) && !other.owner_.owner_before(owner_);
    }

    template <class T>
    static std::weak_ptr<const Object> ownerOf(const void* bound) {
        return static_cast<const T*>(bound)->weak_from_this();
    }
    template <class T>
    static bool destroyedOf(const void* bound) {
        return static_cast<const T*>(bound)->isDestroyed();
    }

    std::shared_ptr<const Function> function_;
    const void*                     object_ = nullptr;
    Key                             key_{};
    /// The shared owner of a bound object, read when bound or by `holdingObject()`, while the object is alive.
    std::weak_ptr<const Object> (*ownerOf_)(const void*) = nullptr;
    /// Whether the object of an `of` callable is destroyed; null for a class without a destroyed state, and for a
    /// bound method. Asked only while a call holds the object.
    bool (*destroyedOf_)(const void*) = nullptr;
    /// The shared owner the object had when bound (`identified_`): what calls hold, and what tells the object from a
    /// later one at the same address.
    std::weak_ptr<const Object> owner_;
    bool                        identified_ = false;
    bool                        holdsOwner_ = false;
};

}  // namespace lang
