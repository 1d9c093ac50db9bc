/*
 * Carries the data of one mouse event from its sender to the listeners, on top of the type and the
 * bubbling and cancelling flags kept by the base event. The type strings are the keys under which
 * a dispatcher files its listeners.
 */
#pragma once

#include "dais/events/Event.h"

namespace dais {

/// A mouse event at stage coordinates (`stageX`, `stageY`); `localX`, `localY` are relative to the target.
class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";

    // The stage position starts as a copy of the local one: localX 10 gives stageX 10 as well. A
    // sender whose target is not at the stage's origin must set `stageX` and `stageY` afterwards,
    // as it must the button and modifier flags, which start false.
    MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0, double localY = 0,
               int delta = 0)
        : Event(std::move(type), bubbles, cancelable),
          localX(localX),
          localY(localY),
          stageX(localX),
          stageY(localY),
          delta(delta) {}

    double localX;
    double localY;
    double stageX;
    double stageY;
    int    delta;  ///< wheel steps, positive away from the user
    bool   buttonDown = false;
    bool   ctrlKey = false;
    bool   altKey = false;
    bool   shiftKey = false;
};

}  // namespace dais
