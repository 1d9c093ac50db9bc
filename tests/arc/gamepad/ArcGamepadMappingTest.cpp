/*
 * Checks the tables that translate between the engine's input ids and the raw button and axis
 * indices of each controller model. The expected values stand in two tables, one for models with a
 * single layout and one for the two Wii Remote models, whose layout depends on the attachment.
 * Both are read forwards to test getRawID and inverted to test getID, and inputs or indices
 * missing from them must give the "no control" answers. Further tests cover the shared stick
 * descriptors, the motion, pointer and flipped-axis answers, and access to a mapping's fields by
 * name.
 */
#include "arc/input/gamepad/mappings/ArcGamepadMapping.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/LogitechID.h"
#include "arc/input/gamepad/id/MFiID.h"
#include "arc/input/gamepad/id/MayflashWiiRemoteID.h"
#include "arc/input/gamepad/id/OUYAID.h"
#include "arc/input/gamepad/id/PS4ID.h"
#include "arc/input/gamepad/id/PSVitaID.h"
#include "arc/input/gamepad/id/WiiRemoteID.h"
#include "arc/input/gamepad/id/XInputID.h"
#include "arc/input/gamepad/mappings/LogitechMapping.h"
#include "arc/input/gamepad/mappings/MFiMapping.h"
#include "arc/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "arc/input/gamepad/mappings/OUYAMapping.h"
#include "arc/input/gamepad/mappings/PS4Mapping.h"
#include "arc/input/gamepad/mappings/PSVitaMapping.h"
#include "arc/input/gamepad/mappings/WiiRemoteMapping.h"
#include "arc/input/gamepad/mappings/XInputMapping.h"
#include "lang/PropertyTable.h"

using namespace arc;
using ID = ArcGamepadInputID;

