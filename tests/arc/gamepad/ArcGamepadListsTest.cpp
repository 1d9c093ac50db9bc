/*
 * Checks the gamepad lists that answer whether an input is in a given state, and those that return
 * axis values. The first fixture writes button states straight into a gamepad without a device,
 * which allows combinations that are awkward to reach by real input. The second sets axes on a
 * test pad and calls step(), so the values pass through the gamepad's own update. Lookups by input
 * ID go through the mapping to a raw ID first, so an answer can be missing because the model lacks
 * the control or because its button does not exist yet.
 */
#include <gtest/gtest.h>

#include <string>

#include "GamepadFixture.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/XInputID.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogList.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogStateList.h"
#include "arc/input/gamepad/lists/ArcGamepadAnalogValueList.h"
#include "arc/input/gamepad/lists/ArcGamepadButtonList.h"
#include "arc/input/gamepad/lists/ArcGamepadMotionValueList.h"
#include "arc/input/gamepad/lists/ArcGamepadPointerValueList.h"
#include "arc/input/gamepad/mappings/XInputMapping.h"

using namespace arc;
using ID = ArcGamepadInputID;

namespace {

// These numbers are both the `current` of a button and the `status` of a list; the tests compare
// the two directly.
constexpr int JUST_RELEASED = -1, RELEASED = 0, PRESSED = 1, JUST_PRESSED = 2;

/// A gamepad without a device whose button states a test sets directly.
struct ListsTest : testing::Test {
    std::shared_ptr<ArcGamepad> gamepad = lang::make<ArcGamepad>(0, nullptr);
    // Asking for a button makes it exist, so even setting it to RELEASED changes what the lists
    // report.
    void                        set(int rawID, int state) { gamepad->getButton(rawID)->current = state; }
    // The array reads from `gamepad`, so it has to be declared after it.
    const ArcGamepadButtonList* lists[4] = {gamepad->justReleased.get(), gamepad->released.get(),
                                            gamepad->pressed.get(), gamepad->justPressed.get()};
};

TEST_F(ListsTest, WithoutButtonsNothingIsInAnyStateAndEveryButtonIsInAll) {
    for (const auto* list : lists) {
        EXPECT_FALSE(list->get_ANY()) << list->status;
        EXPECT_TRUE(list->get_NONE()) << list->status;
        EXPECT_TRUE(list->get_ALL()) << list->status;
    }
}

TEST_F(ListsTest, EachButtonIsInExactlyOneList) {
    set(XInputID::A, JUST_PRESSED);
    set(XInputID::B, PRESSED);
    set(XInputID::X, JUST_RELEASED);
    set(XInputID::Y, RELEASED);
    struct Case {
        int input;
        int state;  // the one list that holds it
    };
    for (const Case& c :
         {Case{ID::A, JUST_PRESSED}, Case{ID::B, PRESSED}, Case{ID::X, JUST_RELEASED}, Case{ID::Y, RELEASED}}) {
        for (const auto* list : lists) {
            // Equality on both sides checks the matching list and the three that must say no. A
            // button just pressed is therefore not in the pressed list.
            EXPECT_EQ(list->check(c.input), list->status == c.state) << c.input << " in list " << list->status;
        }
    }
    EXPECT_TRUE(gamepad->justPressed->get_A());
    EXPECT_FALSE(gamepad->pressed->get_A());
    EXPECT_TRUE(gamepad->pressed->get_B());
    EXPECT_TRUE(gamepad->justReleased->get_X());
    EXPECT_TRUE(gamepad->released->get_Y());
    EXPECT_TRUE(gamepad->released->checkRaw(XInputID::Y));
    // Raw lookups skip the mapping, and an ID without a button gives false, not an error.
    EXPECT_FALSE(gamepad->released->checkRaw(-1));
}

TEST_F(ListsTest, AnInputTheModelLacksIsInNoListNotEvenReleased) {
    set(XInputID::START, RELEASED);
    for (const auto* list : lists) {
        EXPECT_FALSE(list->get_GUIDE()) << list->status;
        EXPECT_FALSE(list->get_LEFT_TRIGGER_BUTTON()) << list->status;
        EXPECT_FALSE(list->get_EXTRA_3()) << list->status;
    }
    // START and BACK are both known to the model, but START has had its button made by the line
    // above, and so it can be released.
    EXPECT_TRUE(gamepad->released->get_START());
    EXPECT_FALSE(gamepad->released->get_BACK()) << "a control never seen has no button";
}

TEST_F(ListsTest, AllNeedsEveryExistingButtonPseudoButtonsIncluded) {
    set(0, JUST_PRESSED);
    set(6, JUST_PRESSED);
    EXPECT_TRUE(gamepad->justPressed->get_ALL()) << "empty slots do not count";
    set(23, PRESSED);
    // One button that is held instead of just pressed is enough to break ALL, while ANY still
    // holds through the other two.
    EXPECT_FALSE(gamepad->justPressed->get_ALL());
    EXPECT_TRUE(gamepad->justPressed->get_ANY());
    EXPECT_TRUE(gamepad->released->get_NONE());
}

TEST_F(ListsTest, CheckOfAnyAndNoneAsksTheListsOwnState) {
    set(XInputID::A, PRESSED);
    EXPECT_EQ(gamepad->pressed->check(ID::ANY), gamepad->pressed->get_ANY());
    EXPECT_TRUE(gamepad->pressed->check(ID::ANY));
    EXPECT_FALSE(gamepad->pressed->check(ID::NONE));
    EXPECT_TRUE(gamepad->justPressed->check(ID::NONE));
    // No button has state 5. For such a list `check` answers false to both ANY and NONE, although
    // get_NONE itself is true, so the two routes differ here.
    auto odd = lang::make<ArcGamepadButtonList>(5, gamepad.get());
    EXPECT_FALSE(odd->check(ID::ANY));
    EXPECT_FALSE(odd->check(ID::NONE));
    EXPECT_TRUE(odd->get_NONE());
    EXPECT_FALSE(odd->get_ALL());
}

TEST_F(ListsTest, StickStatesJudgeEachAxisAndTheOther) {
    // Left stick: x is raw 0, y raw 1. JM: the justMoved list (state 2), JR: the analog justReleased list (-1).
    struct Case {
        const char* what;
        int         x, y;
        bool        movedXY, movedX, releasedXY;
    };
    // A stick is in a list when one axis has the list's state and the other has it too or is at
    // rest, where JUST_RELEASED counts as rest. A held axis means the stick was already out: x
    // JUST_PRESSED with y PRESSED gives false for the stick, but true for x alone.
    const Case cases[] = {
        {"x out, y resting", JUST_PRESSED, RELEASED, true, true, false},
        {"x out, y just back", JUST_PRESSED, JUST_RELEASED, true, true, false},
        {"x out, y held", JUST_PRESSED, PRESSED, false, true, false},
        {"both out together", JUST_PRESSED, JUST_PRESSED, true, true, false},
        {"y out alone", RELEASED, JUST_PRESSED, true, false, false},
        {"x back, y held", JUST_RELEASED, PRESSED, false, false, false},
        {"y back, x resting", RELEASED, JUST_RELEASED, false, false, true},
        {"both back together", JUST_RELEASED, JUST_RELEASED, false, false, true},
        {"x back, y resting", JUST_RELEASED, RELEASED, false, false, true},
    };
    const auto& moved = *gamepad->analog->justMoved;
    const auto& back = *gamepad->analog->justReleased;
    for (const Case& c : cases) {
        set(0, c.x);
        set(1, c.y);
        EXPECT_EQ(moved.get_LEFT_STICK(), c.movedXY) << c.what;
        EXPECT_EQ(moved.get_LEFT_STICK_X(), c.movedX) << c.what;
        EXPECT_EQ(moved.get_LEFT_STICK_Y(), c.y == JUST_PRESSED) << c.what;
        EXPECT_EQ(back.get_LEFT_STICK(), c.releasedXY) << c.what;
    }
    EXPECT_FALSE(moved.checkXY(ID::A)) << "names no stick";
    EXPECT_FALSE(moved.get_RIGHT_STICK()) << "its axes were never seen";
    // The last case left raw 0 at JUST_RELEASED, which the justMoved list would not accept by its
    // own state.
    EXPECT_TRUE(moved.checkRaw(0, JUST_RELEASED)) << "the given state, not the list's";
}

TEST_F(ListsTest, AStickAxisWithoutAButtonLeavesTheOtherAloneInNoState) {
    set(0, JUST_PRESSED);
    EXPECT_FALSE(gamepad->analog->justMoved->get_LEFT_STICK()) << "y has no button, so it is not resting either";
    EXPECT_TRUE(gamepad->analog->justMoved->get_LEFT_STICK_X());
}

/// XInput with a tilt and a pointer axis on the trigger axes, and switchable capabilities.
class CapableMapping : public XInputMapping {
public:
    int getRawID(int inputID) const override {
        // Both inputs read the same physical axis, so one trigger value can show up as tilt and as
        // pointer.
        if (inputID == ID::TILT_PITCH || inputID == ID::POINTER_X) return XInputID::LEFT_TRIGGER;
        return XInputMapping::getRawID(inputID);
    }
};

using ValueListsTest = GamepadFixture;

TEST_F(ValueListsTest, ValuesComeThroughTheDeadZoneAndOnlyWhatTheModelHas) {
    pad->setAxis(SDL_CONTROLLER_AXIS_RIGHTX, -0.7);
    pad->setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.1);
    pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.8);
    step();
    const auto& value = *gamepad->analog->value;
    EXPECT_NEAR(value.get_RIGHT_STICK_X(), -0.7, 1e-4);
    EXPECT_EQ(value.get_RIGHT_STICK_Y(), 0) << "inside the dead zone";
    EXPECT_EQ(value.get_LEFT_STICK_X(), 0);
    EXPECT_NEAR(value.get_LEFT_TRIGGER(), 0.8, 1e-4);
    EXPECT_EQ(value.get_RIGHT_TRIGGER(), 0);
    // A is a button and not a stick, so it has no x axis and reads as 0.
    EXPECT_EQ(value.getXAxis(ID::A), 0);
    EXPECT_EQ(value.get_POINTER_X(), 0) << "XInput has no pointer axis";
    gamepad->set_model(ArcGamepadModel::PSVITA);
    // No step lies between the model change and this read: the axis still holds 0.8, but the new
    // mapping no longer leads to it.
    EXPECT_EQ(value.get_LEFT_TRIGGER(), 0) << "the PS Vita has no left trigger";
}

