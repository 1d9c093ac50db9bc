#pragma once

#include <memory>
#include <type_traits>

#include "lang/Step.h"

namespace lang {

class PropertyTable;

/// Root of every class whose instances are told apart by class and read by name: a virtual destructor for class
/// tests and the property table, no ownership of its own. Pooled values (ArcPoint) stop here, since they live in
/// place inside their owner or in their pool and need no link to a shared owner.
class ObjectBase {
public:
    virtual ~ObjectBase() = default;

    /// The properties this object answers by name (its most derived class's table); null when it has none.
    virtual const PropertyTable* propertyTable() const { return nullptr; }
    /// This object under the shared_ptr that owns it; null when none does (held in place, in a pool, on the stack).
    virtual std::shared_ptr<ObjectBase> lockShared() { return nullptr; }

protected:
    ObjectBase() = default;
};

/// Root of every reference type with identity: shared ownership, a virtual destructor for class tests.
class Object : public ObjectBase, public std::enable_shared_from_this<Object> {
public:
    /// This object as a shared reference of its own type; only valid once a shared_ptr owns it.
    template <class T>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    /// This object as a weak reference of its own type, for an owner link; empty while no shared_ptr owns it.
    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(weak_from_this().lock());
    }

    std::shared_ptr<ObjectBase> lockShared() override { return weak_from_this().lock(); }

protected:
    Object() = default;
};

/// The one way into a class's second construction phase. A class keeps `construct` protected and names this
/// struct its friend, so only `make` (and a subclass's own `construct`) can run it.
struct MakeAccess {
    template <class T, class... A>
    static constexpr bool constructs = requires(T& object, A&&... args) {
        object.construct(std::forward<A>(args)...);
    };

    template <class T, class... A>
    static void construct(T& object, A&&... args) {
        object.construct(std::forward<A>(args)...);
    }
};

/// Two-phase construction: the C++ constructor only sets fields; construct(args...) runs the steps that may
/// call overridden operations. Every shared reference type is created here, so no caller can skip a phase, and every
/// one is freed by the step rule (see `Step`): one that its last owner lets go inside a step waits for that step's end.
template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    std::shared_ptr<T> object(new T(), StepDeleter{});
    if constexpr (MakeAccess::constructs<T, A...>) {
        MakeAccess::construct(*object, std::forward<A>(args)...);
    } else {
        static_assert(sizeof...(A) == 0, "make<T>(args...) needs T::construct(args...)");
    }
    return object;
}

/// True when `lang::make` made the object that `owner` holds: only those keep the step rule.
template <class T>
bool madeByMake(const std::shared_ptr<T>& owner) {
    return std::get_deleter<StepDeleter>(owner) != nullptr;
}

}  // namespace lang
