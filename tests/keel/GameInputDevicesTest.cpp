/*
 * Attaches virtual SDL joysticks and controllers and checks how they appear in the process-wide
 * device list and to its listener. A change takes effect only when the application pumps events,
 * so the tests follow one order: attach, press or detach, then pump, then read. Controllers show a
 * standard, rearrangeable list of controls, while joysticks without a controller layout show their
 * raw axes, buttons and hats. The fixture counts the devices present beforehand, so the tests look
 * only at what they added.
 */
#include "keel/input/GameInputDevices.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keel/Application.h"
#include "keel/input/GameInputDevice.h"
#include "keel/input/GameInputListener.h"
#include "lang/Object.h"
#include "support/VirtualGamepad.h"

using namespace keel;

namespace {

/// Notes arrivals and departures as "+name" and "-name".
struct Journal : GameInputListener {
    std::vector<std::string>                      seen;
    // Holding the departed devices keeps the objects alive, so a test can compare them with the
    // ones that arrived.
    std::vector<std::shared_ptr<GameInputDevice>> removed;
    void onDeviceAdded(const std::shared_ptr<GameInputDevice>& device) override {
        // The name is optional; a device without one is noted as "?".
        seen.push_back("+" + device->name().value_or("?"));
    }
    void onDeviceRemoved(const std::shared_ptr<GameInputDevice>& device) override {
        seen.push_back("-" + device->name().value_or("?"));
        removed.push_back(device);
    }
};

/// A joystick SDL has no controller layout for: 2 axes, 3 buttons, 1 hat.
struct PlainJoystick {
    int           instanceId = -1;
    SDL_Joystick* joystick = nullptr;
    PlainJoystick() {
        // SDL normally drops joystick input while no window of the program has the focus, and
        // these tests show none.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        // SDL reads the version to learn the layout of the structure, so it must be set after the
        // zeroing and before the attach.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
        desc.naxes = 2;
        desc.nbuttons = 3;
        desc.nhats = 1;
        desc.name = "Plain Stick";
        int index = SDL_JoystickAttachVirtualEx(&desc);
        joystick = SDL_JoystickOpen(index);
        // The device index changes as other devices come and go, while the instance id stays with
        // this one. The id is kept so that the destructor can find the index again.
        instanceId = SDL_JoystickInstanceID(joystick);
    }
    ~PlainJoystick() {
        // The handle is closed first, then the current index is looked up for detaching. The id
        // matches one device at most, so the shift of the later indices does no harm.
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == instanceId) SDL_JoystickDetachVirtual(i);
        }
    }
};

class GameInputDevicesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GameInputDevices::init());
        // The listener is a plain pointer to a member of the fixture, which is why TearDown has to
        // take it back.
        GameInputDevices::setListener(&journal);
        app->pumpEvents();
        before = GameInputDevices::list().size();
    }
    void TearDown() override {
        // The devices of the test body are already destroyed here. Clearing the listener first
        // keeps their departures out of the journal, and the pump then removes them from the list
        // so that they do not reach the next test.
        GameInputDevices::setListener(nullptr);
        app->pumpEvents();
    }

    // New devices join at the end, so this is the one attached last. The list must not be empty.
    std::shared_ptr<GameInputDevice> last() const { return GameInputDevices::list().back(); }
    std::vector<double>              values(const GameInputDevice& device) const {
                     std::vector<double> all;
                     for (int i = 0; i < device.numControls(); ++i) all.push_back(device.controlValue(i));
        return all;
    }

    std::shared_ptr<Application> app = lang::make<Application>();
    Journal                      journal;
    size_t                       before = 0;
};

