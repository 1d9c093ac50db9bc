#pragma once

#include <memory>

namespace arc {

class PropertyTable;

/// Root of every reference type with identity: shared ownership, a virtual destructor for class tests.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    /// This object as a shared reference of its own type; only valid once a shared_ptr owns it.
    template <class T>
    std::shared_ptr<T> self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    /// The properties this object answers by name (its most derived class's table); null when it has none.
    virtual const PropertyTable* propertyTable() const { return nullptr; }

protected:
    Object() = default;
};

/// Two-phase construction: the C++ constructor only sets fields; construct(args...) runs the steps that may
/// call overridden operations. Every shared reference type is created here, so no caller can skip a phase.
template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    std::shared_ptr<T> object(new T());
    if constexpr (requires { object->construct(std::forward<A>(args)...); }) {
        object->construct(std::forward<A>(args)...);
    } else {
        static_assert(sizeof...(A) == 0, "make<T>(args...) needs T::construct(args...)");
    }
    return object;
}

}  // namespace arc
