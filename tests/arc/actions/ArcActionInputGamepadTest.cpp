/*
 * Tests gamepad actions and the action manager from end to end with virtual SDL pads. A value set
 * on a pad reaches the engine when the application pumps its events, the step then updates the
 * input managers, and only after that does an action's check see it. Creating a pad plugs it in
 * and destroying it unplugs it, each taking effect at the next pump. The later tests follow
 * ArcActionManager as it announces pads and decides which action set serves which pad.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "arc/input/actions/ActionSetRegister.h"
#include "arc/input/actions/ArcActionAnalog.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionInputAnalog.h"
#include "arc/input/actions/ArcActionInputDigitalGamepad.h"
#include "arc/input/actions/ArcActionManager.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "support/VirtualGamepad.h"

namespace {

using arc::ArcActionDigital;
using lang::make;
using ID = arc::ArcGamepadInputID;

/// The engine's gamepad manager following virtual pads; `padStep` lets SDL deliver the pads' new values first.
struct GamepadActions : ActionFixture {
    // Owns the pads, so erasing an element unplugs that pad. They are held by pointer, which keeps
    // the references returned by plug valid when the vector grows.
    std::vector<std::unique_ptr<VirtualGamepad>> pads;

    void SetUp() override {
        ActionFixture::SetUp();
        window.application->pumpEvents();
    }
    void TearDown() override {
        // The pads have to go, and their removal has to be pumped through, while the engine still
        // exists: the base TearDown clears the ArcG objects.
        pads.clear();
        window.application->pumpEvents();
        ActionFixture::TearDown();
    }
    VirtualGamepad& plug(const std::string& name = "Veltrane Test Pad") {
        pads.push_back(std::make_unique<VirtualGamepad>(name));
        // Lets the engine register the pad before plug returns, so ids follow the order of the
        // calls: the first pad gets 0, the second 1.
        window.application->pumpEvents();
        return *pads.back();
    }
    void padStep() {
        // Must come before step, or the managers would update with the values of the step before.
        window.application->pumpEvents();
        step();
    }
    /// The private state of the action's one gamepad input after each step.
    static int state(const std::shared_ptr<ArcActionDigital>& action) {
        // The cast is unchecked, so the action's first input must be a digital gamepad input.
        return std::static_pointer_cast<arc::ArcActionInputDigitalGamepad>(action->inputs->front())->input->current;
    }
};

TEST_F(GamepadActions, TheFirstActivePadPressesTheInputJustOnceThenHoldsIt) {
    auto&            pad = plug();
    auto             jump = make<ArcActionDigital>("jump")->addGamepad(ID::A, 2);
    std::vector<int> states;
    std::string      fired;
    for (int i = 0; i < 5; ++i) {
        // The button is down in steps 1 and 2 only. The state runs 0, 2 (just pressed), 1 (held),
        // -1 (just released), 0, and trigger 2 matches only the second of these.
        pad.setButton(SDL_CONTROLLER_BUTTON_A, i >= 1 && i <= 2);
        padStep();
        fired += jump->check() ? "x" : ".";
        states.push_back(state(jump));
    }
    EXPECT_EQ(fired, ".x...");
    EXPECT_EQ(states, (std::vector<int>{0, 2, 1, -1, 0}));
}

TEST_F(GamepadActions, AllPadsPressWhenAnyOfThemHoldsTheButton) {
    plug("First Pad");
    auto& second = plug("Second Pad");
    auto  all = make<ArcActionDigital>("all")->addGamepad(ID::B, 1, arc::ArcInputDeviceID::ALL);
    // Bound to pad 0, while the button is held on pad 1.
    auto  first = make<ArcActionDigital>("first")->addGamepad(ID::B, 1, 0);
    second.setButton(SDL_CONTROLLER_BUTTON_B, true);
    padStep();
    EXPECT_TRUE(all->check());
    EXPECT_FALSE(first->check());
}

TEST_F(GamepadActions, AFixedPadThatIsGoneKeepsItsLastStateAndNoneNeverChanges) {
    auto& pad = plug();
    auto  held = make<ArcActionDigital>("held")->addGamepad(ID::X, 1, 0);
    // With the id NONE no pad is ever read, so the state stays at its initial 0, which trigger 0
    // matches.
    auto  none = make<ArcActionDigital>("none")->addGamepad(ID::X, 0, arc::ArcInputDeviceID::NONE);
    pad.setButton(SDL_CONTROLLER_BUTTON_X, true);
    padStep();
    EXPECT_TRUE(held->check());
    EXPECT_TRUE(none->check()) << "released, for ever";
    pads.clear();
    padStep();
    // A second step shows that the state does not fade: a release would have gone through -1 to 0
    // by now.
    padStep();
    EXPECT_TRUE(held->check()) << "the button held when the pad went stays held";
    EXPECT_EQ(state(none), 0);
}

TEST_F(GamepadActions, AnyInputWithTriggerReleasedReadsTheReleasedList) {
    auto& pad = plug();
    // ANY with trigger 0 asks whether at least one button is up, not whether all are, so pressing
    // Y does not end the match.
    auto  idle = make<ArcActionDigital>("idle")->addGamepad(ID::ANY, 0, 0);
    padStep();
    EXPECT_TRUE(idle->check()) << "some button is up";
    pad.setButton(SDL_CONTROLLER_BUTTON_Y, true);
    padStep();
    EXPECT_TRUE(idle->check()) << "the other buttons are still up";
}

TEST_F(GamepadActions, AnInputThePadsModelLacksNeverPresses) {
    auto& pad = plug();
    auto  guide = make<ArcActionDigital>("guide")->addGamepad(ID::GUIDE, 1, 0);
    // The button is set on the SDL side, but the pad's mapping leads it to no input of the engine.
    pad.setButton(SDL_CONTROLLER_BUTTON_GUIDE, true);
    padStep();
    EXPECT_FALSE(guide->check()) << "the default layout has no guide button";
    EXPECT_EQ(std::static_pointer_cast<arc::ArcActionInputDigitalGamepad>(guide->inputs->front())->toString(),
              "ArcActionInputDigitalGamepad{inputID:10,trigger:1,deviceID:0,device:GAMEPAD,type:DIGITAL}");
}

TEST_F(GamepadActions, AnalogInputsFollowTheStickAndTheDPad) {
    auto& pad = plug();
    // The arguments after the input are the trigger (1, moving), the axis selection (3, either)
    // and the pad's id.
    auto  stick = make<arc::ArcActionAnalog>("move")->addGamepad(ID::LEFT_ANALOG_STICK, 1, 3, 0);
    auto  dpad = make<arc::ArcActionAnalog>("dpad")->addGamepad(ID::DPAD, 1, 3, 0);
    auto  everyone = make<arc::ArcActionAnalog>("all")->addGamepad(ID::LEFT_ANALOG_STICK, 0, 3, -1);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.75);
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    padStep();
    EXPECT_TRUE(stick->check());
    // SDL stores axis values as 16-bit integers, so 0.75 comes back only approximately.
    EXPECT_NEAR(stick->get_x(), 0.75, 0.001);
    EXPECT_FALSE(dpad->check()) << "the pressed list does not count a button's first step";
    EXPECT_TRUE(everyone->check()) << "bound to all pads it never updates: never moving";
    // The D-pad needs this second step: its button is just pressed (2) in the first and reaches
    // pressed (1) only now.
    padStep();
    EXPECT_TRUE(dpad->check());
    EXPECT_EQ(dpad->get_x(), -1);
    pads.clear();
    padStep();
    EXPECT_FALSE(stick->check());
    auto input = std::static_pointer_cast<arc::ArcActionInputAnalog>(stick->inputs->front());
    // Without its pad the input is updated to 0, so x going from 0.75 to 0 counts as a stop.
    EXPECT_EQ(input->xMoved->current, -1) << "the pad went: its stick just stopped";
    EXPECT_EQ(input->x, 0);
}

TEST_F(GamepadActions, TheManagerReannouncesPadsWithTheirKindIdAndModel) {
    auto                     manager = make<arc::ArcActionManager>();
    std::vector<std::string> heard;
    auto                     note = [&](const char* sign) {
        // Writes to heard by reference, so the listener must not be called once the test body has
        // ended.
        return lang::detached([&heard, sign](arc::ArcInputDevice device, int id, std::string model) {
            heard.push_back(sign + arc::toString(device) + " " + std::to_string(id) + " " + model);
        });
    };
    manager->deviceConnected->add(note("+"));
    manager->deviceDisconnected->add(note("-"));
    plug("Xbox 360 Wireless Receiver");
    plug("Logitech Dual Action");
    // Pad 0 goes without an announcement because no set is active for it yet. The other pad keeps
    // its id 1.
    pads.erase(pads.begin());
    window.application->pumpEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"+GAMEPAD 0 xinput", "+GAMEPAD 1 xinput"}))
        << "the Logitech pad is read, and announced, as XInput; no set serves the pad that went";
    int index = manager->addSet(make<arc::ArcActionSet>("gameplay"));
    // From here on a set serves all gamepads, so the next removal is announced.
    manager->activateSet(index, arc::ArcInputDevice::GAMEPAD, arc::ArcInputDeviceID::ALL);
    pads.clear();
    window.application->pumpEvents();
    EXPECT_EQ(heard.back(), "-GAMEPAD 1 xinput");
    manager->destroy();
}

TEST_F(GamepadActions, AFirstActiveSelectionIsResolvedWhenItIsMade) {
    auto manager = make<arc::ArcActionManager>();
    for (const char* name : {"s0", "s1", "s2"}) manager->addSet(make<arc::ArcActionSet>(name));
    plug("First Pad");
    auto& second = plug("Second Pad");
    second.setButton(SDL_CONTROLLER_BUTTON_A, true);
    padStep();
    // Only the second pad has a button down, so FIRST_ACTIVE resolves to id 1 on the spot. Slot 1
    // receives set 2, and slot 0 is filled with -1 for no set.
    manager->activateSet(2, arc::ArcInputDevice::GAMEPAD, arc::ArcInputDeviceID::FIRST_ACTIVE);
    EXPECT_EQ(*manager->register_->gamepadSets, (std::vector<int>{-1, 2}));
    manager->activateSet(0, arc::ArcInputDevice::GAMEPAD, arc::ArcInputDeviceID::ALL);
    manager->activateSet(2, arc::ArcInputDevice::GAMEPAD, 1);
    // The choice for all gamepads wins over the one for pad 1, although the latter was made later.
    EXPECT_EQ(manager->getSetActivatedForDevice(arc::ArcInputDevice::GAMEPAD, 1), manager->getSet(0));
    EXPECT_EQ(manager->getSetActivatedForDevice(arc::ArcInputDevice::GAMEPAD, arc::ArcInputDeviceID::FIRST_ACTIVE),
              manager->getSet(2))
        << "the first active pad's own slot, ignoring the all-gamepads choice";
    // Slot 1 still names set 2, but being named there does not make a set active while the choice
    // for all gamepads is in force.
    EXPECT_FALSE(manager->getSet(2)->active);
    manager->destroy();
}

}  // namespace
