/*
 * Checks how a gamepad turns device readings into button states, axis values and logical inputs.
 * Tests on the fixture change a control on the virtual pad and run step(), which carries the
 * change into the gamepad's buttons; the states are then read by raw index or through the mapping
 * by logical ID. The two number ranges differ, so XInputID values and plain indices go to the raw
 * queries and ID values to the mapped ones. Most states depend on the step before, so the order of
 * moves and steps inside a test matters. The tests at the end build gamepads by hand, with no
 * device, to pin down what still works then.
 */
#include "arc/input/gamepad/ArcGamepad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GamepadFixture.h"
#include "arc/input/gamepad/ArcGamepadAnalogStick.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/PSVitaID.h"
#include "arc/input/gamepad/id/XInputID.h"
#include "arc/input/gamepad/lists/ArcGamepadButtonList.h"
#include "arc/input/gamepad/mappings/LogitechMapping.h"
#include "arc/input/gamepad/mappings/MFiMapping.h"
#include "arc/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "arc/input/gamepad/mappings/OUYAMapping.h"
#include "arc/input/gamepad/mappings/PS4Mapping.h"
#include "arc/input/gamepad/mappings/PSVitaMapping.h"
#include "arc/input/gamepad/mappings/WiiRemoteMapping.h"
#include "arc/input/gamepad/mappings/XInputMapping.h"
#include "arc/math/ArcPoint.h"
#include "dais/ui/GameInputDevice.h"

using namespace arc;
using ID = ArcGamepadInputID;

namespace {

// These match the numbers a button keeps in `current`, and a status query takes the same numbers.
// The two outer values last for a single update, which moves 2 to 1 and -1 to 0. The value -99
// used further down lies outside this range and marks a button that was never made.
constexpr int KEY_JUST_RELEASED = -1, KEY_RELEASED = 0, KEY_PRESSED = 1, KEY_JUST_PRESSED = 2;

using GamepadTest = GamepadFixture;

TEST_F(GamepadTest, AHeldButtonIsJustPressedForOneStepThenPressedThenJustReleasedForOneStep) {
    struct Step {
        bool down;
        int  a;               // state of raw 6
        bool checkPressed;    // checkStatus(A, 1): exactly pressed
        bool managerPressed;  // manager's anyPressed(A)
        bool anyPressed;      // gamepad's anyPressed({A}): pressed or just pressed
    };
    // The rows are one sequence on the same button, so a row's state follows from the row before
    // and they can't be reordered. The second row tells the two queries apart: on the step of the
    // press the state is 2, so the manager's anyPressed, which wants exactly 1, is still false
    // while the gamepad's is true.
    const Step steps[] = {{false, KEY_RELEASED, false, false, false},      {true, KEY_JUST_PRESSED, false, false, true},
                          {true, KEY_PRESSED, true, true, true},           {true, KEY_PRESSED, true, true, true},
                          {false, KEY_JUST_RELEASED, false, false, false}, {false, KEY_RELEASED, false, false, false}};
    int        n = 0;
    for (const Step& s : steps) {
        pad->setButton(SDL_CONTROLLER_BUTTON_A, s.down);
        step();
        SCOPED_TRACE("step " + std::to_string(n++));
        EXPECT_EQ(state(XInputID::A), s.a);
        EXPECT_TRUE(gamepad->checkStatusRaw(XInputID::A, s.a));
        EXPECT_EQ(gamepad->checkStatus(ID::A, KEY_PRESSED), s.checkPressed);
        EXPECT_EQ(manager->anyPressed(ID::A), s.managerPressed);
        EXPECT_EQ(manager->anyJustPressed(ID::A), s.a == KEY_JUST_PRESSED);
        EXPECT_EQ(manager->anyJustReleased(ID::A), s.a == KEY_JUST_RELEASED);
        // B is never pressed here, so a true result shows that one matching input in the list is
        // enough.
        EXPECT_EQ(gamepad->anyPressed({ID::B, ID::A}), s.anyPressed);
        EXPECT_EQ(gamepad->anyButton(), s.anyPressed) << "a button down in the wide sense";
    }
}

TEST_F(GamepadTest, TheFirstUpdateMakesAButtonForEveryControl) {
    EXPECT_TRUE(gamepad->buttons.empty());
    step();
    // Raw 0 to 20 are the device's own controls: the stick axes start at 0, and A is 6. The stick
    // directions of the XInput layout take the indices from 21 up, and their buttons are made only
    // when first pressed.
    ASSERT_EQ(gamepad->buttons.size(), 21u);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(gamepad->buttons[i]->ID, i);
    EXPECT_TRUE(gamepad->released->get_ALL());
}

// An axis is pressed by its magnitude against the default dead zone of 0.15, so the sign plays no
// part in the press, yet the button's value keeps it. Values are compared with a tolerance because
// SDL reports axes as 16-bit integers, so 0.9 doesn't come back exactly.
TEST_F(GamepadTest, TriggersAndStickAxesAreButtonsPressedOutsideTheDeadZone) {
    pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.1);
    pad->setAxis(SDL_CONTROLLER_AXIS_RIGHTX, -0.2);
    step();
    EXPECT_EQ(state(XInputID::LEFT_TRIGGER), KEY_RELEASED) << "0.1 is inside the 0.15 dead zone";
    EXPECT_EQ(state(2), KEY_JUST_PRESSED) << "|-0.2| is outside it";
    EXPECT_NEAR(gamepad->buttons[2]->value, -0.2, 1e-4);
    EXPECT_EQ(gamepad->getAxis(ID::LEFT_TRIGGER), 0);
    pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.9);
    step();
    EXPECT_EQ(state(XInputID::LEFT_TRIGGER), KEY_JUST_PRESSED);
    EXPECT_NEAR(gamepad->getAxis(ID::LEFT_TRIGGER), 0.9, 1e-4);
}

