#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "lang/Step.h"

namespace lang {

namespace detail {
/// An owner of a `U` that a field of `T` may take.
template <class U, class T>
concept PointsInto = std::convertible_to<U*, T*>;
}  // namespace detail

/// A field that owns an engine object and lets go of it by the step rule (see `Step`): the owner it lets go of inside
/// a step (reset, assigned over, destroyed with what holds it, moved out by `std::exchange` and dropped) is kept to
/// the end of the outermost step, as a `WalkList` keeps the entries it lets go of. So an object that the engine
/// drops from a field while code still runs on it (a state, a substate, a path, a target, a tween of a chain) goes
/// on being itself to the step's end: `self()`, its weak links and the callbacks bound to it work, and its
/// connections end with the step. Outside any step it is a plain `std::shared_ptr`.
///
/// A type rather than a call at each site, because the rule then belongs to the field: no reset of it can forget
/// it. It is a `std::shared_ptr` with only the calls that let go replaced, so reading it, passing it on and casting
/// it are a shared pointer's; a change made through a plain `std::shared_ptr&` to it bypasses the rule. Outside a
/// step a let-go costs the check of a thread-local count; inside one it costs a push of the moved owner onto the
/// step's list, whose count then drops at the step's end instead of at once.
template <class T>
class Shared : public std::shared_ptr<T> {
    using Base = std::shared_ptr<T>;

public:
    Shared() noexcept = default;
    Shared(std::nullptr_t) noexcept {}
    template <detail::PointsInto<T> U>
    Shared(std::shared_ptr<U> owner) noexcept : Base(std::move(owner)) {}
    Shared(const Shared&) noexcept = default;
    Shared(Shared&&) noexcept = default;
    ~Shared() { letGo(); }

    /// The owner held before is let go of by the step rule; so is it when `other` holds the same object.
    Shared& operator=(Shared other) noexcept {
        letGo();
        Base::operator=(std::move(other));
        return *this;
    }
    void reset() noexcept { letGo(); }

private:
    /// Inside a step the owner moves to the step's list, which leaves this field empty; outside one it goes at once.
    void letGo() noexcept {
        if (*this && Step::open()) {
            detail::keepOwner(std::move(static_cast<Base&>(*this)));
        } else {
            Base::reset();
        }
    }
};

}  // namespace lang
