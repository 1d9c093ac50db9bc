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
        auto handler = getHandler(listener);
        if (!handler) return;
        if (processing_) {
            pendingRemove_.push_back(handler);
        } else {
            removeHandler(handler);
        }
    }
    /// True while registered, including while a removal waits for the dispatch to end.
    bool has(const Listener& listener) const override { return getHandler(listener) != nullptr; }
    /// Empties the list at once, even inside a dispatch: no further listener of that dispatch runs.
    void removeAll() override {
        for (auto& handler : handlers_) handler->destroy();
        handlers_.clear();
    }
    /// removeAll, after which the signal ignores every call; safe from inside its own dispatch.
    void onDestroy() override {
        removeAll();
        pendingRemove_.clear();
    }

    void dispatch(A... args) override {
        if (this->isDestroyed()) return;
        lang::CallOut hold(*this);  // a listener may drop the last reference to this signal
        // The position is read again before every step, so listeners added meanwhile are called too; removals
        // move it back with the handlers behind it (see removeHandler).
        std::ptrdiff_t position = 0;
        WalkGuard      guard(*this, position);
        for (; !this->isDestroyed() && position < static_cast<std::ptrdiff_t>(handlers_.size()); ++position) {
            std::shared_ptr<Handler> handler = handlers_[static_cast<size_t>(position)];
            Listener                 listener = handler->listener.function();
            if (!listener) continue;
            listener(args...);
            if (handler->dispatchOnce && !this->isDestroyed()) remove(listener);
        }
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
    /// Marks the signal as dispatching and registers the walk's position; at the end of the walk, even when a
    /// listener throws, the flag is cleared and the queued removals are applied, also when this walk is nested.
    struct WalkGuard {
        WalkGuard(ArcBaseSignal& signal, std::ptrdiff_t& position) : signal(signal) {
            signal.processing_ = true;
            signal.walks_.push_back(&position);
        }
        ~WalkGuard() {
            signal.walks_.pop_back();
            signal.processing_ = false;
            signal.applyPendingRemovals();
        }
        ArcBaseSignal& signal;
    };

    void removeHandler(const std::shared_ptr<Handler>& handler) {
        auto found = std::find(handlers_.begin(), handlers_.end(), handler);
        if (found == handlers_.end()) return;
        const std::ptrdiff_t index = found - handlers_.begin();
        handlers_.erase(found);
        // A walk at or past the removed slot steps back with the list, so its next step is the handler that
        // followed the one it last called.
        for (std::ptrdiff_t* position : walks_) {
            if (*position >= index) --*position;
        }
        handler->destroy();
    }

    /// Lets go of the handlers cleared by a cut connection, unless a dispatch is walking the list.
    void pruneCleared() {
        if (!walks_.empty()) return;
        std::erase_if(handlers_, [](const auto& handler) { return !handler->listener; });
    }

    void applyPendingRemovals() {
        if (pendingRemove_.empty()) return;
        auto pending = std::move(pendingRemove_);
        pendingRemove_.clear();
        for (const auto& handler : pending) removeHandler(handler);
    }

    std::vector<std::shared_ptr<Handler>> handlers_;
    std::vector<std::shared_ptr<Handler>> pendingRemove_;
    /// The positions of the running walks, innermost last.
    std::vector<std::ptrdiff_t*> walks_;
    bool                         processing_ = false;
};

}  // namespace arc
