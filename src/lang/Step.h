#pragma once

#include <cstddef>
#include <memory>

namespace lang {
namespace detail {

/// The steps open on this thread; a plain integer, so opening and closing one costs an increment.
inline thread_local int openSteps = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the count
/// Whether this thread holds objects, or owners, waiting for its outermost step to close.
inline thread_local bool freesWaiting = false;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

/// Frees what waits for the outermost step of this thread; runs once that step has closed.
void freeWaiting() noexcept;
/// Frees the object at once outside any step, else when the outermost step closes.
void release(void* object, void (*free)(void*)) noexcept;
/// Keeps a shared owner that the engine lets go of inside a step until the outermost step closes, so what it owns
/// goes on being itself to the step's end (`WalkList` gives its removed entries here, `Shared` the owners it lets
/// go of); let go before the waiting frees run.
void keepOwner(std::shared_ptr<const void> owner) noexcept;
/// Frees the waiting objects whatever steps are open (see `Step::endAll`).
void endSteps() noexcept;
/// Fails when the calling thread is not the one the engine's first step ran on (the debug builds only call it).
void checkEngineThread();

}  // namespace detail

/// A step of the engine: a frame, a walk over callbacks, any call into user code. While a step is open on a thread,
/// an object made by `lang::make` whose last owner lets it go is freed when the outermost step closes, not at once:
/// every pointer held during the step stays valid to its end, as engines free at the end of a frame. Weak references
/// to it expire at once, unless the owner let go was an entry of a `WalkList` (a group's slot, a manager's list) or a
/// `Shared` field (a game's state, a camera's target), which keeps it to the step's end. Steps nest; outside any step
/// an object goes with its last owner, as a plain shared one does.
class Step {
public:
    Step() noexcept { ++detail::openSteps; }
    ~Step() {
        if (--detail::openSteps == 0 && detail::freesWaiting) detail::freeWaiting();
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    /// True while a step is open on this thread.
    static bool open() noexcept { return detail::openSteps > 0; }
    /// For the process's end, which never returns into the steps open now: frees what waits for them, and lets every
    /// later drop free at once, so a teardown frees in its own order.
    static void endAll() noexcept { detail::endSteps(); }
};

/// The deleter of what `lang::make` makes of a class with no shared owner of its own (a pooled value), which it
/// allocates apart from its count (see `Step`; `MadeDeleter` ends the others).
struct StepDeleter {
    template <class T>
    void operator()(T* object) const noexcept {
        detail::release(const_cast<void*>(static_cast<const volatile void*>(object)),
                        [](void* freed) { delete static_cast<T*>(freed); });
    }
};

}  // namespace lang
