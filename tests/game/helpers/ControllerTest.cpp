/*
 * Checks the static input queries of the controller against a keyboard and a gamepad. Key events
 * go through a stage to the keyboard object and pad changes come through the platform's event
 * queue; the updates then age the states from just pressed to pressed and from just released to
 * released. The queries join both devices, but not by the same rule: a key counts as pressed from
 * the moment it goes down, a pad button only from the following step. A pad is read after
 * checkForGamepad has chosen it, so the pad tests call that first.
 */
#include "game/helpers/Controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/ArcG.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "dais/display/Stage.h"
#include "dais/events/KeyboardEvent.h"
#include "keel/Application.h"
#include "support/VirtualGamepad.h"

using arc::ArcG;
using arc::ArcKey;
using game::helpers::Controller;

namespace {

/// The keyboard of a stage of its own, and the controller statics at their start values.
class ControllerTest : public testing::Test {
protected:
    void SetUp() override {
        // The key ids, the chosen pad and the disable flag are static, so each test starts from a
        // reset and leaves one behind.
        Controller::staticInit();
        ArcG::keys = lang::make<arc::ArcKeyboard>(stage);
    }
    void TearDown() override {
        ArcG::keys = nullptr;
        Controller::staticInit();
    }

    void key(bool down, int code) {
        dais::KeyboardEvent event(down ? dais::KeyboardEvent::KEY_DOWN : dais::KeyboardEvent::KEY_UP, true, true, 0,
                                  code);
        stage->dispatchEvent(event);
    }
    /// One update step of the keyboard.
    void step() { ArcG::keys->update(); }

    // Created with the fixture and therefore ready when SetUp hands it to the keyboard, which
    // listens to its events.
    std::shared_ptr<dais::Stage> stage = lang::make<dais::Stage>(64, 64);
};

/// A virtual pad followed by a gamepad manager in `ArcG::gamepads`.
class ControllerPadTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        app->pumpEvents();
        pad = std::make_unique<VirtualGamepad>();
        ArcG::gamepads = lang::make<arc::ArcGamepadManager>();
        padStep();
    }
    void TearDown() override {
        // The manager goes before the virtual pad, and the pump after pad.reset() takes the
        // removal event, so that neither is left for the next test.
        ArcG::gamepads->destroy();
        ArcG::gamepads = nullptr;
        pad.reset();
        app->pumpEvents();
        ControllerTest::TearDown();
    }

    /// One update step: the platform's events, then the keyboard and the gamepads.
    void padStep() {
        // Events come first: a button change made before this call is then seen by the gamepad
        // update of the same step.
        app->pumpEvents();
        step();
        ArcG::gamepads->update();
    }

    // Declared before the pad, so it is destroyed after it.
    std::shared_ptr<keel::Application> app = lang::make<keel::Application>();
    std::unique_ptr<VirtualGamepad>    pad;
};

}  // namespace

TEST_F(ControllerTest, KeyQueriesFollowThePressStates) {
    key(true, ArcKey::DOWN);
    step();
    EXPECT_TRUE(Controller::justPressedDown());
    EXPECT_TRUE(Controller::pressedDown());
    step();
    EXPECT_FALSE(Controller::justPressedDown());
    EXPECT_TRUE(Controller::pressedDown());
    key(false, ArcKey::DOWN);
    step();
    EXPECT_TRUE(Controller::justReleasedDown());
    EXPECT_FALSE(Controller::pressedDown());
    EXPECT_FALSE(Controller::stickPushedLeft());
    EXPECT_FALSE(Controller::stickJustReleased());

    // From here on no step is run: a key event changes the state at once, and the queries see it
    // as just pressed without an update.
    key(true, ArcKey::SPACE);
    EXPECT_TRUE(Controller::justPressedConfirm());
    EXPECT_FALSE(Controller::justPressedJump());
    // X is the default for two queries, shoot and cancel, so one press answers both.
    key(true, ArcKey::X);
    EXPECT_TRUE(Controller::justPressedShoot());
    EXPECT_TRUE(Controller::justPressedCancel());
    EXPECT_TRUE(Controller::pressedShoot());
    key(true, ArcKey::ESCAPE);
    EXPECT_TRUE(Controller::justPressedPause());
    key(true, ArcKey::LEFT);
    EXPECT_TRUE(Controller::pressedDirection());
    EXPECT_TRUE(Controller::pressedLeft());
    EXPECT_FALSE(Controller::pressedRight());
}