TEST_F(GamepadTest, AValueOnTheDeadZoneLeavesTheButtonAsItIs) {
    pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.6);
    step();
    ASSERT_EQ(state(XInputID::RIGHT_TRIGGER), KEY_JUST_PRESSED);
    // The dead zone is taken from the button's stored value, not written as 0.6, because the axis
    // value is rounded on its way through SDL and this case needs exact equality.
    gamepad->set_deadZone(gamepad->buttons[XInputID::RIGHT_TRIGGER]->value);
    step();
    EXPECT_EQ(state(XInputID::RIGHT_TRIGGER), KEY_PRESSED) << "not released; the step's update still moves 2 to 1";
    pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    step();
    gamepad->set_deadZone(0.0);
    step();
    EXPECT_EQ(state(XInputID::RIGHT_TRIGGER), KEY_RELEASED) << "0 on a dead zone of 0 presses nothing";
}

// A value equal to the dead zone normally leaves the state alone. With a dead zone of 0 that would
// also catch a control at rest, whose value is 0, and it would stay pressed for good. So 0 has to
// count as a release even though it is on the dead zone.
TEST_F(GamepadTest, WithNoDeadZoneAControlBackAtRestIsReleased) {
    gamepad->set_deadZone(0.0);
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.3);
    pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
    step();
    ASSERT_EQ(state(0), KEY_JUST_PRESSED);
    ASSERT_EQ(state(XInputID::A), KEY_JUST_PRESSED);
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad->setButton(SDL_CONTROLLER_BUTTON_A, false);
    step();
    EXPECT_EQ(state(0), KEY_JUST_RELEASED) << "the stick back at the centre";
    EXPECT_EQ(state(XInputID::A), KEY_JUST_RELEASED);
}

TEST_F(GamepadTest, AGlobalDeadZoneHidesTheGamepadsOwn) {
    pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.2);
    manager->globalDeadZone = 0.3;
    step();
    EXPECT_EQ(state(XInputID::LEFT_TRIGGER), KEY_RELEASED);
    // The setter returns what was written, while the getter gives the global value for as long as
    // one is set. The 0.01 is stored all the same and takes over after the reset below.
    EXPECT_EQ(gamepad->set_deadZone(0.01), 0.01);
    EXPECT_EQ(gamepad->get_deadZone(), 0.3) << "the written value is hidden";
    step();
    EXPECT_EQ(state(XInputID::LEFT_TRIGGER), KEY_RELEASED);
    manager->globalDeadZone.reset();
    // The trigger hasn't moved since the start. Its 0.2 is held against the dead zone again on
    // this update, and 0.2 is now above 0.01, so changing a dead zone alone can press a button.
    step();
    EXPECT_EQ(state(XInputID::LEFT_TRIGGER), KEY_JUST_PRESSED);
}

