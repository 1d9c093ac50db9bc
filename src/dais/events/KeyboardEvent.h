#pragma once

#include "dais/events/Event.h"

namespace dais {

/// A key press or release: `keyCode` is the platform key code (65 for A, 32 for SPACE, ...), `charCode` the
/// character it produces (0 for none).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false, int charCode = 0, int keyCode = 0,
                  int keyLocation = 0, bool ctrlKey = false, bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable),
          charCode(charCode),
          keyCode(keyCode),
          keyLocation(keyLocation),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey) {}

    int  charCode;
    int  keyCode;
    int  keyLocation;  ///< 0 standard, 1 left, 2 right, 3 numeric pad
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
};

}  // namespace dais