TEST_F(ControllerTest, TheIdSettersKeepTheStartValueForNegativeValues) {
    EXPECT_FALSE(Controller::get_buttonsRemapped());
    // A negative id selects the start value, so -5 gives 67 and does not count as a remapping. 0
    // is an ordinary id and does count.
    EXPECT_EQ(Controller::set_ID_Jump(-5), 67);
    EXPECT_FALSE(Controller::get_buttonsRemapped());
    EXPECT_EQ(Controller::set_ID_Jump(0), 0);
    EXPECT_TRUE(Controller::get_buttonsRemapped());
    Controller::set_ID_Jump(ArcKey::SPACE);
    // Space did not trigger jump in the test above; it does now, which shows that the query uses
    // the id that was set.
    key(true, ArcKey::SPACE);
    EXPECT_TRUE(Controller::justPressedJump());
    EXPECT_EQ(Controller::set_ID_Pad_Speer(-1), 2);
    EXPECT_EQ(Controller::set_ID_Pad_Reset(-1), 3);
    Controller::restoreDefaultMappings();
    EXPECT_FALSE(Controller::get_buttonsRemapped());
    EXPECT_EQ(Controller::get_ID_Jump(), 67);
}

TEST_F(ControllerPadTest, TheFirstPadIsChosenAndKept) {
    Controller::checkForGamepad();
    ASSERT_TRUE(Controller::get_gamepadConnected());
    auto chosen = Controller::get_gamepad();
    Controller::checkForGamepad();
    EXPECT_EQ(Controller::get_gamepad(), chosen);
    // Disabling drops the chosen pad at once, and a later check must not pick it up again although
    // it is still plugged in.
    Controller::set_forceDisableGamepad(true);
    EXPECT_FALSE(Controller::get_gamepadConnected());
    EXPECT_EQ(Controller::get_gamepad(), nullptr);
    Controller::checkForGamepad();
    EXPECT_FALSE(Controller::get_gamepadConnected());
}

TEST_F(ControllerPadTest, PadButtonsMatchTheirStateExactly) {
    Controller::checkForGamepad();
    pad->setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    padStep();
    EXPECT_TRUE(Controller::justPressedLeft());
    EXPECT_FALSE(Controller::pressedLeft()) << "not yet in the step it went down";
    padStep();
    EXPECT_FALSE(Controller::justPressedLeft());
    EXPECT_TRUE(Controller::pressedLeft());
    // The release and the other press fall into one step, so both changes must be reported
    // together.
    pad->setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
    padStep();
    EXPECT_TRUE(Controller::justReleasedLeft());
    EXPECT_TRUE(Controller::justPressedJump());
    EXPECT_TRUE(Controller::justPressedConfirm());
}

TEST_F(ControllerPadTest, TheLeftStick) {
    Controller::checkForGamepad();
    // A positive vertical value means down. 0.5 counts as a push, while the 0.2 used further below
    // no longer does.
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.5);
    padStep();
    EXPECT_TRUE(Controller::justPressedDown());
    EXPECT_TRUE(Controller::pressedDown());
    EXPECT_TRUE(Controller::stickJustPushedDown());
    EXPECT_FALSE(Controller::stickJustPushedUp());
    // The stick has not moved since the last step, so the pressed and just-pushed queries turn
    // false although it is still held down.
    padStep();
    EXPECT_FALSE(Controller::justPressedDown());
    EXPECT_FALSE(Controller::pressedDown()) << "the stick counts only in the step it moved";
    EXPECT_FALSE(Controller::stickJustPushedDown());

    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.5);
    padStep();
    EXPECT_TRUE(Controller::stickPushedLeft());
    EXPECT_TRUE(Controller::pressedLeft());
    EXPECT_FALSE(Controller::stickPushedRight());
    padStep();
    EXPECT_TRUE(Controller::stickPushedLeft()) << "a plain push holds while the stick does";
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, -0.2);
    padStep();
    EXPECT_FALSE(Controller::stickPushedLeft());
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    padStep();
    EXPECT_TRUE(Controller::stickJustReleased());
    // A stick release carries no direction: it was pushed to the left, yet the right and up
    // queries report it too.
    EXPECT_TRUE(Controller::justReleasedRight()) << "whatever direction it was pushed";
    EXPECT_TRUE(Controller::justReleasedUp());
}

TEST_F(ControllerPadTest, AnUnpluggedPadIsNoLongerRead) {
    Controller::checkForGamepad();
    // Holding the pad here lets the test read its connected flag after it has been unplugged.
    auto chosen = Controller::get_gamepad();
    ASSERT_TRUE(chosen);
    pad->setButton(SDL_CONTROLLER_BUTTON_START, true);
    padStep();
    EXPECT_TRUE(Controller::justPressedStart());
    // Start is still held at this point, so the false result below comes from the lost connection
    // and not from a release.
    pad->detach();
    padStep();
    EXPECT_FALSE(chosen->connected);
    EXPECT_FALSE(Controller::justPressedStart());
    EXPECT_FALSE(Controller::pressedLeft());
    // Until this call the unplugged pad may still be the chosen one; the check is what replaces or
    // drops it.
    Controller::checkForGamepad();
    EXPECT_FALSE(Controller::get_gamepadConnected()) << "the unplugged pad is dropped and no other is there";
    EXPECT_EQ(Controller::get_gamepad(), nullptr);
}
