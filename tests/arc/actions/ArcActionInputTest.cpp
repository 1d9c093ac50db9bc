/*
 * Tests how digital inputs match their triggers, first through compareState alone and then through
 * whole actions fed by keys, mouse buttons, the wheel and a watched object. The states are -1 just
 * released, 0 released, 1 pressed and 2 just pressed. DigitalInputs::run drives a source step by
 * step and records which of the four triggers match, so each expected string shows the state the
 * source was in. A "1 2 " means just pressed, "1 " held, "-1 0 " just released and "0 " released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "arc/input/InputTestAccess.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionInput.h"
#include "arc/input/actions/ArcActionInputDigitalIArcInput.h"
#include "arc/input/actions/ArcActionInputDigitalKeyboard.h"
#include "arc/input/actions/ArcActionInputDigitalMouseWheel.h"
#include "arc/input/actions/ArcInputDevice.h"
#include "arc/input/actions/ArcInputDeviceObject.h"
#include "arc/input/keyboard/ArcKey.h"

namespace {

using arc::ArcActionDigital;
using arc::ArcActionInput;
using arc::ArcKey;
using lang::make;

// Triggers 1 and 0 are wide: pressed also accepts just pressed, and released also accepts just
// released. Triggers 2 and -1 accept only their own state.
TEST(ArcActionInputMatch, ATriggerMatchesItsOwnStateAndThePressedOrReleasedOneWidely) {
    // Rows: trigger; columns: actual state -1, 0, 1, 2.
    struct Row {
        int              trigger;
        std::vector<int> matches;
    };
    const std::vector<Row> table = {
        {-1, {1, 0, 0, 0}}, {0, {1, 1, 0, 0}}, {1, {0, 0, 1, 1}}, {2, {0, 0, 0, 1}}, {5, {0, 0, 0, 0}},
    };
    for (const auto& row : table) {
        for (int actual = -1; actual <= 2; ++actual) {
            // The states start at -1, so adding 1 gives the column: state -1 reads column 0, state
            // 2 column 3.
            EXPECT_EQ(ArcActionInput::compareState(row.trigger, actual), row.matches[actual + 1] == 1)
                << "trigger " << row.trigger << ", state " << actual;
        }
    }
    // Matching is not plain equality: an unknown trigger fails even against the same number.
    EXPECT_FALSE(ArcActionInput::compareState(5, 5));
}

TEST(ArcActionInputNames, DevicesPrintAndParseByName) {
    EXPECT_EQ(arc::toString(arc::ArcInputDevice::STEAM_CONTROLLER), "STEAM_CONTROLLER");
    EXPECT_EQ(arc::inputDeviceFromString("IARCINPUT_OBJECT"), arc::ArcInputDevice::IARCINPUT_OBJECT);
    // Names are matched with their case, and an unknown one gives nullopt instead of throwing.
    EXPECT_EQ(arc::inputDeviceFromString("gamepad"), std::nullopt);
    EXPECT_EQ(make<arc::ArcInputDeviceObject>(arc::ArcInputDevice::GAMEPAD, 1, std::nullopt)->toString(),
              "{device:GAMEPAD,id:1,model:}");
}

/// Each digital source through an action, step by step: the states it reads, and which triggers match them.
struct DigitalInputs : ActionFixture {
    /// For each trigger -1, 0, 1, 2: an action with one input made by `bind`; the matching triggers per step.
    template <class Bind, class Drive>
    std::vector<std::string> run(Bind bind, const std::vector<Drive>& steps) {
        std::vector<std::shared_ptr<ArcActionDigital>> actions;
        // Each trigger gets an action of its own, and bind must return that action. The trigger
        // plus 1 is its index in the vector.
        for (int trigger = -1; trigger <= 2; ++trigger) actions.push_back(bind(make<ArcActionDigital>(), trigger));
        std::vector<std::string> seen;
        for (const auto& drive : steps) {
            // The source changes before the update, as an event would between two steps. The
            // actions are checked after it, once per step, so no check gets a cached answer.
            drive();
            step();
            std::string matched;
            for (int trigger = -1; trigger <= 2; ++trigger) {
                if (actions[trigger + 1]->check()) matched += std::to_string(trigger) + " ";
            }
            seen.push_back(matched);
        }
        return seen;
    }
    // A step in which nothing new arrives, which lets a just pressed or just released state
    // settle.
    static std::function<void()> nothing() {
        return [] {};
    }
};

TEST_F(DigitalInputs, AKeyMatchesJustPressedThenPressedThenJustReleasedThenReleased) {
    std::vector<std::function<void()>> steps = {nothing(), [] { key(ArcKey::X, true); }, nothing(),
                                                [] { key(ArcKey::X, false); }, nothing()};
    auto seen = run([](auto action, int trigger) { return action->addKey(ArcKey::X, trigger); }, steps);
    EXPECT_EQ(seen, (std::vector<std::string>{"0 ", "1 2 ", "1 ", "-1 0 ", "0 "}));
}

TEST_F(DigitalInputs, AKeyCodeWithoutAKeyMatchesNoTriggerNotEvenReleased) {
    // No key has this code, so there is no state to compare. Treating it as released would have
    // made triggers -1 or 0 match.
    auto seen = run([](auto action, int trigger) { return action->addKey(9999, trigger); },
                    std::vector<std::function<void()>>{nothing()});
    EXPECT_EQ(seen, std::vector<std::string>{""});
}

TEST_F(DigitalInputs, MouseButtonsAreReadByTheirIdsAndAnyOtherIdNeverMatches) {
    auto&                              mouse = arc::ArcG::mouse;
    std::vector<std::function<void()>> steps = {[&] { mouse->rightButton()->press(); }, nothing(),
                                                [&] { mouse->rightButton()->release(); }};
    // The id -3 stands for the right button.
    auto seen = run([](auto action, int trigger) { return action->addMouse(-3, trigger); }, steps);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 2 ", "1 ", "-1 0 "}));
    // The left button is held so that the unknown id -4 would be noticed if it fell back to a real
    // button.
    mouse->leftButton()->press();
    auto none = run([](auto action, int trigger) { return action->addMouse(-4, trigger); },
                    std::vector<std::function<void()>>{nothing()});
    EXPECT_EQ(none, std::vector<std::string>{""});
}

TEST_F(DigitalInputs, TheWheelPressesItsDirectionWhileDeltasOfItsSignComeIn) {
    auto& mouse = arc::ArcG::mouse;
    // A wheel event sets the value for the next update of the mouse, which clears it in the one after.
    auto turn = [&](int delta) {
        return [&mouse, delta] {
            mouse->wheel = delta;
            // Marks the wheel value as fresh, so that the coming mouse update keeps it and the
            // following one clears it.
            arc::ArcMouseTestAccess::setWheelUsed(*mouse);
        };
    };
    // The true passed to addMouseWheel below selects positive deltas. So 3 is just pressed, 1
    // keeps it pressed, -2 counts as a release, no event leaves it released and 4 presses it
    // again.
    std::vector<std::function<void()>> steps = {turn(3), turn(1), turn(-2), nothing(), turn(4)};
    auto seen = run([](auto action, int trigger) { return action->addMouseWheel(true, trigger); }, steps);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 2 ", "1 ", "-1 0 ", "0 ", "1 2 "}));
}

TEST_F(DigitalInputs, AnObjectWithAPressStateIsReadButNeverAdvanced) {
    // The test plays the owner and updates the button itself, since step does not. The state after
    // each step is 2, 2, 1, -1, which gives "1 2 " twice.
    auto button = make<arc::ArcInput>(0);
    // Its owner's update needs two steps to turn just pressed into pressed.
    std::vector<std::function<void()>> steps = {[&] { button->press(); }, [&] { button->update(); },
                                                [&] { button->update(); }, [&] { button->release(); }};
    auto seen = run([&](auto action, int trigger) { return action->addInput(button, trigger); }, steps);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 2 ", "1 2 ", "1 ", "-1 0 "}));
}

TEST(ArcActionInputDigitalIArcInput, DestroyLetsGoOfTheWatchedObject) {
    auto button = make<arc::ArcInput>(0);
    auto input = make<arc::ArcActionInputDigitalIArcInput>(button, 1);
    input->destroy();
    EXPECT_TRUE(input->destroyed);
    EXPECT_EQ(input->input, nullptr);
    // Only the local pointer is left, so destroy has given up the input's share in the button.
    EXPECT_EQ(button.use_count(), 1);
}

}  // namespace
