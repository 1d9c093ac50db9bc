#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "arc/util/ArcSignalHandler.h"
#include "arc/util/IArcSignal.h"
#include "lang/CallOut.h"
#include "lang/Connection.h"
#include "lang/Error.h"
#include "lang/Object.h"
#include "lang/WalkList.h"

namespace arc {

/// A signal: listeners run synchronously in the order they were first added. A listener added twice is kept once;
/// bound methods are recognised by object and method, plain functions by address. Removals made while a dispatch
/// runs (by any listener, or of once-listeners after their call) take effect when that dispatch ends, also when it
/// is nested in another dispatch of the same signal, whose rest then sees the removals at once. Additions take
/// effect at once, so a listener added during a dispatch is called later in that same dispatch. A removal never
/// makes a running dispatch skip or repeat a listener that is still registered.
template <class... A>
class ArcBaseSignal : public lang::Object, public IArcSignal<A...> {
public:
    using Listener = lang::Delegate<void(A...)>;
    using Handler = ArcSignalHandler<A...>;

    /// Null is ignored.
    void add(const Listener& listener) override {
        if (listener) registerListener(listener, false);
    }
    /// add, held by the returned connection: cutting or destroying it removes the listener (after a running
    /// dispatch, like remove). Null gives an empty connection.
    [[nodiscard]] lang::Connection connect(const Listener& listener) override {
        if (!listener) return {};
        std::weak_ptr<Handler> held = registerListener(listener, false);
        // Only the registration is cleared: the signal may be gone first, and a dispatch skips cleared handlers.
        return lang::Connection([held] {
            if (auto handler = held.lock()) handler->destroy();
        });
    }
    /// Removed after the next dispatch that calls it. Null is ignored.
    void addOnce(const Listener& listener) override {
        if (listener) registerListener(listener, true);
    }
    /// Deferred to the end of a running dispatch; null or an unknown listener: nothing.
    void remove(const Listener& listener) override {
        if (auto handler = getHandler(listener)) removeRegistration(handler);
    }
    /// True while registered, including while a removal waits for the dispatch to end.
    bool has(const Listener& listener) const override { return getHandler(listener) != nullptr; }
    /// Empties the list at once, even inside a dispatch: no listener registered before it runs further in that
    /// dispatch.
    void removeAll() override {
        for (auto& handler : handlers_) handler->destroy();
        handlers_.clear();
    }
    /// removeAll, after which the signal ignores every call; safe from inside its own dispatch.
    void onDestroy() override {
        removeAll();
        pendingRemovals_ = 0;
    }

    void dispatch(A... args) override {
        if (this->isDestroyed()) return;
        // A listener may drop the last reference to this signal, or add, remove or cut listeners: the walk skips a
        // registration cut meanwhile and calls those added meanwhile after the others.
        lang::CallOut guard(*this);
        Dispatching   dispatching(*this);
        guard.each(
            handlers_,
            [&](Handler& handler) {
                handler.listener(args...);
                // This very registration: the call may have cut it and registered the listener anew.
                if (handler.dispatchOnce && !this->isDestroyed()) removeRegistration(handler);
            },
            lang::Added::Step);
    }

    /// The first handler whose listener equals the given one; null when none.
    std::shared_ptr<Handler> getHandler(const Listener& listener) const {
        if (!listener) return nullptr;
        for (const auto& handler : handlers_) {
            if (handler->listener == listener) return handler;
        }
        return nullptr;
    }

    // bound-method shortcuts
    template <class T>
    void add(T* object, void (T::*method)(A...)) {
        add(Listener::bind(object, method));
    }
    template <class T>
    [[nodiscard]] lang::Connection connect(T* object, void (T::*method)(A...)) {
        return connect(Listener::bind(object, method));
    }
    template <class T>
    void addOnce(T* object, void (T::*method)(A...)) {
        addOnce(Listener::bind(object, method));
    }
    template <class T>
    void remove(T* object, void (T::*method)(A...)) {
        remove(Listener::bind(object, method));
    }
    template <class T>
    bool has(T* object, void (T::*method)(A...)) const {
        return has(Listener::bind(object, method));
    }

    size_t numListeners() const {
        return static_cast<size_t>(
            std::count_if(handlers_.begin(), handlers_.end(), [](const auto& handler) { return !!handler->listener; }));
    }

protected:
    std::shared_ptr<Handler> registerListener(const Listener& listener, bool dispatchOnce) {
        if (this->isDestroyed()) return nullptr;
        pruneCleared();
        // Held first: a listener being stored knows its object's owner, so a stale one at the same address is not it.
        const Listener held = listener.holdingObject();
        auto           existing = getHandler(held);
        if (!existing) {
            handlers_.push_back(std::make_shared<Handler>(held, dispatchOnce));
            return handlers_.back();
        }
        if (existing->dispatchOnce != dispatchOnce) {
            throw lang::Error(
                "You cannot addOnce() then add() the same listener without removing the relationship first.");
        }
        return existing;
    }

private:
    /// Marks the signal as dispatching; at the end of the dispatch, even when a listener throws, the flag is cleared
    /// and the queued removals are applied, also when this dispatch is nested. The walk itself would skip a handler
    /// taken out before its turn, where the rule of signals calls it in the dispatch that removed it: so removals made
    /// while one runs are marks on the handlers, applied in one pass at its end.
    struct Dispatching {
        explicit Dispatching(ArcBaseSignal& signal) : signal(signal) { signal.processing_ = true; }
        ~Dispatching() {
            signal.processing_ = false;
            signal.applyPendingRemovals();
        }
        Dispatching(const Dispatching&) = delete;
        Dispatching&   operator=(const Dispatching&) = delete;
        ArcBaseSignal& signal;
    };

    /// Takes the registration out, after the running dispatch when there is one.
    void removeRegistration(Handler& handler) {
        if (!processing_) {
            removeHandler(handler);
        } else if (!handler.removalPending) {
            handler.removalPending = true;
            ++pendingRemovals_;
        }
    }
    void removeRegistration(const std::shared_ptr<Handler>& handler) { removeRegistration(*handler); }

    void removeHandler(Handler& handler) {
        auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                  [&handler](const auto& listed) { return listed.get() == &handler; });
        if (found == handlers_.end()) return;
        handler.destroy();
        handlers_.erase(found);
    }

    /// Lets go of the handlers cleared by a cut connection; a running dispatch goes on past them.
    void pruneCleared() {
        handlers_.erase_if([](const auto& handler) { return !handler->listener; });
    }

    void applyPendingRemovals() {
        if (pendingRemovals_ == 0) return;
        pendingRemovals_ = 0;
        handlers_.erase_if([](const auto& handler) {
            if (!handler->removalPending) return false;
            handler->destroy();
            return true;
        });
    }

    lang::WalkList<std::shared_ptr<Handler>> handlers_;
    /// The handlers marked to go when the running dispatch ends.
    std::size_t pendingRemovals_ = 0;
    bool        processing_ = false;
};

}  // namespace arc
