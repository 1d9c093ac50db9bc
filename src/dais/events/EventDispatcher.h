#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "dais/events/Event.h"
#include "lang/Callback.h"
#include "lang/Connection.h"
#include "lang/Delegate.h"
#include "lang/Object.h"

namespace dais {

using EventListener = lang::Delegate<void(Event&)>;

/// A listener bound to a method that takes its own event type, e.g. `listener(this, &Keys::onKeyDown)` for
/// `void onKeyDown(KeyboardEvent&)`. Two bindings of the same method to the same object are the same listener.
template <class T, class E>
requires std::is_base_of_v<lang::Object, T> EventListener listener(T* object, void (T::*method)(E&)) {
    return EventListener::bind(object, method);
}

/// Holds listeners by event type and calls them. Higher priority first; equal priority in the order added.
/// A listener added during a dispatch is not called by it; one removed during a dispatch is not called after.
class EventDispatcher : public lang::Object {
public:
    static constexpr const char* CLASS_NAME = "dais.events.EventDispatcher";

    /// The same listener with the same type and phase is added once; a second add changes nothing.
    virtual void addEventListener(const std::string& type, const EventListener& listener, bool useCapture = false,
                                  int priority = 0);
    /// addEventListener, held by the returned connection: the listener stays until the connection is cut or
    /// destroyed (or removeEventListener removes it).
    [[nodiscard]] lang::Connection connect(const std::string& type, const EventListener& listener,
                                           bool useCapture = false, int priority = 0);
    void removeEventListener(const std::string& type, const EventListener& listener, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    /// Sends the event to this object's listeners; returns false when a listener prevented its default.
    virtual bool dispatchEvent(Event& event);
    bool         dispatchEvent(Event&& event) { return dispatchEvent(event); }

protected:
    /// Calls the listeners of one phase (capturing or not) on this object.
    void        invokeListeners(Event& event, bool capturePhase);
    static void beginDispatch(Event& event, EventDispatcher* target);
    static void setPhase(Event& event, EventDispatcher* current, EventPhase phase);

private:
    struct Entry {
        lang::Callback<void(Event&)> listener;
        bool                         useCapture;
        int                          priority;
        bool                         removed = false;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;

    /// Lets go of the entries whose connection was cut.
    void prune(const std::string& type);

    std::unordered_map<std::string, Entries> listeners_;
};

}  // namespace dais