TEST_F(ValueListsTest, MotionAndPointerReadOnlyWhatTheModelSupports) {
    auto mapping = lang::make<CapableMapping>();
    // The mapping is replaced directly, and the local pointer is kept so that its capabilities can
    // be switched on later.
    gamepad->mapping = mapping;
    pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9);
    step();
    EXPECT_FALSE(gamepad->motion->get_isSupported());
    EXPECT_EQ(gamepad->motion->get_TILT_PITCH(), 0) << "although a control answers for it";
    EXPECT_FALSE(gamepad->pointer->get_isSupported());
    EXPECT_EQ(gamepad->pointer->get_X(), 0);
    EXPECT_NEAR(gamepad->analog->value->get_POINTER_X(), 0.9, 1e-4) << "the value list does not ask";
    // The flags are asked at each read, so switching them on exposes the value of 0.9 already
    // held, without another step.
    mapping->supportsMotion = true;
    mapping->supportsPointer = true;
    EXPECT_NEAR(gamepad->motion->get_TILT_PITCH(), 0.9, 1e-4);
    EXPECT_NEAR(gamepad->pointer->get_X(), 0.9, 1e-4);
    EXPECT_EQ(gamepad->motion->get_TILT_ROLL(), 0) << "no control for it";
    EXPECT_EQ(gamepad->pointer->get_Y(), 0);
}

