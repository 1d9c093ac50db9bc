#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "lang/Error.h"
#include "lang/Object.h"
#include "lang/Step.h"

namespace lang {

/// Said at a guard whose caller's class has no destroyed state, so that no call can end its step.
struct NeverDestroyed {
    explicit NeverDestroyed() = default;
};
inline constexpr NeverDestroyed neverDestroyed{};

/// What a walk does with entries added to the list while it runs.
enum class Added {
    /// They wait for the next walk.
    Wait,
    /// They are stepped after the others, as an index walk of the live list would step them.
    Step,
};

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
    } : caller_(&caller), held_(hold(caller)) {
    }
    CallOut(T& caller, NeverDestroyed)
        requires(!requires(const T& object) { object.isDestroyed(); })
        : caller_(&caller), held_(hold(caller)) {}
    CallOut(const CallOut&) = delete;
    CallOut& operator=(const CallOut&) = delete;

    /// True once a call destroyed the object; asked only of a class that has a destroyed state.
    bool destroyed() const requires requires(const T& object) { object.isDestroyed(); }
    { return caller_->isDestroyed(); }

    /// Calls `call` with each entry of `list` as it was when the walk began, holding them for the walk: an entry taken
    /// out of `list` meanwhile, or destroyed, is skipped; entries added meanwhile wait, or are stepped after the others
    /// (`Added::Step`). A `call` that returns a bool ends the walk by returning false. Returns false, at once, when a
    /// call destroyed the object. `list` must outlive the walk (a member of the caller, or a list the caller holds).
    template <class List, class F>
    bool each(const List& list, F&& call, Added added = Added::Wait) {
        using Entry = typename List::value_type;
        std::vector<Entry> walked(list.begin(), list.end());
        for (std::size_t i = 0; i < walked.size(); ++i) {
            switch (visit(list, walked[i], i, call)) {
                case Visit::Next:
                    break;
                case Visit::Stop:
                    return true;
                case Visit::Destroyed:
                    return false;
            }
            if (added == Added::Step && i + 1 == walked.size()) appendAdded(list, walked);
        }
        return true;
    }

private:
    /// The object's shared owner for the guard's life, so it may go on using itself (`self()`) when dropped. In the
    /// debug builds, one that `lang::make` did not make fails here: the step rule would not hold for it.
    static std::shared_ptr<const Object> hold(T& caller) {
#ifndef NDEBUG
        detail::checkEngineThread();
#endif
        std::shared_ptr<const Object> held = caller.weak_from_this().lock();
#ifndef NDEBUG
        if (held && !madeByMake(held)) throw Error("An object that lang::make did not make calls out of the engine");
#endif
        return held;
    }

    enum class Visit { Next, Stop, Destroyed };

    template <class List, class Entry, class F>
    Visit visit(const List& list, const Entry& entry, std::size_t index, F& call) {
        if (!inList(list, entry, index) || entryDestroyed(entry)) return Visit::Next;
        bool goOn = true;
        if constexpr (std::is_same_v<decltype(call(entry)), bool>) {
            goOn = call(entry);
        } else {
            call(entry);
        }
        if constexpr (requires(const T& object) { object.isDestroyed(); }) {
            if (destroyed()) return Visit::Destroyed;
        }
        return goOn ? Visit::Next : Visit::Stop;
    }

    /// Whether the entry is still in the list, looked for first where it was.
    template <class List, class Entry>
    static bool inList(const List& list, const Entry& entry, std::size_t index) {
        if constexpr (requires { list[index]; }) {
            if (index < list.size() && list[index] == entry) return true;
        }
        return std::find(list.begin(), list.end(), entry) != list.end();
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

    /// Appends the entries of the list that the walk has not had, in the list's order.
    template <class List, class Entry>
    static void appendAdded(const List& list, std::vector<Entry>& walked) {
        const std::size_t had = walked.size();
        for (const auto& entry : list) {
            if (std::find(walked.begin(), walked.begin() + static_cast<std::ptrdiff_t>(had), entry) ==
                walked.begin() + static_cast<std::ptrdiff_t>(had)) {
                walked.push_back(entry);
            }
        }
    }

    Step                          step_;
    T*                            caller_;
    std::shared_ptr<const Object> held_;
};

}  // namespace lang
