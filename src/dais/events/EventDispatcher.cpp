#include "dais/events/EventDispatcher.h"

#include <algorithm>

#include "lang/CallOut.h"

namespace dais {

void EventDispatcher::addEventListener(const std::string& type, const EventListener& listener, bool useCapture,
                                       int priority) {
    prune(type);
    Entries& entries = listeners_[type];
    for (const auto& e : entries) {
        if (e->listener == listener && e->useCapture == useCapture) return;
    }
    // After every entry of higher or equal priority, so equal priorities keep the order they were added in.
    auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e->priority < priority; });
    entries.insert(at, std::make_shared<Entry>(Entry{listener, useCapture, priority}));
}

lang::Connection EventDispatcher::connect(const std::string& type, const EventListener& listener, bool useCapture,
                                          int priority) {
    addEventListener(type, listener, useCapture, priority);
    std::weak_ptr<Entry> held;
    auto                 found = listeners_.find(type);
    if (found != listeners_.end()) {
        for (const auto& e : found->second) {
            if (!e->removed && e->listener == listener && e->useCapture == useCapture) held = e;
        }
    }
    // Only the entry is marked: the dispatcher may be gone first, and a dispatch in progress checks the flag.
    return lang::Connection([held] {
        if (auto entry = held.lock()) {
            entry->removed = true;
            entry->listener = nullptr;
        }
    });
}

void EventDispatcher::prune(const std::string& type) {
    auto found = listeners_.find(type);
    if (found == listeners_.end()) return;
    std::erase_if(found->second, [](const auto& e) { return e->removed; });
    if (found->second.empty()) listeners_.erase(found);
}

void EventDispatcher::removeEventListener(const std::string& type, const EventListener& listener, bool useCapture) {
    auto found = listeners_.find(type);
    if (found == listeners_.end()) return;
    Entries& entries = found->second;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!(*it)->removed && (*it)->listener == listener && (*it)->useCapture == useCapture) {
            (*it)->removed = true;  // a dispatch in progress holds a copy of the list and checks this flag
            entries.erase(it);
            break;
        }
    }
    if (entries.empty()) listeners_.erase(found);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto found = listeners_.find(type);
    return found != listeners_.end() &&
           std::any_of(found->second.begin(), found->second.end(), [](const auto& e) { return !e->removed; });
}

void EventDispatcher::beginDispatch(Event& event, EventDispatcher* target) {
    event.target_ = target;
    event.defaultPrevented_ = false;
    event.propagationStopped_ = false;
    event.immediateStopped_ = false;
}

void EventDispatcher::setPhase(Event& event, EventDispatcher* current, EventPhase phase) {
    event.currentTarget_ = current;
    event.phase_ = phase;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    beginDispatch(event, this);
    setPhase(event, this, EventPhase::AT_TARGET);
    invokeListeners(event, false);
    return !event.isDefaultPrevented();
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
    auto found = listeners_.find(event.type);
    if (found == listeners_.end()) return;
    // A listener may take entries out, or the type's whole list: the walk is of a copy, whose entries say when they
    // were cut. A dispatcher has no destroyed state: its owner's end is what ends its listeners.
    lang::CallOut guard(*this, lang::neverDestroyed);
    const Entries snapshot = found->second;
    bool          cutSeen = false;
    for (const auto& entry : snapshot) {
        if (entry->removed) {
            cutSeen = true;
            continue;
        }
        if (entry->useCapture != capturePhase) continue;
        entry->listener(event);
        if (event.immediateStopped_) break;
    }
    // Most dispatches find nothing cut: only then is the list looked up again.
    if (cutSeen) prune(event.type);
}

}  // namespace dais