TEST_F(GamepadTest, StickValuesByDeadZoneMode) {
    struct Case {
        double                 x, y;
        ArcGamepadDeadZoneMode mode;
        double                 readX, readY;
    };
    const auto INDEPENDENT = ArcGamepadDeadZoneMode::INDEPENDENT_AXES, CIRCULAR = ArcGamepadDeadZoneMode::CIRCULAR;
    // Independent mode zeroes an axis by its own size; circular mode compares the length of the
    // whole vector with 0.15 and keeps or zeroes both axes together.
    const Case cases[] = {
        {0.1, 0.2, INDEPENDENT, 0, 0.2},     // each axis judged alone
        {0.1, 0.2, CIRCULAR, 0.1, 0.2},      // length 0.224: both keep their full values
        {0.1, 0.1, CIRCULAR, 0, 0},          // length 0.141: inside
        {-0.5, 0.05, INDEPENDENT, -0.5, 0},  //
        {-0.5, 0.05, CIRCULAR, -0.5, 0.05},  // not rescaled: y keeps its small value
        {0, 0, CIRCULAR, 0, 0},              //
    };
    const auto* stick = XInputID::LEFT_ANALOG_STICK().get();
    for (const Case& c : cases) {
        pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        pad->setAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        step();
        // The mode is set after the step and still decides the reads below, because stick values
        // are worked out when asked for and not stored by the update.
        gamepad->deadZoneMode = c.mode;
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " " + toString(c.mode));
        EXPECT_NEAR(gamepad->getAnalogXAxisValue(stick), c.readX, 1e-4);
        EXPECT_NEAR(gamepad->getYAxisRaw(stick), c.readY, 1e-4);
        // The same stick is reached here by logical ID and by its raw description, and both ways
        // must give the identical number, so no tolerance is used.
        EXPECT_EQ(gamepad->getXAxis(ID::LEFT_ANALOG_STICK), gamepad->getAnalogXAxisValue(stick));
        EXPECT_EQ(gamepad->getYAxis(ID::LEFT_ANALOG_STICK), gamepad->getYAxisRaw(stick));
        ArcPoint* both = gamepad->getAnalogAxes(ID::LEFT_ANALOG_STICK);
        EXPECT_EQ(both->get_x(), gamepad->getAnalogXAxisValue(stick));
        EXPECT_EQ(both->get_y(), gamepad->getYAxisRaw(stick));
        // The point is handed back with put() once both coordinates have been compared, and must
        // not be read after that.
        both->put();
    }
    EXPECT_EQ(gamepad->getXAxis(ID::LEFT_TRIGGER), 0) << "not a stick";
    EXPECT_EQ(gamepad->getAnalogXAxisValue(nullptr), 0);
    EXPECT_EQ(gamepad->getAnalogAxisValueCircular(nullptr, 0), 0);
}

