#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "lang/Error.h"
#include "lang/Object.h"
#include "arc/util/ArcSignalHandler.h"
#include "arc/util/IArcSignal.h"

namespace arc {

/// A signal: listeners run synchronously in the order they were first added. A listener added twice is kept once;
/// bound methods are recognised by object and method. Removals made while a dispatch runs (by any listener, or of
/// once-listeners after their call) take effect when the outermost dispatch ends; additions take effect at once,
/// so a listener added during a dispatch is called later in that same dispatch.
template <class... A>
class ArcBaseSignal : public Object, public IArcSignal<A...> {
public:
    using Listener = Delegate<void(A...)>;
    using Handler = ArcSignalHandler<A...>;

    /// Null is ignored.
    void add(const Listener& listener) override {
        if (listener) registerListener(listener, false);
    }
    /// Removed after the next dispatch that calls it. Null is ignored.
    void addOnce(const Listener& listener) override {
        if (listener) registerListener(listener, true);
    }
    /// Deferred to the end of a running dispatch; null or an unknown listener: nothing.
    void remove(const Listener& listener) override {
        auto handler = getHandler(listener);
        if (!handler) return;
        if (dispatchDepth_ > 0) {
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
    void destroy() override {
        removeAll();
        pendingRemove_.clear();
        destroyed_ = true;
    }

    void dispatch(A... args) override {
        if (destroyed_) return;
        DepthGuard guard(*this);
        // The length is read on every step: listeners added meanwhile are called too.
        for (size_t i = 0; !destroyed_ && i < handlers_.size(); ++i) {
            std::shared_ptr<Handler> handler = handlers_[i];
            Listener                 listener = handler->listener;
            if (!listener) continue;
            listener(args...);
            if (handler->dispatchOnce && !destroyed_) remove(listener);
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

    size_t numListeners() const { return handlers_.size(); }

protected:
    std::shared_ptr<Handler> registerListener(const Listener& listener, bool dispatchOnce) {
        if (destroyed_) return nullptr;
        auto existing = getHandler(listener);
        if (!existing) {
            handlers_.push_back(std::make_shared<Handler>(listener, dispatchOnce));
            return handlers_.back();
        }
        if (existing->dispatchOnce != dispatchOnce) {
            throw Error("You cannot addOnce() then add() the same listener without removing the relationship first.");
        }
        return existing;
    }

private:
    /// Counts nested dispatches; the outermost one applies the queued removals, even when a listener throws.
    struct DepthGuard {
        explicit DepthGuard(ArcBaseSignal& signal) : signal(signal) { ++signal.dispatchDepth_; }
        ~DepthGuard() {
            if (--signal.dispatchDepth_ == 0) signal.applyPendingRemovals();
        }
        ArcBaseSignal& signal;
    };

    void removeHandler(const std::shared_ptr<Handler>& handler) {
        auto found = std::find(handlers_.begin(), handlers_.end(), handler);
        if (found == handlers_.end()) return;
        handlers_.erase(found);
        handler->destroy();
    }

    void applyPendingRemovals() {
        if (pendingRemove_.empty()) return;
        auto pending = std::move(pendingRemove_);
        pendingRemove_.clear();
        for (const auto& handler : pending) removeHandler(handler);
    }

    std::vector<std::shared_ptr<Handler>> handlers_;
    std::vector<std::shared_ptr<Handler>> pendingRemove_;
    int                                   dispatchDepth_ = 0;
    bool                                  destroyed_ = false;
};

}  // namespace arc
