#pragma once

#include <cstdint>

namespace keel {

/// Turns SDL's keys into the platform's key codes (the codes of the engine's key table: letters 65-90, digits
/// 48-57, F1 112, numeric pad 96-111, SPACE 32, ... PRINTSCREEN 301) and character codes.
class KeyMap {
public:
    /// The platform key code of an SDL key (SDL_Keycode) pressed at an SDL scancode; 0 for keys without one.
    static int keyCode(int32_t sdlKey, int32_t sdlScancode);
    /// The character a key produces (its Unicode code point): Latin letters and digits always give one (upper case
    /// letters when `upper`), keys without a character give 0.
    static int charCode(int32_t sdlKey, bool upper);
    /// 0 standard, 1 left, 2 right, 3 numeric pad.
    static int location(int32_t sdlKey);
};

}  // namespace keel