TEST_F(GameInputDevicesTest, AControllerArrivesWithThePumpAndListsAxesThenButtons) {
    VirtualGamepad pad("Pad One");
    EXPECT_EQ(GameInputDevices::list().size(), before) << "nothing before the event pump";
    app->pumpEvents();
    ASSERT_EQ(GameInputDevices::list().size(), before + 1);
    EXPECT_EQ(journal.seen, std::vector<std::string>{"+Pad One"});
    auto device = last();
    EXPECT_TRUE(device->isGameController());
    EXPECT_EQ(device->instanceId(), pad.instanceId());
    // SDL's GUID has 16 bytes, written as 32 hexadecimal digits.
    EXPECT_EQ(device->guid().size(), 32u);
    // Four stick axes, two triggers and 15 buttons make 21.
    ASSERT_EQ(device->numControls(), 21);
    EXPECT_EQ(device->controlKind(0), GameInputControlKind::Axis);
    EXPECT_EQ(device->controlKind(3), GameInputControlKind::Axis);
    EXPECT_EQ(device->controlKind(4), GameInputControlKind::Trigger);
    EXPECT_EQ(device->controlKind(5), GameInputControlKind::Trigger);
    EXPECT_EQ(device->controlKind(6), GameInputControlKind::Button);
    EXPECT_EQ(device->controlId(1), "AXIS_1");
    // The number in an id is the control's place in the whole list, not within its kind: BUTTON_20
    // is the fifteenth button.
    EXPECT_EQ(device->controlId(20), "BUTTON_20");
    EXPECT_EQ(values(*device), std::vector<double>(21, 0.0)) << "everything rests, triggers included";
}

// Buttons follow SDL's own numbering from place 6 on: the guide button is 5 in SDL and lands at
// 11, d-pad right is 14 and lands at 20.
TEST_F(GameInputDevicesTest, ControlValuesFollowTheStandardOrder) {
    VirtualGamepad pad;
    app->pumpEvents();
    auto device = last();
    struct Case {
        const char* what;
        int         control;
        double      value;
    };
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, -1);
    pad.setAxis(SDL_CONTROLLER_AXIS_RIGHTY, 0.5);
    pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_GUIDE, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    app->pumpEvents();
    const Case cases[] = {{"left x", 0, -1},   {"right y", 3, 0.5},   {"left trigger", 4, 0}, {"right trigger", 5, 1},
                          {"A", 6, 1},         {"B", 7, 0},           {"guide", 11, 1},       {"start", 12, 0},
                          {"d-pad up", 17, 0}, {"d-pad right", 20, 1}};
    // The tolerance is needed because axes are 16-bit integers, which cannot hold 0.5 exactly.
    for (const Case& c : cases) EXPECT_NEAR(device->controlValue(c.control), c.value, 1e-4) << c.what;
    // The indices just outside 0 to 20 read as resting controls instead of failing.
    EXPECT_EQ(device->controlValue(-1), 0);
    EXPECT_EQ(device->controlValue(21), 0);
}

TEST_F(GameInputDevicesTest, APlainJoystickListsAxesButtonsThenFourButtonsPerHat) {
    PlainJoystick stick;
    app->pumpEvents();
    auto device = last();
    EXPECT_FALSE(device->isGameController());
    ASSERT_EQ(device->numControls(), 2 + 3 + 4);
    EXPECT_EQ(device->controlKind(1), GameInputControlKind::Axis);
    EXPECT_EQ(device->controlKind(2), GameInputControlKind::Button);
    // Axis 1 is place 1, button 2 is place 2 + 2 = 4, and the hat starts at 2 + 3 = 5. Left and up
    // together therefore set places 5 and 7, and the lowest raw value gives exactly -1.
    SDL_JoystickSetVirtualAxis(stick.joystick, 1, -32768);
    SDL_JoystickSetVirtualButton(stick.joystick, 2, 1);
    SDL_JoystickSetVirtualHat(stick.joystick, 0, SDL_HAT_LEFTUP);
    app->pumpEvents();
    EXPECT_EQ(values(*device), (std::vector<double>{0, -1, 0, 0, 1, 1, 0, 1, 0}))
        << "axes, buttons, then the hat as up, down, left, right";
}

