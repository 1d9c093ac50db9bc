/*
 * Feeds key events and pad buttons through SDL into the running game and checks when a digital
 * action fires. Each step of the state adds one character to `seen`, "x" if the action was
 * triggered and "." if not, so a whole scenario is compared as one string. The action manager is
 * added to the game's input list by the fixture, and the tests also check its place there and that
 * its sets outlive a state switch.
 */
#include <memory>
#include <string>
#include <vector>

#include "RunningGame.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionManager.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/input/mouse/ArcMouse.h"
#include "support/VirtualGamepad.h"

namespace {

using arc::ArcG;
using e2e::ProbeState;

/// The game's way with actions, through the running loop: a manager registered after the device managers, a set
/// "gameplay" selected for every device, and an action "shoot" bound to a key and to a pad's A, just pressed.
/// Each step notes whether the state saw "shoot" triggered.
struct ActionsInTheGame : e2e::RunningGame {
    std::shared_ptr<arc::ArcActionManager> manager;
    std::shared_ptr<arc::ArcActionDigital> shoot;
    std::string                            seen;

    void SetUp() override {
        start(64, 64, 64, 64, 1.0);
        manager = ArcG::inputs->add(lang::make<arc::ArcActionManager>());
        shoot = lang::make<arc::ArcActionDigital>("shoot");
        // The 2 asks for the step in which the input goes down, so holding the key or button does
        // not trigger the action again.
        shoot->addKey(arc::ArcKey::Z, 2)->addGamepad(arc::ArcGamepadInputID::A, 2);
        auto gameplay = lang::make<arc::ArcActionSet>("gameplay", arc::ArcActionSet::DigitalList{shoot});
        // `addSet` returns the index that `activateSet` needs, so the set has to be added before
        // it can be activated.
        manager->activateSet(manager->addSet(gameplay), arc::ArcInputDevice::ALL, arc::ArcInputDeviceID::ALL);
        ProbeState::onStep = [this](ProbeState&) { seen += shoot->triggered ? "x" : "."; };
    }
    // The keycode and the scancode both name Z, and the event type agrees with the state, as in an
    // event from a real keyboard.
    static void key(bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_z;
        event.key.keysym.scancode = SDL_SCANCODE_Z;
        push(event);
    }
};

TEST_F(ActionsInTheGame, TheManagerIsUpdatedAfterKeyboardMouseAndGamepads) {
    const auto& list = ArcG::inputs->list;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], std::static_pointer_cast<arc::IArcInputManager>(ArcG::gamepads));
    EXPECT_EQ(list[3], std::static_pointer_cast<arc::IArcInputManager>(manager));
    auto second = lang::make<arc::ArcActionManager>();
    // `list` is a reference, so an entry added by this call would show up in the size checked
    // next.
    ArcG::inputs->add(second);
    EXPECT_EQ(list.size(), 4u) << "a second manager of the class is not registered";
    // The input list did not take this manager, so the test has to destroy it itself.
    second->destroy();
}

TEST_F(ActionsInTheGame, PadAFiresTheActionInTheStepItGoesDownAndTheKeyDoesToo) {
    frames(1);
    auto pad = std::make_unique<VirtualGamepad>("Xbox 360 Wireless Receiver");
    frames(1);
    pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
    frames(3);
    pad->setButton(SDL_CONTROLLER_BUTTON_A, false);
    frames(1);
    key(true);
    frames(2);
    key(false);
    frames(1);
    pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
    key(true);
    frames(2);
    // By calls to `frames`: "." without a pad, "." with the pad idle, "x.." for A held, "." for
    // its release, "x." for the key, "." for its release, and "x." for both at once, which fire
    // the action once in that step.
    EXPECT_EQ(seen, "..x...x..x.");
}

TEST_F(ActionsInTheGame, ASetAddedByTheGameSurvivesAStateSwitch) {
    ArcG::switchState(lang::make<ProbeState>());
    // Runs a step so that the requested switch is carried out before the manager is looked at.
    frames(1);
    EXPECT_EQ(manager->get_numSets(), 1);
    EXPECT_TRUE(manager->getSet(0)->active);
}

}  // namespace