TEST_F(GamepadTest, StickDirectionsPressOnlyWhenCrossingTheThreshold) {
    // Exact values straight into the stick-direction step; left stick x is raw 0 (left 23, right 24), y raw 1 (up 21,
    // down 22).
    struct Case {
        int    axis;
        double from, to;
        int    direction;
        int    after;  // the direction button's state, -99 when it was never made
    };
    // A direction is pressed when the new value is strictly beyond 0.5 and the old one was not. So
    // 0.4 to 0.5 does nothing, 0.5 to 0.500001 presses, and a jump from 0.9 to -0.9 presses the
    // left direction in a single move. Resting at 0.5 is no crossing.
    const Case cases[] = {
        {0, 0.4, 0.6, 24, KEY_JUST_PRESSED},
        {0, 0.4, 0.5, 24, -99},
        {0, 0.5, 0.500001, 24, KEY_JUST_PRESSED},
        {0, -0.4, -0.6, 23, KEY_JUST_PRESSED},
        {1, -0.1, -0.9, 21, KEY_JUST_PRESSED},
        {1, 0.0, 0.7, 22, KEY_JUST_PRESSED},
        {0, 0.9, -0.9, 23, KEY_JUST_PRESSED},
        {0, 0.9, 0.0, 23, -99},
        {0, 0.5, 0.5, 24, -99},
    };
    for (const Case& c : cases) {
        // A new gamepad for each case keeps a button made by one case from hiding that another
        // made none.
        auto fresh = lang::make<ArcGamepad>(0, nullptr);
        // The new value comes before the old one in this call, the reverse of the order in the
        // table.
        fresh->handleAxisMove(c.axis, c.to, c.from);
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // A direction that was never pressed may lie past the end of the array or be an empty slot
        // inside it, so both have to be checked before reading the state.
        auto* button =
            c.direction < static_cast<int>(fresh->buttons.size()) ? fresh->buttons[c.direction].get() : nullptr;
        EXPECT_EQ(button ? button->current : -99, c.after);
    }
    // Coming back to exactly the threshold releases; the opposite direction was never involved.
    auto held = lang::make<ArcGamepad>(0, nullptr);
    held->handleAxisMove(0, 0.6, 0.4);
    held->handleAxisMove(0, 0.5, 0.6);
    EXPECT_EQ(held->buttons[24]->current, KEY_JUST_RELEASED);
    EXPECT_EQ(held->buttons.size(), 25u) << "23 exists only as an empty slot";
    EXPECT_FALSE(held->buttons[23]);
}

// Two limits apply to one axis. At -0.3 the stick is past the 0.15 dead zone, which presses raw 0,
// but not past the 0.5 threshold; at -0.8 it passes that too, and the left direction, raw 23, is
// made and pressed one step later than the axis.
TEST_F(GamepadTest, PushingTheStickPressesTheAxisFirstAndTheDirectionPastTheThreshold) {
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.3);
    step();
    EXPECT_EQ(state(0), KEY_JUST_PRESSED) << "out of the dead zone";
    EXPECT_EQ(state(23), -99);
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.8);
    step();
    EXPECT_EQ(state(0), KEY_PRESSED);
    EXPECT_EQ(state(23), KEY_JUST_PRESSED);
    EXPECT_TRUE(gamepad->checkStatus(ID::LEFT_STICK_DIGITAL_LEFT, KEY_JUST_PRESSED));
    EXPECT_EQ(gamepad->buttons[23]->value, 0) << "a pseudo-button has no value";
    step();
    EXPECT_EQ(state(23), KEY_PRESSED) << "held: only the step's update moves it";
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    step();
    EXPECT_EQ(state(23), KEY_JUST_RELEASED);
    EXPECT_EQ(state(0), KEY_JUST_RELEASED);
    step();
    EXPECT_EQ(state(23), KEY_RELEASED);
}

TEST_F(GamepadTest, AFlippedAxisSwapsUpAndDown) {
    // The mapping has to be in place before the stick moves, since the direction is chosen during
    // the step in which the value crosses the threshold.
    gamepad->set_model(ArcGamepadModel::PSVITA);
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.8);  // the device says down
    step();
    const auto& up = PSVitaID::LEFT_ANALOG_STICK()->rawUp;
    EXPECT_EQ(state(up), KEY_JUST_PRESSED);
    EXPECT_EQ(state(PSVitaID::LEFT_ANALOG_STICK()->rawDown), -99);
    // The flip is applied when the value is read: the device's 0.8 becomes -0.8, which is the up
    // side. Of the axes tried here, the vertical ones, 1 and 3, are negated and 2 is not.
    EXPECT_NEAR(gamepad->getAxisValue(1), -0.8, 1e-4);
    EXPECT_NEAR(gamepad->buttons[1]->value, 0.8, 1e-4) << "the button keeps the device's value";
    EXPECT_NEAR(gamepad->getAxisValue(2), 0, 1e-9);
    EXPECT_EQ(gamepad->applyAxisFlip(0.25, 3), -0.25);
    EXPECT_EQ(gamepad->applyAxisFlip(0.25, 2), 0.25);
}

