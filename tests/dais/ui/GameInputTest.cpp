/*
 * Plugs virtual pads into a running application and checks the static device list, the added and
 * removed events, and the values that the controls report. A change to a pad reaches the library
 * when `pumpEvents` runs, so the tests change a pad, pump, and then look. The device list is
 * static and may already hold devices when a test begins, which is why indexes and lengths are
 * measured from `before`. The listeners record the list's length inside the callback, and that is
 * what proves the order of listing and announcing.
 */
#include "dais/ui/GameInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dais/ui/GameInputControl.h"
#include "dais/ui/GameInputDevice.h"
#include "dais/ui/GameInputEvent.h"
#include "keel/Application.h"
#include "support/VirtualGamepad.h"

using namespace dais;

namespace {

/// A GameInput object whose listeners note what they hear ("+name" and "-name") together with the list's length
/// at that moment.
class GameInputTest : public testing::Test {
protected:
    // Arrivals and departures that are already queued are taken in before counting; otherwise the
    // first pump of a test would mix them with its own pads and shift every expected index.
    void SetUp() override {
        app->pumpEvents();
        before = GameInput::get_numDevices();
    }

    // The listeners keep a reference to `notes`, so the vector has to be alive whenever events are
    // pumped or a listener is added. DEVICE_ADDED is registered first and may write notes during
    // the registration itself.
    void listen(const std::shared_ptr<GameInput>& input, std::vector<std::string>& notes) {
        auto note = [&notes](const char* sign) {
            return EventListener(lang::detached([&notes, sign](Event& event) {
                auto& e = static_cast<GameInputEvent&>(event);
                // With no device present at the start, an arriving "Pad A" is noted as "+Pad A 1";
                // a device without a name is noted as "?".
                notes.push_back(sign + e.device->get_name().value_or("?") + " " +
                                std::to_string(GameInput::get_numDevices()));
            }));
        };
        input->addEventListener(GameInput::DEVICE_ADDED, note("+"));
        input->addEventListener(GameInput::DEVICE_REMOVED, note("-"));
    }
    // The list length as text, to match the end of a note: with `before` at 1, `count(2)` is "3".
    std::string count(int extra) const { return std::to_string(before + extra); }

    std::shared_ptr<keel::Application> app = lang::make<keel::Application>();
    int                                before = 0;
};

TEST_F(GameInputTest, ArrivalsAreListedBeforeTheyAreAnnouncedToEveryObject) {
    auto                     first = lang::make<GameInput>();
    auto                     second = lang::make<GameInput>();
    std::vector<std::string> heardByFirst, heardBySecond;
    listen(first, heardByFirst);
    listen(second, heardBySecond);
    // Registering has already replayed the devices listed before the test, so those notes are
    // dropped and the pad's arrival is left alone.
    heardByFirst.clear();
    heardBySecond.clear();
    VirtualGamepad pad("Pad A");
    app->pumpEvents();
    EXPECT_EQ(heardByFirst, std::vector<std::string>{"+Pad A " + count(1)});
    EXPECT_EQ(heardBySecond, heardByFirst);
    ASSERT_EQ(GameInput::get_numDevices(), before + 1);
    EXPECT_EQ(GameInput::getDeviceAt(before)->get_name(), "Pad A");
    // Valid indexes end at the length minus one; an index past either end gives null.
    EXPECT_EQ(GameInput::getDeviceAt(before + 1), nullptr);
    EXPECT_EQ(GameInput::getDeviceAt(-1), nullptr);
}

TEST_F(GameInputTest, ANewAddedListenerHearsOfEveryDeviceAlreadyListedInOrder) {
    VirtualGamepad one("One"), two("Two");
    app->pumpEvents();
    auto                     input = lang::make<GameInput>();
    std::vector<std::string> notes;
    listen(input, notes);
    // Stops here if there are fewer than two notes, since `notes.end() - 2` would then point
    // before the start of the vector.
    ASSERT_GE(notes.size(), 2u);
    std::vector<std::string> last(notes.end() - 2, notes.end());
    // Both notes carry the full length, because the two pads were listed before the listener was
    // added; live arrivals could have shown a smaller number for the first.
    EXPECT_EQ(last, (std::vector<std::string>{"+One " + count(2), "+Two " + count(2)}));
    EXPECT_EQ(notes.size(), static_cast<size_t>(before + 2)) << "no replay for the removal listener";
}

TEST_F(GameInputTest, ADepartureIsOutOfTheListBeforeItIsAnnouncedWithTheSameObject) {
    auto                             input = lang::make<GameInput>();
    std::shared_ptr<GameInputDevice> arrived, departed;
    input->addEventListener(
        GameInput::DEVICE_ADDED,
        EventListener(lang::detached([&](Event& e) { arrived = static_cast<GameInputEvent&>(e).device; })));
    input->addEventListener(
        GameInput::DEVICE_REMOVED,
        EventListener(lang::detached([&](Event& e) { departed = static_cast<GameInputEvent&>(e).device; })));
    // Held by pointer so that this pad can be unplugged in the middle of the test while the second
    // stays.
    auto           first = std::make_unique<VirtualGamepad>("Leaving");
    VirtualGamepad second("Staying");
    app->pumpEvents();
    // Taken while the pad is still listed, to compare with the object that the removal event
    // carries.
    auto leaving = GameInput::getDeviceAt(before);
    first.reset();
    app->pumpEvents();
    EXPECT_EQ(departed, leaving);
    EXPECT_EQ(GameInput::get_numDevices(), before + 1);
    EXPECT_EQ(GameInput::getDeviceAt(before)->get_name(), "Staying") << "the one behind moved up";
    // The last arrival announced was "Staying", and moving up in the list did not give it a new
    // object.
    EXPECT_EQ(arrived, GameInput::getDeviceAt(before));
}

TEST_F(GameInputTest, ADeviceShowsItsControlsInThePlatformOrderWithLiveValues) {
    VirtualGamepad pad;
    app->pumpEvents();
    auto device = GameInput::getDeviceAt(before);
    EXPECT_FALSE(device->enabled) << "its user enables it";
    EXPECT_EQ(device->get_id().size(), 32u);
    // The six axes take indexes 0 to 5 and the buttons follow from 6, which leaves 15 buttons.
    // Start is SDL's button 6, so it sits at 6 + 6 = 12 and is called "BUTTON_12".
    ASSERT_EQ(device->get_numControls(), 21);
    EXPECT_EQ(device->getControlAt(21), nullptr);
    EXPECT_EQ(device->getControlAt(-1), nullptr);
    auto stick = device->getControlAt(1), trigger = device->getControlAt(5), start = device->getControlAt(12);
    EXPECT_EQ(stick->get_id(), "AXIS_1");
    EXPECT_EQ(stick->get_minValue(), -1);
    EXPECT_EQ(trigger->get_minValue(), 0);
    EXPECT_EQ(start->get_id(), "BUTTON_12");
    EXPECT_EQ(start->get_maxValue(), 1);
    EXPECT_EQ(start->get_device(), device.get());
    EXPECT_EQ(device->getControlAt(12), start) << "made once";
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -1);
    pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    pad.setButton(SDL_CONTROLLER_BUTTON_START, true);
    app->pumpEvents();
    // The controls were fetched before the pad changed, so these reads show that a control held by
    // the caller follows the device without being fetched again.
    EXPECT_EQ(stick->get_value(), -1);
    EXPECT_EQ(trigger->get_value(), 1);
    EXPECT_EQ(start->get_value(), 1);
    pad.detach();
    app->pumpEvents();
    EXPECT_EQ(start->get_value(), 0) << "a departed device reads 0";
}

}  // namespace
