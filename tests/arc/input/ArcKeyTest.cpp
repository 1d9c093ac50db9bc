/*
 * Checks the fixed mapping between key names and key codes in both directions. Sample pairs and
 * consecutive ranges pin the numbers, then the full entry list is checked for size, order and
 * distinct codes. The remaining tests cover lookups that find nothing: an unknown name gives NONE,
 * -1, while a code without a name gives an empty result.
 */
#include "arc/input/keyboard/ArcKey.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using arc::ArcKey;

TEST(ArcKey, EveryNameAndCode) {
    const std::pair<const char*, int> table[] = {
        {"A", 65},
        {"Z", 90},
        {"M", 77},
        {"ZERO", 48},
        {"NINE", 57},
        {"F1", 112},
        {"F12", 123},
        {"NUMPADZERO", 96},
        {"NUMPADNINE", 105},
        {"NUMPADMULTIPLY", 106},
        {"NUMPADPLUS", 107},
        {"NUMPADMINUS", 109},
        {"NUMPADPERIOD", 110},
        {"BACKSPACE", 8},
        {"TAB", 9},
        {"ENTER", 13},
        {"SHIFT", 16},
        {"CONTROL", 17},
        {"ALT", 18},
        {"CAPSLOCK", 20},
        {"ESCAPE", 27},
        {"SPACE", 32},
        {"PAGEUP", 33},
        {"PAGEDOWN", 34},
        {"END", 35},
        {"HOME", 36},
        {"LEFT", 37},
        {"UP", 38},
        {"RIGHT", 39},
        {"DOWN", 40},
        {"INSERT", 45},
        {"DELETE", 46},
        {"SEMICOLON", 186},
        {"PLUS", 187},
        {"COMMA", 188},
        {"MINUS", 189},
        {"PERIOD", 190},
        {"SLASH", 191},
        {"GRAVEACCENT", 192},
        {"LBRACKET", 219},
        {"BACKSLASH", 220},
        {"RBRACKET", 221},
        {"QUOTE", 222},
        {"PRINTSCREEN", 301},
        {"ANY", -2},
    };
    for (const auto& [name, code] : table) {
        EXPECT_EQ(ArcKey::fromString(name), code) << name;
        EXPECT_EQ(ArcKey::toString(code), std::string(name)) << code;
    }
    // Ranges: letters, digits, function keys and the pad's digits are consecutive.
    const char* digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    for (int i = 0; i < 10; ++i) {
        // The pad's names are the digit names with a prefix, so one index serves both rows: i = 7
        // gives SEVEN 55 and NUMPADSEVEN 103.
        EXPECT_EQ(ArcKey::fromString(digits[i]), 48 + i);
        EXPECT_EQ(ArcKey::fromString(std::string("NUMPAD") + digits[i]), 96 + i);
    }
    for (int i = 0; i < 26; ++i) EXPECT_EQ(ArcKey::fromString(std::string(1, char('A' + i))), 65 + i);
    // Names count from 1 and codes from 112, so i = 11 is F12 with 123.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ArcKey::fromString("F" + std::to_string(i + 1)), 112 + i);
    EXPECT_EQ(ArcKey::SPACE, 32);
    EXPECT_EQ(ArcKey::PRINTSCREEN, 301);
    EXPECT_EQ(ArcKey::NONE, -1);
}

TEST(ArcKey, MapsAreExactInversesInNameOrder) {
    const auto& entries = ArcKey::entries();
    ASSERT_EQ(entries.size(), 94u);
    EXPECT_EQ(entries.front().first, "ANY");
    // ANY takes index 0, which leaves 1 to 26 for the letters and 27 to 36 for the ten digits.
    EXPECT_EQ(entries[1].first, "A");
    EXPECT_EQ(entries[27].first, "ZERO");
    EXPECT_EQ(entries[37].first, "PAGEUP");
    EXPECT_EQ(entries.back().first, "NUMPADMULTIPLY");
    EXPECT_EQ(ArcKey::fromStringMap().size(), 94u);
    EXPECT_EQ(ArcKey::toStringMap().size(), 94u);
    std::set<int> codes;
    for (const auto& [name, code] : entries) {
        codes.insert(code);
        EXPECT_EQ(ArcKey::toString(ArcKey::fromString(name)), name);
    }
    // Two names sharing a code would shrink this set, and toString could then give back only one
    // of them.
    EXPECT_EQ(codes.size(), 94u);
}

TEST(ArcKey, FromStringIgnoresCaseAndAnswersNoneForUnknownNames) {
    // Case is ignored but nothing is trimmed or abbreviated: a leading space, or a digit in place
    // of its word, makes the name unknown.
    const std::pair<const char*, int> table[] = {
        {"SPACE", 32}, {"space", 32}, {"Space", 32}, {"any", -2},     {"Enter", 13},    {"numpadZero", 96},
        {"NONE", -1},  {"none", -1},  {"", -1},      {"NUMPAD0", -1}, {"SPACEBAR", -1}, {" SPACE", -1},
    };
    for (const auto& [name, code] : table) EXPECT_EQ(ArcKey::fromString(name), code) << "'" << name << "'";
}

TEST(ArcKey, ToStringOfCodesWithoutNameIsNone) {
    EXPECT_EQ(ArcKey::toString(301), "PRINTSCREEN");
    EXPECT_EQ(ArcKey::toString(-2), "ANY");
    // Several of these sit in gaps or right beside a named code: 108 lies between NUMPADPLUS 107
    // and NUMPADMINUS 109, and 300 and 302 surround PRINTSCREEN.
    for (int code : {-1, 0, 7, 108, 111, 124, 300, 302, -3}) EXPECT_FALSE(ArcKey::toString(code)) << code;
}

}  // namespace
