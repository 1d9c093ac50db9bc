/*
 * Maps SDL keys to key codes, character codes and keyboard sides by fixed tables and range
 * arithmetic, with no state between calls. A key code comes from the character the layout produces
 * where that is known, and from the key's physical place only when it is not. Several keys share
 * one code, as both Shift keys give 16, and location tells them apart. In the key code lookups 0
 * means no match, so it can't serve as a real code.
 */
#include "keel/KeyMap.h"

#include <SDL2/SDL_keyboard.h>

namespace keel {
namespace {

// Punctuation by scancode, for layouts whose key for that place produces a character outside ASCII.
int punctuationByScancode(int32_t scancode) {
    // The codes equal those namedKey gives the same characters, such as 186 for the semicolon, so
    // a change to one table belongs in the other too.
    switch (scancode) {
        case SDL_SCANCODE_SEMICOLON:
            return 186;
        case SDL_SCANCODE_EQUALS:
            return 187;
        case SDL_SCANCODE_COMMA:
            return 188;
        case SDL_SCANCODE_MINUS:
            return 189;
        case SDL_SCANCODE_PERIOD:
            return 190;
        case SDL_SCANCODE_SLASH:
            return 191;
        case SDL_SCANCODE_GRAVE:
            return 192;
        case SDL_SCANCODE_LEFTBRACKET:
            return 219;
        case SDL_SCANCODE_BACKSLASH:
            return 220;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 221;
        case SDL_SCANCODE_APOSTROPHE:
            return 222;
        default:
            return 0;
    }
}

// Looks a key up by its SDL value alone; 0 sends keyCode on to the scancode.
int namedKey(int32_t key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return 15;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PERIOD:
            return 110;
        case SDLK_KP_DIVIDE:
            return 111;
        case SDLK_NUMLOCKCLEAR:
            return 144;
        case SDLK_SCROLLLOCK:
            return 145;
        case SDLK_SEMICOLON:
            return 186;
        case SDLK_EQUALS:
            return 187;
        case SDLK_COMMA:
            return 188;
        case SDLK_MINUS:
            return 189;
        case SDLK_PERIOD:
            return 190;
        case SDLK_SLASH:
            return 191;
        case SDLK_BACKQUOTE:
            return 192;
        case SDLK_LEFTBRACKET:
            return 219;
        case SDLK_BACKSLASH:
            return 220;
        case SDLK_RIGHTBRACKET:
            return 221;
        case SDLK_QUOTE:
            return 222;
        case SDLK_PRINTSCREEN:
            return 301;
        default:
            return 0;
    }
}

}  // namespace

// The first match wins, so the order matters: ranges, named keys, then places. On a QWERTZ layout
// the key at the Y place produces z and gives 90, not 89.
int KeyMap::keyCode(int32_t key, int32_t scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return 65 + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return 48 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    // SDL numbers F13 to F24 apart from F1 to F12, so they need a range of their own; F13 gives
    // 124, right after F12 at 123.
    if (key >= SDLK_F13 && key <= SDLK_F24) return 124 + (key - SDLK_F13);
    // SDL puts the pad's 0 after its 9, so it can't join the range below.
    if (key == SDLK_KP_0) return 96;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    int named = namedKey(key);
    // Must come before the scancode tests: on a French layout the comma sits at the M place, and
    // would give 77 instead of 188.
    if (named != 0) return named;
    // Layouts without Latin letters or with other characters on the digit row: the key's place decides.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 65 + (scancode - SDL_SCANCODE_A);
    // The French key at the 2 place produces é, which nothing above matches, and gives 50 here.
    // Scancodes also put 0 after 9, hence its own line.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return 49 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return 48;
    return punctuationByScancode(scancode);
}

// Works from the key alone, and upper changes only a to z. Pad 7 gives 55, the character 7, where
// keyCode gives 103.
int KeyMap::charCode(int32_t key, bool upper) {
    if (key >= SDLK_a && key <= SDLK_z) return (upper ? 'A' : 'a') + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key == SDLK_KP_0) return '0';
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return '1' + (key - SDLK_KP_1);
    // The pad operators need cases because their SDL values carry the scancode bit, which the
    // final test turns into 0. The control characters and the space need them because that test
    // accepts only values above 32.
    switch (key) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_DELETE:
            return 127;
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_PLUS:
            return '+';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_PERIOD:
            return '.';
        case SDLK_KP_DIVIDE:
            return '/';
        default:
            break;
    }
    // Other printable keys produce themselves: SDL names them by their Unicode character.
    return key > 32 && key != 127 && (key & SDLK_SCANCODE_MASK) == 0 ? key : 0;
}

int KeyMap::location(int32_t key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_LCTRL:
        case SDLK_LALT:
        case SDLK_LGUI:
            return 1;
        case SDLK_RSHIFT:
        case SDLK_RCTRL:
        case SDLK_RALT:
        case SDLK_RGUI:
            return 2;
        default:
            break;
    }
    // The range from pad 1 to pad 0 holds all ten digits, as SDL orders them 1 to 9, then 0.
    bool pad = (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_DIVIDE || key == SDLK_KP_MULTIPLY ||
               key == SDLK_KP_MINUS || key == SDLK_KP_PLUS || key == SDLK_KP_ENTER || key == SDLK_KP_PERIOD;
    return pad ? 3 : 0;
}

}  // namespace keel