TEST_F(GamepadTest, AStickWithoutDirectionsOrOnlyAnalogPressesNothing) {
    auto mapping = lang::make<ArcGamepadMapping>();
    mapping->leftStick = lang::make<ArcGamepadAnalogStick>(0, 1);
    mapping->rightStick = lang::make<ArcGamepadAnalogStick>(
        2, 3,
        ArcGamepadAnalogStick::Settings{
            .up = 25, .down = 26, .left = 27, .right = 28, .mode = ArcAnalogToDigitalMode::ONLY_ANALOG});
    // The left stick names no direction indices, and the right one names them but is analog only.
    // Had its right direction been pressed, index 28 would have grown the array to 29, so a size
    // of 21 shows that neither stick made a button.
    gamepad->mapping = mapping;
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    pad->setAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1);
    step();
    EXPECT_EQ(gamepad->buttons.size(), 21u) << "no pseudo-button made";
    EXPECT_NEAR(gamepad->getXAxisRaw(mapping->rightStick.get()), 1, 1e-9) << "the values stay readable";
}

TEST_F(GamepadTest, FirstPressedQueriesTakeTheLowestRawIndex) {
    step();
    EXPECT_EQ(gamepad->firstJustPressedRawID(), -1);
    EXPECT_EQ(gamepad->firstJustPressedID(), ID::NONE);
    pad->setButton(SDL_CONTROLLER_BUTTON_B, true);  // raw 7
    pad->setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.3);  // raw 3
    step();
    // B at raw 7 is just pressed as well, but the search stops at the lowest index, 3. The logical
    // query translates that one result and doesn't go on to B, so it can give NONE while a mapped
    // button is down.
    EXPECT_EQ(gamepad->firstJustPressedRawID(), 3);
    EXPECT_EQ(gamepad->firstJustPressedID(), ID::NONE) << "a stick axis serves no input";
    pad->setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    step();
    EXPECT_EQ(gamepad->firstPressedRawID(), 7);
    EXPECT_EQ(gamepad->firstPressedID(), ID::B);
    EXPECT_EQ(gamepad->firstJustReleasedRawID(), 3);
    EXPECT_TRUE(gamepad->anyJustReleasedRaw({5, 3}));
    // Raw 7 is held, not released, and the indices -1 and 99 have no button; such indices simply
    // don't match.
    EXPECT_FALSE(gamepad->anyJustReleasedRaw({7, -1, 99}));
    EXPECT_TRUE(gamepad->anyPressedRaw({7}));
    EXPECT_FALSE(gamepad->anyJustPressed({ID::B})) << "pressed since the step before";
    EXPECT_FALSE(gamepad->anyPressed({}));
}

// Asking for a button creates it, and the array grows to fit, leaving the slots in between null. A
// status query only looks and creates nothing, so code that walks `buttons` has to expect null
// entries.
TEST_F(GamepadTest, GetButtonMakesMissingButtonsAndGrowsTheArray) {
    EXPECT_EQ(gamepad->getButton(-1), nullptr);
    auto button = gamepad->getButton(30);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->ID, 30);
    EXPECT_EQ(button->current, KEY_RELEASED);
    EXPECT_EQ(button->value, 0);
    EXPECT_EQ(gamepad->buttons.size(), 31u);
    EXPECT_EQ(gamepad->getButton(30), button);
    EXPECT_FALSE(gamepad->checkStatusRaw(29, KEY_RELEASED)) << "an empty slot is in no state";
    EXPECT_TRUE(gamepad->checkStatusRaw(30, KEY_RELEASED));
}

