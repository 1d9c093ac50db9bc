#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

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

    /// The C++ constructor, in the block `make` allocates, or on its own.
    template <class T, class... A>
    static void build(T* place, A&&... args) {
        ::new (static_cast<void*>(place)) T(std::forward<A>(args)...);
    }
    template <class T>
    static T* create() {
        return new T();
    }
};

namespace detail {

/// Room for an object's shared count, in the block that `make` allocates for both.
inline constexpr std::size_t COUNT_ROOM = 48;

/// What `make` allocates for an object: the object, then its shared count.
template <class T>
struct MadeBlock {
    alignas(T) unsigned char object[sizeof(T)];
    alignas(std::max_align_t) unsigned char count[COUNT_ROOM];
};

/// Gives a shared count the room its block keeps for it, and the block back once the count goes: with the last
/// weak reference, after the object's end (see `MadeDeleter`).
template <class U>
struct CountRoom {
    using value_type = U;

    CountRoom(void* block, void* room) noexcept : block(block), room(room) {}
    template <class V>
    CountRoom(const CountRoom<V>& other) noexcept : block(other.block), room(other.room) {}

    U* allocate(std::size_t count) {
        if (count * sizeof(U) <= COUNT_ROOM && alignof(U) <= alignof(std::max_align_t)) return static_cast<U*>(room);
        return std::allocator<U>().allocate(count);
    }
    void deallocate(U* count, std::size_t size) noexcept {
        if (count != room) std::allocator<U>().deallocate(count, size);
        ::operator delete(block);
    }
    template <class V>
    bool operator==(const CountRoom<V>& other) const noexcept {
        return block == other.block;
    }

    void* block;
    void* room;
};

}  // namespace detail

/// The deleter of every object `lang::make` makes in one block with its count (see `Step`): it ends the object, at
/// once outside any step, else when the outermost step closes. The block goes with the count, which goes with the
/// last weak reference: the object's own link to its owner while it lives, so the end holds one more for the
/// destructor's length, and the block never goes from inside the destructor of the object it holds.
struct MadeDeleter {
    template <class T>
    void operator()(T* object) const noexcept {
        detail::release(const_cast<void*>(static_cast<const volatile void*>(object)), [](void* ended) {
            T* const                          dying = static_cast<T*>(ended);
            const std::weak_ptr<const Object> block = dying->weak_from_this();
            dying->~T();
        });
    }
};

/// Two-phase construction: the C++ constructor only sets fields; construct(args...) runs the steps that may
/// call overridden operations. Every shared reference type is created here, so no caller can skip a phase, and every
/// one is freed by the step rule (see `Step`): one that its last owner lets go inside a step waits for that step's end.
/// The object and its count share one allocation (a pooled value, which has no shared owner of its own, is made
/// apart).
template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    std::shared_ptr<T> object;
    if constexpr (std::is_base_of_v<Object, T>) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "a made object lives in a block of plain alignment");
        void* const block = ::operator new(sizeof(detail::MadeBlock<T>));
        auto* const           made = static_cast<detail::MadeBlock<T>*>(block);
        T*                    raw = nullptr;
        try {
            MakeAccess::build(reinterpret_cast<T*>(made->object));
            raw = std::launder(reinterpret_cast<T*>(made->object));
        } catch (...) {
            ::operator delete(block);
            throw;
        }
        object = std::shared_ptr<T>(raw, MadeDeleter{}, detail::CountRoom<T>(block, made->count));
    } else {
        object = std::shared_ptr<T>(MakeAccess::create<T>(), StepDeleter{});
    }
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
    return std::get_deleter<MadeDeleter>(owner) != nullptr || std::get_deleter<StepDeleter>(owner) != nullptr;
}

}  // namespace lang
