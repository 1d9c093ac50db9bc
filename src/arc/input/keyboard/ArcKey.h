#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

/// The 93 named keys with their codes, in the name list's order (the order of the maps and of the keyboard's keys).
/// KEY_(name, code) is expanded once for each.
#define ARC_KEYS(KEY_)      \
    KEY_(A, 65)             \
    KEY_(B, 66)             \
    KEY_(C, 67)             \
    KEY_(D, 68)             \
    KEY_(E, 69)             \
    KEY_(F, 70)             \
    KEY_(G, 71)             \
    KEY_(H, 72)             \
    KEY_(I, 73)             \
    KEY_(J, 74)             \
    KEY_(K, 75)             \
    KEY_(L, 76)             \
    KEY_(M, 77)             \
    KEY_(N, 78)             \
    KEY_(O, 79)             \
    KEY_(P, 80)             \
    KEY_(Q, 81)             \
    KEY_(R, 82)             \
    KEY_(S, 83)             \
    KEY_(T, 84)             \
    KEY_(U, 85)             \
    KEY_(V, 86)             \
    KEY_(W, 87)             \
    KEY_(X, 88)             \
    KEY_(Y, 89)             \
    KEY_(Z, 90)             \
    KEY_(ZERO, 48)          \
    KEY_(ONE, 49)           \
    KEY_(TWO, 50)           \
    KEY_(THREE, 51)         \
    KEY_(FOUR, 52)          \
    KEY_(FIVE, 53)          \
    KEY_(SIX, 54)           \
    KEY_(SEVEN, 55)         \
    KEY_(EIGHT, 56)         \
    KEY_(NINE, 57)          \
    KEY_(PAGEUP, 33)        \
    KEY_(PAGEDOWN, 34)      \
    KEY_(HOME, 36)          \
    KEY_(END, 35)           \
    KEY_(INSERT, 45)        \
    KEY_(ESCAPE, 27)        \
    KEY_(MINUS, 189)        \
    KEY_(PLUS, 187)         \
    KEY_(DELETE, 46)        \
    KEY_(BACKSPACE, 8)      \
    KEY_(LBRACKET, 219)     \
    KEY_(RBRACKET, 221)     \
    KEY_(BACKSLASH, 220)    \
    KEY_(CAPSLOCK, 20)      \
    KEY_(SEMICOLON, 186)    \
    KEY_(QUOTE, 222)        \
    KEY_(ENTER, 13)         \
    KEY_(SHIFT, 16)         \
    KEY_(COMMA, 188)        \
    KEY_(PERIOD, 190)       \
    KEY_(SLASH, 191)        \
    KEY_(GRAVEACCENT, 192)  \
    KEY_(CONTROL, 17)       \
    KEY_(ALT, 18)           \
    KEY_(SPACE, 32)         \
    KEY_(UP, 38)            \
    KEY_(DOWN, 40)          \
    KEY_(LEFT, 37)          \
    KEY_(RIGHT, 39)         \
    KEY_(TAB, 9)            \
    KEY_(PRINTSCREEN, 301)  \
    KEY_(F1, 112)           \
    KEY_(F2, 113)           \
    KEY_(F3, 114)           \
    KEY_(F4, 115)           \
    KEY_(F5, 116)           \
    KEY_(F6, 117)           \
    KEY_(F7, 118)           \
    KEY_(F8, 119)           \
    KEY_(F9, 120)           \
    KEY_(F10, 121)          \
    KEY_(F11, 122)          \
    KEY_(F12, 123)          \
    KEY_(NUMPADZERO, 96)    \
    KEY_(NUMPADONE, 97)     \
    KEY_(NUMPADTWO, 98)     \
    KEY_(NUMPADTHREE, 99)   \
    KEY_(NUMPADFOUR, 100)   \
    KEY_(NUMPADFIVE, 101)   \
    KEY_(NUMPADSIX, 102)    \
    KEY_(NUMPADSEVEN, 103)  \
    KEY_(NUMPADEIGHT, 104)  \
    KEY_(NUMPADNINE, 105)   \
    KEY_(NUMPADMINUS, 109)  \
    KEY_(NUMPADPLUS, 107)   \
    KEY_(NUMPADPERIOD, 110) \
    KEY_(NUMPADMULTIPLY, 106)

namespace arc {

/// The keyboard's key codes and their names. A key travels as its plain integer code; this type only names the
/// codes and converts between code and name.
class ArcKey {
public:
    ArcKey() = delete;

    /// Stands for any key; no key has it.
    static constexpr int ANY = -2;
    /// No key; in neither map.
    static constexpr int NONE = -1;
#define ARC_KEY_CONSTANT(name, code) static constexpr int name = code;
    ARC_KEYS(ARC_KEY_CONSTANT)
#undef ARC_KEY_CONSTANT

    /// ANY and the 93 keys, ANY first, then in the name list's order.
    static const std::vector<std::pair<std::string, int>>& entries();
    /// Name to code for ANY and the 93 keys.
    static const std::unordered_map<std::string, int>& fromStringMap();
    /// Code to name, the exact inverse of fromStringMap.
    static const std::unordered_map<int, std::string>& toStringMap();

    /// The code of a name, in any letter case; NONE for a name no key has ("NONE" included).
    static int fromString(const std::string& name);
    /// The upper-case name of a code; none for a code without a name (NONE included).
    static std::optional<std::string> toString(int code);
};

}  // namespace arc
