#pragma once

#include <string>

namespace keel {

/// A key as the platform reports it: key code of the engine's key table, the character code (the same on key
/// down and key up for letters and digits), and the location (0 standard, 1 left, 2 right, 3 numeric pad).
struct KeyInput {
    bool down = true;
    int  keyCode = 0;
    int  charCode = 0;
    int  location = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

enum class MouseAction { Down, Up, Move, Wheel, Leave };
enum class MouseButton { Left, Middle, Right };

/// A mouse event in window (= stage) pixels; `delta` is the wheel's step count, positive away from the user.
struct MouseInput {
    MouseAction action = MouseAction::Move;
    MouseButton button = MouseButton::Left;
    double      x = 0;
    double      y = 0;
    int         delta = 0;
    bool        shift = false;
    bool        control = false;
    bool        alt = false;
};

/// What the window's event loop calls; the display list's stage implements it.
class WindowHandler {
public:
    virtual ~WindowHandler() = default;
    /// One frame: dispatch the frame event and draw. The window shows the picture afterwards.
    virtual void onFrame() = 0;
    virtual void onKey(const KeyInput& key) = 0;
    /// Typed text (UTF-8) while the window's text input is on: the characters the keyboard layout or an input
    /// method made, which a key code alone cannot tell. The key that typed it arrives through onKey as well.
    virtual void onText(const std::string& text) { (void)text; }
    virtual void onMouse(const MouseInput& mouse) = 0;
    virtual void onFocus(bool gained) = 0;
    virtual void onResize(int width, int height) = 0;
    /// The window is going away; the handler must drop its pointer to it.
    virtual void onWindowClosed() = 0;
};

}  // namespace keel