TEST_F(GamepadTest, EachModelGetsItsMappingAndTheDetectedModelStays) {
    struct Case {
        ArcGamepadModel                                                model;
        std::function<bool(const std::shared_ptr<ArcGamepadMapping>&)> is;
    };
    // The typed null pointer only carries a type into the lambda; it is never dereferenced. The
    // returned check uses a dynamic cast, so it would also accept a class derived from the
    // expected mapping.
    auto of = [](auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return [](const std::shared_ptr<ArcGamepadMapping>& m) { return std::dynamic_pointer_cast<T>(m) != nullptr; };
    };
    const Case cases[] = {{ArcGamepadModel::LOGITECH, of((LogitechMapping*)nullptr)},
                          {ArcGamepadModel::OUYA, of((OUYAMapping*)nullptr)},
                          {ArcGamepadModel::PS4, of((PS4Mapping*)nullptr)},
                          {ArcGamepadModel::PSVITA, of((PSVitaMapping*)nullptr)},
                          {ArcGamepadModel::XINPUT, of((XInputMapping*)nullptr)},
                          {ArcGamepadModel::MAYFLASH_WII_REMOTE, of((MayflashWiiRemoteMapping*)nullptr)},
                          {ArcGamepadModel::WII_REMOTE, of((WiiRemoteMapping*)nullptr)},
                          {ArcGamepadModel::MFI, of((MFiMapping*)nullptr)},
                          {ArcGamepadModel::UNKNOWN, of((XInputMapping*)nullptr)}};
    // X is pressed before the models change, and no step runs afterwards, so its state at the end
    // shows that swapping mappings leaves the buttons untouched.
    pad->setButton(SDL_CONTROLLER_BUTTON_X, true);
    step();
    for (const Case& c : cases) {
        EXPECT_EQ(gamepad->set_model(c.model), c.model);
        EXPECT_TRUE(c.is(gamepad->mapping)) << toString(c.model);
        EXPECT_EQ(gamepad->get_model(), c.model);
    }
    EXPECT_EQ(gamepad->detectedModel, ArcGamepadModel::UNKNOWN) << "the test pad's name names no model";
    EXPECT_EQ(state(8), KEY_JUST_PRESSED) << "the buttons keep their states";
}

