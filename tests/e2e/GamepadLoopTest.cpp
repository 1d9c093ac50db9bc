/*
 * Follows a virtual pad from plugging in to unplugging, through the real game loop and the gamepad
 * manager made at start-up. The manager's connect and disconnect signals write to `heard`, while
 * the state writes one entry to `seen` for each step. A test changes the pad, runs frames, and
 * then compares the two records with the expected history.
 */
#include "arc/input/gamepad/ArcGamepadManager.h"

#include <memory>
#include <string>
#include <vector>

#include "RunningGame.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/lists/ArcGamepadButtonList.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/input/mouse/ArcMouse.h"
#include "support/VirtualGamepad.h"

namespace {

using e2e::ProbeState;

/// A virtual pad plugged into the running game: SDL's device events and values through the real loop into the
/// gamepad manager that start-up made, read by the state in each step.
struct GamepadInTheGame : e2e::RunningGame {
    // One entry per step, so the number of entries equals the number of steps run.
    std::vector<std::string> seen;
    std::vector<std::string> heard;

    void SetUp() override {
        start(64, 64, 64, 64, 1.0);
        auto& gamepads = arc::ArcG::gamepads;
        gamepads->deviceConnected->add(
            lang::detached([this](std::shared_ptr<arc::ArcGamepad> g) { heard.push_back("+" + *g->get_name()); }));
        gamepads->deviceDisconnected->add(
            lang::detached([this](std::shared_ptr<arc::ArcGamepad> g) { heard.push_back("-" + *g->get_name()); }));
        ProbeState::onStep = [this](ProbeState&) {
            // A connected pad with no input in use is not returned here, so "none" covers both an
            // idle pad and no pad.
            auto gamepad = arc::ArcG::gamepads->getFirstActiveGamepad();
            if (!gamepad) {
                seen.push_back("none");
                return;
            }
            using ID = arc::ArcGamepadInputID;
            // The just-pressed state is asked first, so a step in which `pressed` holds as well is
            // still noted as "justPressed".
            std::string s = gamepad->justPressed->get_A()    ? "justPressed"
                            : gamepad->pressed->get_A()      ? "pressed"
                            : gamepad->justReleased->get_A() ? "justReleased"
                                                             : "released";
            // Status 2 is true in the step the stick crosses into down, so a stick that stays down
            // adds the suffix once.
            if (gamepad->checkStatus(ID::LEFT_STICK_DIGITAL_DOWN, 2)) s += " stickDown";
            seen.push_back(s);
        };
    }
};

TEST_F(GamepadInTheGame, StartUpRegistersTheGamepadsAfterKeyboardAndMouse) {
    const auto& list = arc::ArcG::inputs->list;
    ASSERT_EQ(list.size(), 3u);
    // The list holds pointers to the common interface, so each manager is cast to it before the
    // two are compared.
    EXPECT_EQ(list[0], std::static_pointer_cast<arc::IArcInputManager>(arc::ArcG::keys));
    EXPECT_EQ(list[1], std::static_pointer_cast<arc::IArcInputManager>(arc::ArcG::mouse));
    EXPECT_EQ(list[2], std::static_pointer_cast<arc::IArcInputManager>(arc::ArcG::gamepads));
}

TEST_F(GamepadInTheGame, APadIsFollowedFromArrivalToDeparture) {
    frames(1);
    // Held by pointer so that `reset` can unplug it while the game keeps running.
    auto pad = std::make_unique<VirtualGamepad>("Xbox 360 Wireless Receiver");
    frames(1);
    ASSERT_EQ(heard, std::vector<std::string>{"+Xbox 360 Wireless Receiver"});
    // This reference keeps the gamepad object alive after the pad has gone, so that its final
    // state can be checked.
    auto gamepad = arc::ArcG::gamepads->lastActive;
    ASSERT_TRUE(gamepad);
    EXPECT_EQ(gamepad->get_model(), arc::ArcGamepadModel::XINPUT);
    pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
    frames(2);
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.8);
    pad->setButton(SDL_CONTROLLER_BUTTON_A, false);
    frames(2);
    pad->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    frames(1);
    // The first "none" has no pad and the second an idle one. In the "released" step A is up, but
    // the stick still held at 0.8 keeps the pad active; once the stick is back at 0 the pad counts
    // as idle again and the last entry is "none".
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "none", "justPressed", "pressed", "justReleased stickDown",
                                              "released", "none"}));
    pad.reset();
    frames(1);
    EXPECT_EQ(heard.back(), "-Xbox 360 Wireless Receiver");
    // The manager lets go of the pad, but the object remains valid for its holder, marked as
    // disconnected and with its buttons emptied.
    EXPECT_FALSE(gamepad->connected);
    EXPECT_TRUE(gamepad->buttons.empty());
    EXPECT_EQ(arc::ArcG::gamepads->get_numActiveGamepads(), 0);
}

}  // namespace