namespace {

// Test for this exact value and not for a negative number: Logitech's GUIDE has the raw index -5.
constexpr int N = -1;  // no control

/// Every named input, ANY and NONE included, and a few values outside the enumeration.
std::vector<int> allInputs() {
    std::vector<int> inputs = {ID::NONE, -3, 22, 25, 42, 1000};
    // Taking the names from the class means a newly added input is tested too, and is expected to
    // have no control until it gets a row.
    for (const auto& [name, value] : ID::fromStringMap()) inputs.push_back(value);
    return inputs;
}

// Values outside the enumeration have no name, so the failure message shows their number.
std::string nameOf(int input) {
    return ID::toString(input).value_or(std::to_string(input));
}

// The six one-table models, one column each: the raw index of every input that has one.
enum Column { XINPUT, PS4, VITA, LOGITECH, MFI, OUYA, COLUMNS };
// Indexed by Column, so both must keep the same order. COLUMNS stays last, as it is also the
// number of models.
const char* const COLUMN_NAMES[COLUMNS] = {"XInput", "PS4", "PS Vita", "Logitech", "MFi", "OUYA"};

// Builds a new mapping on each call, which the stick test uses to compare two mappings of one
// model. OUYA is the default case, so a new column needs a case of its own.
std::shared_ptr<ArcGamepadMapping> makeColumn(int column) {
    switch (column) {
        case XINPUT:
            return lang::make<XInputMapping>();
        case PS4:
            return lang::make<PS4Mapping>();
        case VITA:
            return lang::make<PSVitaMapping>();
        case LOGITECH:
            return lang::make<LogitechMapping>();
        case MFI:
            return lang::make<MFiMapping>();
        default:
            return lang::make<OUYAMapping>();
    }
}

// The raw indices stand in the order of Column.
struct Row {
    int input;
    int raw[COLUMNS];
};
// Apart from N, a raw index may appear once per column among the rows used in both directions. The
// getID test inverts the table into a map, where a later row would silently replace an earlier
// one. Read across, A is raw 6 on XInput, 1 on Logitech and 0 on OUYA.
const Row TABLE[] = {
    // input                          XInput PS4 Vita Logi MFi OUYA
    {ID::A, {6, 6, 6, 1, 6, 0}},
    {ID::B, {7, 7, 7, 2, 7, 1}},
    {ID::X, {8, 8, 8, 0, 8, 3}},
    {ID::Y, {9, 9, 9, 3, 9, 4}},
    {ID::LEFT_SHOULDER, {15, 15, 15, 4, 15, 6}},
    {ID::RIGHT_SHOULDER, {16, 16, 16, 5, 16, 7}},
    {ID::BACK, {10, 10, 10, 8, 10, N}},
    {ID::START, {12, 12, 12, 9, 12, N}},
    {ID::LEFT_STICK_CLICK, {13, 13, N, 10, 13, 10}},
    {ID::RIGHT_STICK_CLICK, {14, 14, N, 11, 14, 11}},
    {ID::GUIDE, {N, 11, N, -5, 11, 2}},
    {ID::DPAD_UP, {17, 17, 17, 16, 17, 16}},
    {ID::DPAD_DOWN, {18, 18, 18, 17, 18, 15}},
    {ID::DPAD_LEFT, {19, 19, 19, 18, 19, 13}},
    {ID::DPAD_RIGHT, {20, 20, 20, 19, 20, 14}},
    {ID::LEFT_TRIGGER, {4, 4, N, 6, 4, 8}},
    {ID::RIGHT_TRIGGER, {5, 5, N, 7, 5, 9}},
    {ID::LEFT_STICK_DIGITAL_UP, {21, 22, 21, 24, 21, 23}},
    {ID::LEFT_STICK_DIGITAL_RIGHT, {24, 25, 24, 27, 24, 26}},
    {ID::LEFT_STICK_DIGITAL_DOWN, {22, 23, 22, 25, 22, 24}},
    {ID::LEFT_STICK_DIGITAL_LEFT, {23, 24, 23, 26, 23, 25}},
    {ID::RIGHT_STICK_DIGITAL_UP, {25, 26, 25, 28, 25, 27}},
    {ID::RIGHT_STICK_DIGITAL_RIGHT, {28, 29, 28, 31, 28, 30}},
    {ID::RIGHT_STICK_DIGITAL_DOWN, {26, 27, 26, 29, 26, 28}},
    {ID::RIGHT_STICK_DIGITAL_LEFT, {27, 28, 27, 30, 27, 29}},
};

/// Rows translated from input to raw index only: the PS4's and MFi's trigger axes.
bool oneWay(int column, int input) {
    // On the PS4, LEFT_TRIGGER gives raw 4 but raw 4 gives NONE; on XInput, raw 4 gives
    // LEFT_TRIGGER back.
    return (column == PS4 || column == MFI) && (input == ID::LEFT_TRIGGER || input == ID::RIGHT_TRIGGER);
}

TEST(GamepadMappingTables, EveryInputOfEveryModelHasItsRawIndexAndNoOther) {
    for (int column = 0; column < COLUMNS; ++column) {
        auto               mapping = makeColumn(column);
        std::map<int, int> expected;
        for (const Row& row : TABLE) expected[row.input] = row.raw[column];
        for (int input : allInputs()) {
            // An input without a row is expected to have no control. Looking it up with [] alone
            // would yield 0, which is a real index.
            int want = expected.count(input) ? expected[input] : N;
            EXPECT_EQ(mapping->getRawID(input), want) << COLUMN_NAMES[column] << " " << nameOf(input);
        }
    }
}

TEST(GamepadMappingTables, EveryRawIndexOfEveryModelGivesItsInputBack) {
    for (int column = 0; column < COLUMNS; ++column) {
        auto               mapping = makeColumn(column);
        std::map<int, int> expected;
        for (const Row& row : TABLE) {
            // Rows without a control are left out, because raw -1 must give NONE and not one of
            // those inputs.
            if (row.raw[column] != N && !oneWay(column, row.input)) expected[row.raw[column]] = row.input;
        }
        // The range takes in Logitech's -5 and the table's highest index, 31, with some unused
        // indices at both ends.
        for (int raw = -6; raw <= 40; ++raw) {
            int want = expected.count(raw) ? expected[raw] : ID::NONE;
            EXPECT_EQ(mapping->getID(raw), want) << COLUMN_NAMES[column] << " raw " << raw;
        }
    }
}

// Compares pointers and not contents: mappings of one model hand out the same descriptor object,
// so a change to it would be seen by all of them.
TEST(GamepadMappingTables, SticksAreTheIdClassesSharedDescriptors) {
    using Stick = std::shared_ptr<ArcGamepadAnalogStick>;
    struct Case {
        int   column;
        Stick left, right;
        // Kept per case because OUYA has its right stick on axes 11 and 14, while the others use 2
        // and 3.
        int   rightX, rightY;
    };
    const Case cases[] = {{XINPUT, XInputID::LEFT_ANALOG_STICK(), XInputID::RIGHT_ANALOG_STICK(), 2, 3},
                          {PS4, PS4ID::LEFT_ANALOG_STICK(), PS4ID::RIGHT_ANALOG_STICK(), 2, 3},
                          {VITA, PSVitaID::LEFT_ANALOG_STICK(), PSVitaID::RIGHT_ANALOG_STICK(), 2, 3},
                          {LOGITECH, LogitechID::LEFT_ANALOG_STICK(), LogitechID::RIGHT_ANALOG_STICK(), 2, 3},
                          {MFI, MFiID::LEFT_ANALOG_STICK(), MFiID::RIGHT_ANALOG_STICK(), 2, 3},
                          {OUYA, OUYAID::LEFT_ANALOG_STICK(), OUYAID::RIGHT_ANALOG_STICK(), 11, 14}};
    for (const Case& c : cases) {
        auto one = makeColumn(c.column), two = makeColumn(c.column);
        SCOPED_TRACE(COLUMN_NAMES[c.column]);
        EXPECT_EQ(one->getAnalogStick(ID::LEFT_ANALOG_STICK), c.left);
        EXPECT_EQ(two->getAnalogStick(ID::LEFT_ANALOG_STICK), c.left) << "one object for every mapping of the model";
        EXPECT_EQ(one->getAnalogStick(ID::RIGHT_ANALOG_STICK), c.right);
        // A trigger is an axis but not a stick, so asking for its stick gives null.
        EXPECT_EQ(one->getAnalogStick(ID::LEFT_TRIGGER), nullptr);
        EXPECT_EQ(c.left->x, 0);
        EXPECT_EQ(c.left->y, 1);
        EXPECT_EQ(c.right->x, c.rightX);
        EXPECT_EQ(c.right->y, c.rightY);
        EXPECT_EQ(c.left->digitalThreshold, 0.5);
        EXPECT_EQ(c.left->mode, ArcAnalogToDigitalMode::BOTH);
        EXPECT_EQ(one->get_attachment(), ArcGamepadAttachment::NONE);
        EXPECT_FALSE(one->isAxisForMotion(2));
    }
}

TEST(GamepadMappingTables, CapabilitiesAndFlippedAxesByModel) {
    for (int column = 0; column < COLUMNS; ++column) {
        auto mapping = makeColumn(column);
        SCOPED_TRACE(COLUMN_NAMES[column]);
        EXPECT_EQ(mapping->supportsMotion, column == PS4);
        EXPECT_EQ(mapping->supportsPointer, column == PS4);
        for (int axis = 0; axis <= 5; ++axis) {
            // Axes 1 and 3 are the vertical axes of the Vita's two sticks, as the stick cases
            // above show.
            EXPECT_EQ(mapping->isAxisFlipped(axis), column == VITA && (axis == 1 || axis == 3)) << axis;
        }
    }
}

// A mapping class that overrides nothing must be harmless to ask: it knows no control in either
// direction, has no sticks and flips no axis.
TEST(GamepadMappingTables, TheBaseAnswersNeutrally) {
    auto base = lang::make<ArcGamepadMapping>();
    for (int input : allInputs()) EXPECT_EQ(base->getRawID(input), N) << nameOf(input);
    for (int raw : {-1, 0, 6, 21}) EXPECT_EQ(base->getID(raw), ID::NONE);
    EXPECT_FALSE(base->isAxisFlipped(1));
    EXPECT_FALSE(base->isAxisForMotion(2));
    EXPECT_EQ(base->getAnalogStick(ID::LEFT_ANALOG_STICK), nullptr);
    EXPECT_EQ(base->get_attachment(), ArcGamepadAttachment::NONE);
    EXPECT_FALSE(base->manufacturer);
    auto attached = lang::make<ArcGamepadMapping>(ArcGamepadAttachment::WII_NUNCHUCK);
    EXPECT_EQ(attached->get_attachment(), ArcGamepadAttachment::WII_NUNCHUCK);
}

// The two Wii Remote models, by attachment. R: both ways; O: input to raw index only.
struct Cell {
    // An empty cell thus means no control and no way back.
    int  raw = N;
    bool back = false;
};
constexpr Cell R(int raw) {
    return {raw, true};
}
constexpr Cell O(int raw) {
    return {raw, false};
}
// Stands for such a cell, so the gaps in the table below are easy to see.
constexpr Cell _{};

// Three attachments for one model, then the same three in the same order for the other. makeWii
// depends on this layout.
enum WiiColumn { WII_NONE, WII_NUNCHUK, WII_CLASSIC, MAY_NONE, MAY_NUNCHUK, MAY_CLASSIC, WII_COLUMNS };
const char* const WII_NAMES[WII_COLUMNS] = {"Wii",      "Wii + nunchuk",      "Wii + classic",
                                            "Mayflash", "Mayflash + nunchuk", "Mayflash + classic"};

std::shared_ptr<ArcGamepadMapping> makeWii(int column) {
    // Indexed by the column's place within its model: MAY_CLASSIC is 5, and 5 minus MAY_NONE (3)
    // picks entry 2, the classic controller.
    const ArcGamepadAttachment attachments[] = {ArcGamepadAttachment::NONE, ArcGamepadAttachment::WII_NUNCHUCK,
                                                ArcGamepadAttachment::WII_CLASSIC_CONTROLLER};
    if (column < MAY_NONE) return lang::make<WiiRemoteMapping>(attachments[column]);
    return lang::make<MayflashWiiRemoteMapping>(attachments[column - MAY_NONE]);
}

struct WiiRow {
    int  input;
    Cell cell[WII_COLUMNS];
};
// The attachment changes the meaning of a raw index. On the Wii Remote, raw 9 is X with nothing
// attached, A with the nunchuk and B with the classic controller. Tilt also swaps its axes: pitch
// is raw 2 on the bare remote and 3 with the nunchuk.
const WiiRow WII_TABLE[] = {
    // input                        Wii:  none   nunchuk classic  Mayflash: none nunchuk classic
    {ID::A, {R(11), R(9), R(10), R(10), R(10), R(10)}},
    {ID::B, {R(12), R(10), R(9), R(11), R(11), R(11)}},
    {ID::X, {R(9), R(13), R(11), R(8), R(8), R(8)}},
    {ID::Y, {R(10), R(14), R(12), R(9), R(9), R(9)}},
    {ID::LEFT_SHOULDER, {_, R(11), R(15), _, R(15), R(14)}},
    {ID::RIGHT_SHOULDER, {_, _, R(16), _, _, R(15)}},
    {ID::BACK, {R(14), R(16), R(18), R(12), R(12), R(16)}},
    {ID::START, {R(13), R(15), R(17), R(13), R(13), R(17)}},
    {ID::GUIDE, {R(15), R(17), R(19), R(19), R(19), R(19)}},
    {ID::DPAD_UP, {R(22), R(5), R(5), R(22), R(4), R(4)}},
    {ID::DPAD_DOWN, {R(23), R(6), R(6), R(23), R(5), R(5)}},
    {ID::DPAD_LEFT, {R(24), R(7), R(7), R(24), R(6), R(6)}},
    {ID::DPAD_RIGHT, {R(25), R(8), R(8), R(25), R(7), R(7)}},
    {ID::LEFT_TRIGGER, {_, R(12), R(13), _, R(14), R(12)}},
    {ID::RIGHT_TRIGGER, {_, _, R(14), _, _, R(13)}},
    {ID::TILT_PITCH, {O(2), O(3), _, _, _, _}},
    {ID::TILT_ROLL, {O(3), O(2), _, _, _, _}},
    {ID::POINTER_X, {_, _, _, _, O(2), _}},
    {ID::POINTER_Y, {_, _, _, _, O(3), _}},
    {ID::EXTRA_0, {_, _, R(20), _, _, _}},
    {ID::EXTRA_1, {_, _, R(21), _, _, _}},
    {ID::LEFT_STICK_DIGITAL_UP, {_, O(28), R(28), _, O(26), R(26)}},
    {ID::LEFT_STICK_DIGITAL_RIGHT, {_, O(31), R(31), _, O(29), R(29)}},
    {ID::LEFT_STICK_DIGITAL_DOWN, {_, O(29), R(29), _, O(27), R(27)}},
    {ID::LEFT_STICK_DIGITAL_LEFT, {_, O(30), R(30), _, O(28), R(28)}},
    // The adapter's right stick has pseudo-buttons of its own, apart from the left stick's.
    {ID::RIGHT_STICK_DIGITAL_UP, {_, _, R(32), _, _, R(30)}},
    {ID::RIGHT_STICK_DIGITAL_RIGHT, {_, _, R(35), _, _, R(33)}},
    {ID::RIGHT_STICK_DIGITAL_DOWN, {_, _, R(33), _, _, R(31)}},
    {ID::RIGHT_STICK_DIGITAL_LEFT, {_, _, R(34), _, _, R(32)}},
};

TEST(GamepadMappingTables, WiiRemotesTranslateByTheirAttachment) {
    for (int column = 0; column < WII_COLUMNS; ++column) {
        auto               mapping = makeWii(column);
        std::map<int, int> raws, ids;
        for (const WiiRow& row : WII_TABLE) {
            raws[row.input] = row.cell[column].raw;
            // One-way cells are left out, so their raw index must give NONE. With the nunchuk,
            // TILT_PITCH leads to raw 3, but raw 3 leads to no input.
            if (row.cell[column].back) ids[row.cell[column].raw] = row.input;
        }
        for (int input : allInputs()) {
            EXPECT_EQ(mapping->getRawID(input), raws.count(input) ? raws[input] : N)
                << WII_NAMES[column] << " " << nameOf(input);
        }
        // Covers -1, which must give NONE, and runs past the tables' highest index, 35.
        for (int raw = -2; raw <= 40; ++raw) {
            EXPECT_EQ(mapping->getID(raw), ids.count(raw) ? ids[raw] : ID::NONE) << WII_NAMES[column] << " raw " << raw;
        }
    }
}

// Both mappings are built with nothing attached, yet the methods for the other attachments still
// answer from their own tables. They must not consult the current attachment.
TEST(GamepadMappingTables, TheTablesOfEveryAttachmentStayCallable) {
    auto wii = lang::make<WiiRemoteMapping>(ArcGamepadAttachment::NONE);
    EXPECT_EQ(wii->getIDNunchuk(11), ID::LEFT_SHOULDER);
    EXPECT_EQ(wii->getRawClassicController(ID::EXTRA_0), 20);
    // The bare remote's up direction is raw 22, which belongs to DPAD_UP in this table.
    EXPECT_EQ(wii->getRawDefault(ID::LEFT_STICK_DIGITAL_UP), N) << "the remote's d-pad is no stick direction";
    auto adapter = lang::make<MayflashWiiRemoteMapping>(ArcGamepadAttachment::NONE);
    EXPECT_EQ(adapter->getIDClassicController(8), ID::X);
    EXPECT_EQ(adapter->getRawNunchuk(ID::POINTER_Y), 3);
    EXPECT_EQ(adapter->getIDDefault(19), ID::GUIDE);
}

// The d-pad acts as the left stick when nothing is attached, and a right stick exists only with
// the classic controller. Tilt axes depend on the attachment, but the flipped axis 4 belongs to
// the Wii Remote whatever is attached.
TEST(GamepadMappingTables, WiiSticksMotionAndFlipsFollowTheAttachment) {
    struct Case {
        int                                    column;
        std::shared_ptr<ArcGamepadAnalogStick> left, right;
        bool                                   motionAxes;  // 2 and 3 carry tilt
    };
    const Case cases[] = {
        {WII_NONE, WiiRemoteID::REMOTE_DPAD(), nullptr, true},
        {WII_NUNCHUK, WiiRemoteID::LEFT_ANALOG_STICK(), nullptr, true},
        {WII_CLASSIC, WiiRemoteID::LEFT_ANALOG_STICK(), WiiRemoteID::RIGHT_ANALOG_STICK(), false},
        {MAY_NONE, MayflashWiiRemoteID::REMOTE_DPAD(), nullptr, false},
        {MAY_NUNCHUK, MayflashWiiRemoteID::LEFT_ANALOG_STICK(), nullptr, false},
        {MAY_CLASSIC, MayflashWiiRemoteID::LEFT_ANALOG_STICK(), MayflashWiiRemoteID::RIGHT_ANALOG_STICK(), false},
    };
    for (const Case& c : cases) {
        auto mapping = makeWii(c.column);
        bool wii = c.column < MAY_NONE;
        SCOPED_TRACE(WII_NAMES[c.column]);
        EXPECT_EQ(mapping->getAnalogStick(ID::LEFT_ANALOG_STICK), c.left);
        EXPECT_EQ(mapping->getAnalogStick(ID::RIGHT_ANALOG_STICK), c.right);
        EXPECT_EQ(mapping->supportsMotion, wii);
        EXPECT_EQ(mapping->supportsPointer, !wii);
        for (int axis = 0; axis <= 5; ++axis) {
            EXPECT_EQ(mapping->isAxisForMotion(axis), c.motionAxes && (axis == 2 || axis == 3)) << axis;
            EXPECT_EQ(mapping->isAxisFlipped(axis), wii && axis == 4) << axis;
        }
    }
    // A d-pad has no analog value to read, so its stick descriptor works through raw button
    // indices alone.
    EXPECT_EQ(WiiRemoteID::REMOTE_DPAD()->mode, ArcAnalogToDigitalMode::ONLY_DIGITAL);
    EXPECT_EQ(WiiRemoteID::REMOTE_DPAD()->rawUp, 22);
    EXPECT_EQ(MayflashWiiRemoteID::REMOTE_DPAD()->mode, ArcAnalogToDigitalMode::ONLY_DIGITAL);
}

// Leaving the attachment out is not the same as passing NONE. Both report NONE and use the default
// table, but sticks are assigned only when an attachment is given or set.
TEST(GamepadMappingTables, AWiiMappingWithoutAttachmentHasNoSticksUntilOneIsSet) {
    auto mapping = lang::make<WiiRemoteMapping>();
    EXPECT_EQ(mapping->get_attachment(), ArcGamepadAttachment::NONE);
    EXPECT_EQ(mapping->getAnalogStick(ID::LEFT_ANALOG_STICK), nullptr);
    EXPECT_EQ(mapping->getID(22), ID::DPAD_UP);
    mapping->set_attachment(ArcGamepadAttachment::WII_CLASSIC_CONTROLLER);
    // Raw 32 has a meaning in the classic controller's table alone, so this shows that the setter
    // has switched tables.
    EXPECT_EQ(mapping->getID(32), ID::RIGHT_STICK_DIGITAL_UP);
    EXPECT_EQ(mapping->set_attachment(ArcGamepadAttachment::NONE), ArcGamepadAttachment::NONE);
    EXPECT_EQ(mapping->rightStick, nullptr);
    EXPECT_EQ(mapping->leftStick, WiiRemoteID::REMOTE_DPAD());
    // With the classic controller, raw 11 was X.
    EXPECT_EQ(mapping->getID(11), ID::A) << "the default table is back";
}

// Directions without a raw index print as -1. XInput's descriptor carries 21 to 24, the same
// indices its mapping gives for the left stick's digital directions.
TEST(GamepadStick, SettingsLeftOutTakeTheirDefaults) {
    auto plain = lang::make<ArcGamepadAnalogStick>(0, 1);
    EXPECT_EQ(
        plain->toString(),
        "(x: 0 | y: 1 | rawUp: -1 | rawDown: -1 | rawLeft: -1 | rawRight: -1 | digitalThreshold: 0.5 | mode: BOTH)");
    EXPECT_EQ(
        XInputID::LEFT_ANALOG_STICK()->toString(),
        "(x: 0 | y: 1 | rawUp: 21 | rawDown: 22 | rawLeft: 23 | rawRight: 24 | digitalThreshold: 0.5 | mode: BOTH)");
    // Designated initialisers must follow the order in which Settings declares its fields. Those
    // left out, here three of the directions, keep their defaults.
    auto tuned = lang::make<ArcGamepadAnalogStick>(
        2, 3,
        ArcGamepadAnalogStick::Settings{.right = 9, .threshold = 0.25, .mode = ArcAnalogToDigitalMode::ONLY_ANALOG});
    EXPECT_EQ(tuned->toString(),
              "(x: 2 | y: 3 | rawUp: -1 | rawDown: -1 | rawLeft: -1 | rawRight: 9 | digitalThreshold: "
              "0.25 | mode: ONLY_ANALOG)");
}

}  // namespace

