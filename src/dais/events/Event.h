#pragma once

#include <string>

namespace dais {

class EventDispatcher;

enum class EventPhase { CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

/// An event travelling to listeners. Target and current target are valid while the event is being dispatched.
class Event {
public:
    // event types the platform sends
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ID3 = "id3";
    static constexpr const char* IO_ERROR = "ioError";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* UNLOAD = "unload";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
    virtual ~Event() = default;

    std::string type;
    bool        bubbles;
    bool        cancelable;

    EventDispatcher* get_target() const { return target_; }
    EventDispatcher* get_currentTarget() const { return currentTarget_; }
    EventPhase       get_eventPhase() const { return phase_; }

    /// Cancels the default behaviour; only a cancelable event takes it.
    void preventDefault() {
        if (cancelable) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    /// No further objects receive the event; the current object's remaining listeners still do.
    void stopPropagation() { propagationStopped_ = true; }
    /// No further listener receives the event, not even on the current object.
    void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }

private:
    friend class EventDispatcher;
    friend class DisplayObject;

    // Set for a dispatch, which holds its target and each current target until it ends.
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;  // see target_
    EventPhase       phase_ = EventPhase::AT_TARGET;
    bool             defaultPrevented_ = false;
    bool             propagationStopped_ = false;
    bool             immediateStopped_ = false;
};

}  // namespace dais