TEST_F(ValueListsTest, TheMayflashNunchukPointsWithTheSecondStick) {
    gamepad->set_model(ArcGamepadModel::MAYFLASH_WII_REMOTE);
    EXPECT_TRUE(gamepad->pointer->get_isSupported());
    pad->setAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.6);
    step();
    // Being supported does not mean there is a value: the model reports a pointer, but its axis
    // has no control until the attachment is set.
    EXPECT_EQ(gamepad->pointer->get_X(), 0) << "the remote alone has no pointer axis";
    gamepad->set_attachment(ArcGamepadAttachment::WII_NUNCHUCK);
    // The attachment takes effect at once, on the 0.6 read in the earlier step.
    EXPECT_NEAR(gamepad->pointer->get_X(), 0.6, 1e-4);
}

TEST_F(ValueListsTest, AStickFlickShowsInTheJustMovedListForOneStep) {
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.9);
    step();
    EXPECT_TRUE(gamepad->analog->justMoved->get_LEFT_STICK());
    EXPECT_TRUE(gamepad->justPressed->get_ANY()) << "a stick counts like a button";
    // The axis has not moved since, so the second step turns the stick from just pressed into
    // held, and it leaves the list.
    step();
    EXPECT_FALSE(gamepad->analog->justMoved->get_LEFT_STICK());
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    step();
    EXPECT_TRUE(gamepad->analog->justReleased->get_LEFT_STICK());
    // The axis reads 0 by now, so the release is reported for the direction the stick came back
    // from.
    EXPECT_TRUE(gamepad->justReleased->get_LEFT_STICK_DIGITAL_RIGHT());
}

}  // namespace