// The list of names is compared in order, so adding or moving a property means changing it here as
// well.
TEST(ArcGamepadMappingByName, TheSixFieldsAnswerByNameAndAttachmentGoesThroughItsSetter) {
    EXPECT_EQ(ArcGamepadMapping::properties().names(),
              (std::vector<std::string>{"supportsMotion", "supportsPointer", "leftStick", "rightStick", "attachment",
                                        "manufacturer"}));
    auto mapping = lang::make<XInputMapping>();
    EXPECT_EQ(lang::PropertyTable::read(mapping.get(), "supportsMotion"), lang::Dynamic(false));
    // Compares the identity of the two references: reading by name must yield the mapping's own
    // stick and not a copy.
    EXPECT_TRUE(
        lang::PropertyTable::read(mapping.get(), "leftStick").same(lang::PropertyTable::ref(mapping->leftStick.get())));
    EXPECT_TRUE(lang::PropertyTable::read(mapping.get(), "manufacturer").isNull());
    EXPECT_EQ(lang::PropertyTable::read(mapping.get(), "attachment"),
              lang::Dynamic(static_cast<int>(ArcGamepadAttachment::NONE)));

    // The Wii Remote's setter changes its sticks with the attachment.
    auto wii = lang::make<WiiRemoteMapping>();
    // Taken while no attachment has been chosen. A write that merely stored the new value would
    // leave this stick in place, so the difference below shows that the setter ran.
    auto before = wii->leftStick;
    EXPECT_TRUE(lang::PropertyTable::write(wii.get(), "attachment",
                                           lang::Dynamic(static_cast<int>(ArcGamepadAttachment::WII_NUNCHUCK))));
    EXPECT_EQ(wii->get_attachment(), ArcGamepadAttachment::WII_NUNCHUCK);
    EXPECT_NE(wii->leftStick, before);
    // A refused write is reported by the return value. The sticks change through the attachment,
    // which keeps them in step with the table in use.
    EXPECT_FALSE(lang::PropertyTable::write(wii.get(), "leftStick", lang::Dynamic())) << "the sticks are read-only";
}