TEST_F(GameInputDevicesTest, AControllerListsItsStandardControlsInAnyOrderAndTheDPadAsTwoAxes) {
    VirtualGamepad pad;
    app->pumpEvents();
    auto device = last();
    using C = StandardControl;
    // NONE keeps a place that reads 0, so the controls behind it do not move up. The kinds and ids
    // follow the new places, and a d-pad axis is put together from two opposite buttons.
    ASSERT_TRUE(device->setControlOrder({C::DPAD_X, C::DPAD_Y, C::NONE, C::B, C::RIGHT_TRIGGER}));
    ASSERT_EQ(device->numControls(), 5);
    EXPECT_EQ(device->controlKind(1), GameInputControlKind::Axis);
    EXPECT_EQ(device->controlKind(3), GameInputControlKind::Button);
    EXPECT_EQ(device->controlKind(4), GameInputControlKind::Trigger);
    EXPECT_EQ(device->controlId(1), "AXIS_1");
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pad.setButton(SDL_CONTROLLER_BUTTON_B, true);
    pad.setAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    app->pumpEvents();
    EXPECT_EQ(values(*device), (std::vector<double>{-1, 0, 0, 1, 1})) << "up and down together cancel out";
    pad.setButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    app->pumpEvents();
    EXPECT_EQ(device->controlValue(1), -1) << "negative y points up";
    ASSERT_TRUE(device->setControlOrder({}));
    EXPECT_EQ(device->numControls(), 21) << "an empty order is the standard one";
    // B is still held from before, so it shows at its standard place 6 + 1.
    EXPECT_EQ(device->controlValue(7), 1);
}

TEST_F(GameInputDevicesTest, APlainJoystickKeepsItsOwnOrder) {
    PlainJoystick stick;
    app->pumpEvents();
    auto device = last();
    // The order is made of standard controls, which a joystick without a layout does not have. The
    // call is refused and the list stays as it was.
    EXPECT_FALSE(device->setControlOrder({StandardControl::A}));
    EXPECT_EQ(device->numControls(), 2 + 3 + 4);
    EXPECT_TRUE(device->controlOrder().empty());
}

TEST_F(GameInputDevicesTest, ADepartureLeavesTheListClosesTheDeviceAndMovesTheOthersUp) {
    // Held by pointer so that it can be unplugged in the middle of the test while the second one
    // stays.
    auto           first = std::make_unique<VirtualGamepad>("First");
    VirtualGamepad second("Second");
    app->pumpEvents();
    auto firstDevice = GameInputDevices::list()[before];
    first->setButton(SDL_CONTROLLER_BUTTON_A, true);
    app->pumpEvents();
    EXPECT_EQ(firstDevice->controlValue(6), 1);
    first.reset();
    app->pumpEvents();
    EXPECT_EQ(journal.seen, (std::vector<std::string>{"+First", "+Second", "-First"}));
    ASSERT_EQ(GameInputDevices::list().size(), before + 1);
    EXPECT_EQ(last()->name(), "Second");
    ASSERT_EQ(journal.removed.size(), 1u);
    EXPECT_EQ(journal.removed[0], firstDevice) << "the departure carries the object that arrived";
    EXPECT_FALSE(firstDevice->connected());
    // The button was never released before the unplugging, so the 1 read earlier must not linger.
    EXPECT_EQ(firstDevice->controlValue(6), 0) << "a device that went away reads 0";
}

TEST_F(GameInputDevicesTest, OtherEventsAreLeftToTheWindow) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    EXPECT_FALSE(GameInputDevices::handleEvent(event));
    event.type = SDL_JOYDEVICEREMOVED;
    // A removal event carries an instance id, and this one belongs to no device.
    event.jdevice.which = -12345;
    EXPECT_TRUE(GameInputDevices::handleEvent(event)) << "an unknown device's departure is taken and ignored";
    EXPECT_TRUE(journal.seen.empty());
}

}  // namespace