TEST_F(GamepadTest, TheAttachmentReachesTheMappingAndNewMappingsOfTheModel) {
    gamepad->set_model(ArcGamepadModel::WII_REMOTE);
    EXPECT_FALSE(gamepad->mapping->rightStick);
    gamepad->set_attachment(ArcGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(gamepad->mapping->get_attachment(), ArcGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_TRUE(gamepad->mapping->rightStick);
    // The attachment isn't set again here. The gamepad passes the current one to the new mapping,
    // which is why the right stick is there at once.
    gamepad->set_model(ArcGamepadModel::MAYFLASH_WII_REMOTE);
    EXPECT_EQ(gamepad->mapping->get_attachment(), ArcGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_TRUE(gamepad->mapping->rightStick);
}

// Disabling the device affects reads of its values, not the update that presses buttons, so a
// pressed trigger can read 0.
TEST_F(GamepadTest, ADisabledDeviceStillFeedsTheButtonsButItsValuesReadZero) {
    gamepad->device()->enabled = false;
    pad->setAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
    step();
    EXPECT_EQ(state(XInputID::LEFT_TRIGGER), KEY_JUST_PRESSED);
    EXPECT_EQ(gamepad->getAxisValue(XInputID::LEFT_TRIGGER), 0);
    EXPECT_EQ(gamepad->getAxis(ID::LEFT_TRIGGER), 0);
    gamepad->device()->enabled = true;
    // No step runs after enabling the device again, so the value comes from the device at the time
    // of the call.
    EXPECT_NEAR(gamepad->getAxis(ID::LEFT_TRIGGER), 1, 1e-9);
    EXPECT_EQ(gamepad->getAxisValue(-1), 0);
    EXPECT_EQ(gamepad->getAxisValue(21), 0) << "past the device's controls";
}

TEST_F(GamepadTest, ResetReleasesEveryButtonAndKeepsTheValues) {
    pad->setButton(SDL_CONTROLLER_BUTTON_START, true);
    step();
    // `axis` is a list of its own beside the buttons, written directly here to give reset
    // something to clear.
    gamepad->axis[2] = 0.5;
    EXPECT_TRUE(gamepad->anyInput());
    gamepad->reset();
    // The state goes from just pressed straight to released, without passing through just
    // released, so a reset isn't reported as the player letting go.
    EXPECT_EQ(state(XInputID::START), KEY_RELEASED);
    EXPECT_EQ(gamepad->buttons[XInputID::START]->value, 1);
    EXPECT_EQ(gamepad->axis, std::vector<double>(6, 0.0));
    EXPECT_FALSE(gamepad->anyInput());
}

TEST_F(GamepadTest, AnAxisEntryCountsAsInput) {
    step();
    EXPECT_FALSE(gamepad->anyInput());
    // The size of -0.1 is below the 0.15 dead zone, yet it counts: anyInput looks for entries that
    // aren't zero, while anyButton ignores this list.
    gamepad->axis[5] = -0.1;
    EXPECT_TRUE(gamepad->anyInput());
    EXPECT_FALSE(gamepad->anyButton());
}

TEST(GamepadWithoutDevice, UpdateChangesNothingAndEveryValueReadsZero) {
    auto gamepad = lang::make<ArcGamepad>(3, nullptr);
    EXPECT_FALSE(gamepad->get_name());
    auto button = gamepad->getButton(6);
    // Buttons can be made and pressed by hand without a device. As the update then leaves them
    // alone, this one stays just pressed however often it runs.
    button->press();
    gamepad->update();
    EXPECT_EQ(button->current, KEY_JUST_PRESSED) << "not even the per-step update runs";
    EXPECT_EQ(gamepad->getAxisValue(6), 0);
    EXPECT_EQ(gamepad->getXAxis(ID::LEFT_ANALOG_STICK), 0);
    EXPECT_EQ(gamepad->get_deadZone(), 0.15);
    EXPECT_EQ(gamepad->get_model(), ArcGamepadModel::XINPUT);
    EXPECT_EQ(gamepad->get_attachment(), ArcGamepadAttachment::NONE);
    EXPECT_EQ(gamepad->toString(), "(id: 3 | model: XINPUT | deadZone: 0.15)");
}

TEST(GamepadWithoutDevice, StatusQueriesByInputGoThroughTheMappingAndCompareExactly) {
    auto gamepad = lang::make<ArcGamepad>(0, nullptr);
    gamepad->getButton(XInputID::START)->press();
    struct Case {
        int  input, state;
        bool expected;
    };
    // START is the only button made, and it is in state 2. ANY in PRESSED is therefore false and
    // NONE in PRESSED true, since no button is in exactly state 1. GUIDE isn't even released,
    // because a button that doesn't exist is in no state. A number that is no state, such as 5,
    // gives false for NONE too.
    const Case cases[] = {{ID::START, KEY_JUST_PRESSED, true},
                          {ID::START, KEY_PRESSED, false},
                          {ID::ANY, KEY_JUST_PRESSED, true},
                          {ID::ANY, KEY_PRESSED, false},
                          {ID::NONE, KEY_PRESSED, true},
                          {ID::NONE, KEY_JUST_PRESSED, false},
                          {ID::ANY, 5, false},
                          {ID::NONE, 5, false},
                          {ID::GUIDE, KEY_RELEASED, false},
                          {ID::START, 5, false},
                          {99, KEY_RELEASED, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(gamepad->checkStatus(c.input, c.state), c.expected) << c.input << " in " << c.state;
    }
    EXPECT_EQ(gamepad->checkStatus(ID::ANY, KEY_PRESSED), gamepad->pressed->get_ANY());
}

TEST(GamepadWithoutDevice, DestroyDisconnectsAndDropsButtonsAxesAndManager) {
    auto manager = lang::make<ArcGamepadManager>();
    auto gamepad = lang::make<ArcGamepad>(0, manager.get());
    gamepad->getButton(6)->press();
    // The gamepad is destroyed before its manager, to which it holds a plain pointer that is
    // cleared here. The button lists outlive the call and answer as if nothing were pressed.
    gamepad->destroy();
    EXPECT_FALSE(gamepad->connected);
    EXPECT_TRUE(gamepad->buttons.empty());
    EXPECT_TRUE(gamepad->axis.empty());
    EXPECT_EQ(gamepad->manager, nullptr);
    EXPECT_FALSE(gamepad->justPressed->get_ANY()) << "the lists see no buttons";
    EXPECT_TRUE(gamepad->justPressed->get_NONE());
    EXPECT_FALSE(gamepad->anyInput());
    // A second destroy meets empty lists and a null manager, and has to get through without using
    // either.
    gamepad->destroy();
    manager->destroy();
}

}  // namespace
