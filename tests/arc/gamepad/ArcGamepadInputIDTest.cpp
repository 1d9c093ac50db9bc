/*
 * Pins the mapping between gamepad input numbers and their names in both directions. Text that is
 * not known becomes NONE, while a number without a name gives an empty optional, so the two
 * lookups fail in different ways. A walk over the tables then checks that they agree, and a few
 * enum names and numbers are fixed as well.
 */
#include "arc/input/gamepad/ArcGamepadInputID.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "arc/input/gamepad/ArcGamepadAttachment.h"
#include "arc/input/gamepad/ArcGamepadModel.h"

using namespace arc;
using ID = ArcGamepadInputID;

namespace {

TEST(GamepadInputID, FromStringIgnoresCaseAndNothingElse) {
    struct Case {
        const char* text;
        int         value;
    };
    const Case cases[] = {{"a", ID::A},
                          {"A", ID::A},
                          {"dpad_up", ID::DPAD_UP},
                          {"any", ID::ANY},
                          {"Right_Stick_Digital_Left", 41},
                          {"NONE", ID::NONE},
                          {"", ID::NONE},
                          {"jump", ID::NONE},
                          {" A", ID::NONE},
                          {"A ", ID::NONE},
                          {"DPAD", 21}};
    for (const Case& c : cases) EXPECT_EQ(ID::fromString(c.text), c.value) << '"' << c.text << '"';
}

TEST(GamepadInputID, ToStringNamesEveryNamedValueButNone) {
    struct Case {
        int                        value;
        std::optional<std::string> name;
    };
    // The empty cases include the gaps 22 and 25 inside the range, and 42 and -3, which lie next
    // to the named values 41 and -2.
    const Case cases[] = {{0, "A"},           {-2, "ANY"},        {41, "RIGHT_STICK_DIGITAL_LEFT"},
                          {26, "TILT_PITCH"}, {21, "DPAD"},       {-1, std::nullopt},
                          {22, std::nullopt}, {25, std::nullopt}, {42, std::nullopt},
                          {-3, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ID::toString(c.value), c.name) << c.value;
}

TEST(GamepadInputID, TheTwoTablesAreInversesOfThirtyNineEntries) {
    ASSERT_EQ(ID::fromStringMap().size(), 39u);
    ASSERT_EQ(ID::toStringMap().size(), 39u);
    for (const auto& [name, value] : ID::fromStringMap()) {
        // Two names sharing a number would break this for one of them, so the mapping is one to
        // one.
        EXPECT_EQ(ID::toString(ID::fromString(name)), name);
        EXPECT_EQ(ID::toStringMap().at(value), name);
    }
    EXPECT_FALSE(ID::fromStringMap().count("NONE"));
}

TEST(GamepadEnums, TextFormsAreTheValueNames) {
    EXPECT_EQ(toString(ArcGamepadModel::XINPUT), "XINPUT");
    EXPECT_EQ(toString(ArcGamepadModel::MAYFLASH_WII_REMOTE), "MAYFLASH_WII_REMOTE");
    EXPECT_EQ(toString(ArcGamepadAttachment::WII_NUNCHUCK), "WII_NUNCHUCK");
    // Adding a value ahead of these would shift their numbers.
    EXPECT_EQ(static_cast<int>(ArcGamepadModel::UNKNOWN), 8);
    EXPECT_EQ(static_cast<int>(ArcGamepadAttachment::NONE), 2);
}

}  // namespace
