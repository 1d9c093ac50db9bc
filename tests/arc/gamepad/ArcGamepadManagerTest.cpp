/*
 * Drives the gamepad manager with virtual pads that the platform layer sees as real devices. The
 * first two tests check how a device name is turned into a model, once against a fixed list and
 * once against the controller database. The others share a fixture: pads are attached, pumping the
 * application delivers their arrival or removal, and the manager's update then reads their
 * controls. What the manager announces is logged as short strings, so a test can compare names,
 * order and positions at once. Expected ids are offset by the number of devices that were
 * connected before the test began.
 */
#include "arc/input/gamepad/ArcGamepadManager.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadButton.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/gamepad/id/XInputID.h"
#include "dais/ui/GameInput.h"
#include "dais/ui/GameInputDevice.h"
#include "keel/Application.h"
#include "keel/input/GameInputDevices.h"
#include "support/VirtualGamepad.h"

using namespace arc;
using ID = ArcGamepadInputID;
using Pad = std::unique_ptr<VirtualGamepad>;

namespace {

// Several cases contain the text of more than one model, so they pin the order of the tests as
// well as the substrings. "Xbox 360 Wireless Controller" ends in the PS4 pad's name but must come
// out as XINPUT, while "8BitDo Ultimate Wireless Controller" must not become PS4 merely by ending
// the same way.
TEST(GamepadModelFromName, OrderedSubstringTestsOnTheNormalisedName) {
    struct Case {
        // A device may report no name at all, which is kept apart from an empty one; both must
        // give UNKNOWN.
        std::optional<std::string> name;
        ArcGamepadModel            model;
    };
    const Case cases[] = {
        {"Xbox 360 Wireless Receiver", ArcGamepadModel::XINPUT},
        {"Microsoft X-Box 360 pad", ArcGamepadModel::XINPUT},  // "-" removed first
        {"Wireless Controller", ArcGamepadModel::PS4},
        {"WIRELESS CONTROLLER", ArcGamepadModel::PS4},  // the whole name once lower-cased
        {"Sony Computer Entertainment Wireless Controller", ArcGamepadModel::PS4},
        {"Sony Interactive Entertainment DualSense Wireless Controller", ArcGamepadModel::PS4},
        {"Sony Interactive Entertainment DUALSHOCK®4 USB Wireless Adaptor", ArcGamepadModel::PS4},
        {"8BitDo Ultimate Wireless Controller", ArcGamepadModel::UNKNOWN},  // only contains the PS4 pad's name
        {"Wireless Controller Adapter", ArcGamepadModel::UNKNOWN},
        {"Xbox 360 Wireless Controller", ArcGamepadModel::XINPUT},
        {"Xbox Wireless Controller", ArcGamepadModel::UNKNOWN},
        {"X360 Wireless Controller", ArcGamepadModel::UNKNOWN},
        {"Sony PS4 pad", ArcGamepadModel::PS4},
        // The PlayStation 5 pads, by the kernel's names over Bluetooth and a cable and the platform's own.
        {"DualSense Wireless Controller", ArcGamepadModel::PS4},
        {"DualSense Edge Wireless Controller", ArcGamepadModel::PS4},
        {"Sony Interactive Entertainment DualSense Edge Wireless Controller", ArcGamepadModel::PS4},
        {"PS5 Controller", ArcGamepadModel::PS4},
        {"DUALSENSE WIRELESS CONTROLLER", ArcGamepadModel::PS4},
        {"Nintendo RVL-CNT-01-TR", ArcGamepadModel::WII_REMOTE},
        {"Nintendo RVL-CNT-01", ArcGamepadModel::WII_REMOTE},
        {"Mayflash WiiMote PC Adapter", ArcGamepadModel::MAYFLASH_WII_REMOTE},
        {"Xbox One Controller", ArcGamepadModel::UNKNOWN},  // xbox without 360
        {"X-Input Pad", ArcGamepadModel::XINPUT},
        {"X_INPUT", ArcGamepadModel::XINPUT},
        {"Logitech Xbox 360 clone", ArcGamepadModel::LOGITECH},  // logitech is tested first
        {"OUYA PS4 bridge", ArcGamepadModel::OUYA},
        {"Tomfighter", ArcGamepadModel::MFI},  // "mfi" inside a word
        {"LOGITECH dual action", ArcGamepadModel::LOGITECH},
        {"Nintendo RVL CNT 01", ArcGamepadModel::UNKNOWN},  // spaces stay
        {"", ArcGamepadModel::UNKNOWN},
        {std::nullopt, ArcGamepadModel::UNKNOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArcGamepadManager::getModelFromDeviceName(c.name), c.model) << c.name.value_or("(none)");
    }
}

/// A pad that the platform's controller database names, with the maker and product ids its entry was made for.
struct DatabasePad {
    std::string name;
    uint16_t    vendor = 0;
    uint16_t    product = 0;
};

/// The entries of the platform's controller database whose key carries the maker and product ids (the usual form:
/// bus, name check, vendor, 0, product, 0, version, driver, each two bytes in little-endian order).
std::vector<DatabasePad> databasePads() {
    // SDL fills its mapping list when its controller support starts, so this has to come before
    // the count below.
    keel::GameInputDevices::init();
    std::vector<DatabasePad> pads;
    for (int i = 0; i < SDL_GameControllerNumMappings(); ++i) {
        // SDL hands over ownership of this string. It is copied and freed at once, so the early
        // exits further down cannot leak it.
        char* text = SDL_GameControllerMappingForIndex(i);
        if (!text) continue;
        const std::string entry(text);
        SDL_free(text);
        const size_t comma = entry.find(',');
        // Sixteen bytes written as hex digits put the first comma at offset 32. An entry of
        // another shape is skipped before it is cut at fixed places.
        if (comma != 32) continue;
        // Reads one two-byte field as four hex digits: word(2) takes characters 8 to 11 and
        // word(4) takes 16 to 19.
        auto word = [&](int at) { return static_cast<uint16_t>(std::stoi(entry.substr(at * 4, 4), nullptr, 16)); };
        // The digits are in little-endian order, so "4c05" parses as 0x4c05 and becomes 0x054c
        // here.
        auto swapped = [](uint16_t w) { return static_cast<uint16_t>((w >> 8) | (w << 8)); };
        // Both fields are zero in the usual form. With anything else there, the neighbouring
        // fields cannot be taken for the two ids.
        if (word(3) != 0 || word(5) != 0) continue;
        // The name lies between the first and second commas, hence the length of second minus
        // first minus one.
        pads.push_back(
            {entry.substr(comma + 1, entry.find(',', comma + 1) - comma - 1), swapped(word(2)), swapped(word(4))});
    }
    return pads;
}

// Ties the name rules to real device names: the ids say what a pad is, and the model found from
// its name alone has to agree. Sony products outside the list are not judged.
TEST(GamepadModelFromName, EveryPlayStation4And5PadOfThePlatformsDatabaseIsAPS4PadAndNoXboxPadIs) {
    constexpr uint16_t sony = 0x054c;
    constexpr uint16_t microsoft = 0x045e;
    // The two PS4 pads, the PS4 pad's wireless adaptor, the PS5 pad and its Edge.
    const std::vector<uint16_t> playStation = {0x05c4, 0x09cc, 0x0ba0, 0x0ce6, 0x0df2};
    std::vector<uint16_t>       seen;
    for (const DatabasePad& pad : databasePads()) {
        const ArcGamepadModel model = ArcGamepadManager::getModelFromDeviceName(pad.name);
        if (pad.vendor == sony && std::count(playStation.begin(), playStation.end(), pad.product)) {
            EXPECT_EQ(toString(model), "PS4") << pad.name;
            seen.push_back(pad.product);
        }
        if (pad.vendor == microsoft) {
            EXPECT_NE(toString(model), "PS4") << pad.name;
        }
    }
    // The database may list a product several times and in any order. Sorting and dropping repeats
    // makes the result comparable with playStation, whose ids must therefore stay in ascending
    // order.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    // Without this check the loop above would also pass on an empty database.
    EXPECT_EQ(seen, playStation) << "the database has an entry for each";
}

/// Virtual pads and a manager; `before` devices were connected before the test (none on a test machine).
class GamepadManagerTest : public testing::Test {
protected:
    // Pumping first lets the platform take in devices that are already connected, so that before
    // counts them and the test's own pads start at that index.
    void SetUp() override {
        app->pumpEvents();
        before = dais::GameInput::get_numDevices();
    }
    // The manager goes first, so it does not react to the pads being detached. The last pump uses
    // up their removal events before the next test. Some tests have already called destroy, so it
    // must bear a second call.
    void TearDown() override {
        if (manager) manager->destroy();
        pads.clear();
        app->pumpEvents();
    }

    // The returned reference survives later calls, because the vector moves the owning pointers
    // and not the pads. It ends when that entry of pads is reset.
    VirtualGamepad& attach(const std::string& name) {
        pads.push_back(std::make_unique<VirtualGamepad>(name));
        return *pads.back();
    }
    // The listeners are added once the manager exists, so devices it picks up during construction
    // leave nothing in heard.
    void makeManager() {
        manager = lang::make<ArcGamepadManager>();
        manager->deviceConnected->add([this](std::shared_ptr<ArcGamepad> g) { note("+", g); });
        manager->deviceDisconnected->add([this](std::shared_ptr<ArcGamepad> g) {
            note("-", g);
            // Out of both lists before the listeners hear of it, and not destroyed yet.
            EXPECT_TRUE(g->connected);
            // The index is not checked, so this relies on a removal emptying the slot without
            // shortening the list.
            EXPECT_NE(manager->gamepadsByID()[g->id], g);
        });
    }
    // Writes "+Name@position" with the position counted from the test's first pad: with two
    // devices there before, id 3 is logged as "@1".
    void note(const char* sign, const std::shared_ptr<ArcGamepad>& g) {
        heard.push_back(sign + g->get_name().value_or("?") + "@" + std::to_string(g->id - before));
    }
    // One frame in the order the manager needs: the pump brings in the new device state, then the
    // update reads it. Without the pump, update would see the old state.
    void step() {
        app->pumpEvents();
        manager->update();
    }
    /// The gamepad following the pad with this name.
    std::shared_ptr<ArcGamepad> of(const std::string& name) const {
        // Empty slots are passed over and the lowest id wins, so a test has to give its pads
        // different names.
        for (const auto& g : manager->gamepadsByID()) {
            if (g && g->get_name() == name) return g;
        }
        return nullptr;
    }
    // Shows a list as names with "-" for an empty slot, leaving out the devices from before the
    // test. A listed gamepad must have a name, as it is read without a check.
    std::vector<std::string> slots(const std::vector<std::shared_ptr<ArcGamepad>>& list) const {
        std::vector<std::string> names;
        for (size_t i = before; i < list.size(); ++i) names.push_back(list[i] ? *list[i]->get_name() : "-");
        return names;
    }

    // Declared first and so destroyed last, after the manager and the pads that depend on it.
    std::shared_ptr<keel::Application> app = lang::make<keel::Application>();
    std::shared_ptr<ArcGamepadManager> manager;
    std::vector<Pad>                   pads;
    std::vector<std::string>           heard;
    int                                before = 0;
};

// The pads are attached after the manager is built and update is not called, so the gamepads must
// come from the arrival events that the pump delivers.
TEST_F(GamepadManagerTest, ADeviceArrivingGetsAGamepadAtItsListPosition) {
    makeManager();
    attach("Xbox 360 Wireless Receiver");
    attach("Wireless Controller");
    app->pumpEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"+Xbox 360 Wireless Receiver@0", "+Wireless Controller@1"}));
    auto xbox = of("Xbox 360 Wireless Receiver"), ps4 = of("Wireless Controller");
    ASSERT_TRUE(xbox && ps4);
    EXPECT_EQ(xbox->id, before);
    EXPECT_EQ(ps4->id, before + 1);
    EXPECT_EQ(xbox->get_model(), ArcGamepadModel::XINPUT);
    EXPECT_EQ(ps4->get_model(), ArcGamepadModel::PS4);
    EXPECT_EQ(ps4->detectedModel, ArcGamepadModel::PS4);
    EXPECT_TRUE(xbox->device()->enabled) << "the manager enables what it adds";
    EXPECT_EQ(xbox->manager, manager.get());
    EXPECT_EQ(manager->lastActive, ps4);
    EXPECT_EQ(manager->get_numActiveGamepads(), before + 2);
}

TEST_F(GamepadManagerTest, DevicesPresentAtStartAreAddedOnceEach) {
    attach("Pad A");
    attach("Pad B");
    app->pumpEvents();
    makeManager();
    // The replay and the scan both added each device; the second add reused the first's gamepad.
    EXPECT_EQ(slots(manager->gamepadsByID()), (std::vector<std::string>{"Pad A", "Pad B"}));
    EXPECT_EQ(slots(manager->gamepadsByArrival()), slots(manager->gamepadsByID()));
    // With other devices connected, one of them came first, so this can be checked only when there
    // were none.
    if (before == 0) {
        EXPECT_EQ(manager->firstActive, of("Pad A"));
    }
    EXPECT_EQ(manager->lastActive, of("Pad B"));
}

TEST_F(GamepadManagerTest, ARemovedPadIsAnnouncedThenDestroyedAndItsSlotsStayEmpty) {
    makeManager();
    attach("Pad A");
    attach("Pad B");
    app->pumpEvents();
    // The test's own reference keeps the object alive after the manager lets it go, so its state
    // can still be read.
    auto a = of("Pad A");
    pads[0]->setButton(SDL_CONTROLLER_BUTTON_A, true);
    step();
    ASSERT_FALSE(a->buttons.empty());
    // Detaches the pad but keeps its place in the vector, so Pad B stays at pads[1].
    pads[0].reset();
    app->pumpEvents();
    EXPECT_EQ(heard.back(), "-Pad A@0");
    EXPECT_FALSE(a->connected);
    EXPECT_TRUE(a->buttons.empty()) << "its controls are dropped";
    EXPECT_EQ(a->manager, nullptr);
    EXPECT_EQ(slots(manager->gamepadsByID()), (std::vector<std::string>{"-", "Pad B"}));
    EXPECT_EQ(slots(manager->gamepadsByArrival()), (std::vector<std::string>{"-", "Pad B"}));
    EXPECT_EQ(manager->get_numActiveGamepads(), before + 1);
    if (before == 0) {
        EXPECT_EQ(manager->firstActive, nullptr) << "not replaced by the remaining pad";
    }
    EXPECT_EQ(manager->lastActive, of("Pad B"));
    step();
    EXPECT_TRUE(a->buttons.empty()) << "no longer updated";
}

// Covers positions that shift in the platform list. With A at 0 and B at 1, removing A moves B to
// 0, and C then arrives at 1, which is still the id of B's gamepad. Going by position alone would
// hand that gamepad to C; instead C must get the free id 0.
TEST_F(GamepadManagerTest, ANewcomerNeverTakesTheGamepadOfAPadStillConnected) {
    makeManager();
    attach("Pad A");
    attach("Pad B");
    app->pumpEvents();
    auto b = of("Pad B");
    pads[0].reset();  // B moves up to A's position in the platform list
    app->pumpEvents();
    attach("Pad C");  // arrives at B's old position
    app->pumpEvents();
    EXPECT_EQ(of("Pad B"), b) << "B keeps its gamepad";
    EXPECT_EQ(b->get_name(), "Pad B");
    auto c = of("Pad C");
    ASSERT_TRUE(c);
    EXPECT_NE(c, b);
    EXPECT_EQ(c->id, before) << "the lowest free id";
    EXPECT_EQ(slots(manager->gamepadsByArrival()), (std::vector<std::string>{"Pad C", "Pad B"})) << "lowest empty slot";
    EXPECT_EQ(manager->getByID(before), c);
    // The press is made on B's pad, so it shows which gamepad follows which device, beyond what
    // the names and lists say.
    pads[1]->setButton(SDL_CONTROLLER_BUTTON_Y, true);
    step();
    EXPECT_TRUE(b->checkStatus(ID::Y, 2)) << "B is still read";
    EXPECT_FALSE(c->checkStatus(ID::Y, 2));
}

// The opposite case to the one above: the gamepad at the newcomer's position has no connected
// device to lose, so it is taken over and the arrival is announced as usual.
TEST_F(GamepadManagerTest, AGamepadFollowingNoListedDeviceIsReusedAtItsPosition) {
    makeManager();
    auto waiting = manager->createByID(before, ArcGamepadModel::PS4);  // follows no device
    attach("Xbox 360 Wireless Receiver");
    app->pumpEvents();
    EXPECT_EQ(heard, std::vector<std::string>{"+Xbox 360 Wireless Receiver@0"});
    EXPECT_EQ(of("Xbox 360 Wireless Receiver"), waiting) << "reused, its device replaced";
    EXPECT_EQ(waiting->get_model(), ArcGamepadModel::PS4) << "a reused gamepad keeps its model";
}

// getByID looks up a place in the arrival list, which can differ from the gamepad's id. After P2
// and P0 leave, the list is "-", "P1", "-", so P3 goes into place 0 and place 2 stays empty.
// Numbers outside the list give null.
TEST_F(GamepadManagerTest, GetByIdReadsTheArrivalOrder) {
    makeManager();
    attach("P0");
    attach("P1");
    attach("P2");
    app->pumpEvents();
    auto p1 = of("P1");
    pads[2].reset();
    pads[0].reset();
    app->pumpEvents();
    EXPECT_EQ(slots(manager->gamepadsByID()), (std::vector<std::string>{"-", "P1", "-"}));
    attach("P3");  // platform position 1, which P1's gamepad holds while P1 is connected
    app->pumpEvents();
    auto p3 = of("P3");
    ASSERT_TRUE(p3);
    EXPECT_EQ(manager->getByID(before), p3) << "took the first empty arrival slot";
    EXPECT_EQ(manager->getByID(before + 1), p1);
    EXPECT_EQ(manager->getByID(before + 2), nullptr);
    EXPECT_EQ(manager->getByID(-1), nullptr);
    EXPECT_EQ(manager->getByID(99), nullptr);
}

TEST_F(GamepadManagerTest, TheFirstActiveGamepadIsTheLowestIdWithInput) {
    makeManager();
    attach("Pad A");
    attach("Pad B");
    step();
    EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);
    EXPECT_EQ(manager->getFirstActiveGamepadID(), -1);
    EXPECT_FALSE(manager->anyInput());
    pads[1]->setAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.9);
    step();
    EXPECT_EQ(manager->getFirstActiveGamepad(), of("Pad B"));
    EXPECT_EQ(manager->getFirstActiveGamepadID(), before + 1);
    // Pad B has been active for longer, but Pad A has the lower id and so becomes the first one.
    pads[0]->setButton(SDL_CONTROLLER_BUTTON_BACK, true);
    step();
    EXPECT_EQ(manager->getFirstActiveGamepad(), of("Pad A"));
    // The list passed in is kept and the active ids follow it in ascending order.
    EXPECT_EQ(manager->getActiveGamepadIDs({-7}), (std::vector<int>{-7, before, before + 1})) << "appended";
    EXPECT_EQ(manager->getActiveGamepads().size(), 2u);
    EXPECT_TRUE(manager->anyButton(2) || manager->anyButton(1));
    // SDL carries an axis as a 16-bit integer, so -0.9 comes back only to within about 1/32768, or
    // 0.00003. The tolerance leaves room for that.
    EXPECT_NEAR(manager->anyMovedYAxis(XInputID::LEFT_ANALOG_STICK().get()), -0.9, 1e-4);
    EXPECT_EQ(manager->anyMovedXAxis(XInputID::LEFT_ANALOG_STICK().get()), 0);
    EXPECT_EQ(manager->anyMovedXAxis(nullptr), 0);
}

// X is held on the second pad alone, so a true answer shows that the search goes past the first
// gamepad.
TEST_F(GamepadManagerTest, AnyHasStateAcrossGamepads) {
    makeManager();
    attach("Pad A");
    attach("Pad B");
    pads[1]->setButton(SDL_CONTROLLER_BUTTON_X, true);
    step();
    struct Case {
        int  input, state;
        bool expected;
    };
    // In the step of the press X has state 2 and not yet 1. NONE is met in both states asked for,
    // while an unknown state such as 5 is simply not met.
    const Case first[] = {{ID::X, 2, true},    {ID::X, 1, false},   {ID::ANY, 2, true}, {ID::ANY, 1, false},
                          {ID::NONE, 1, true}, {ID::NONE, 2, true}, {ID::X, 5, false},  {ID::GUIDE, 0, false}};
    for (const Case& c : first)
        EXPECT_EQ(manager->anyHasState(c.input, c.state), c.expected) << c.input << "/" << c.state;
    // X is still held in this second step, so it counts as pressed but no longer as just pressed.
    step();
    EXPECT_TRUE(manager->anyPressed(ID::X));
    EXPECT_FALSE(manager->anyJustPressed(ID::X));
}

// Gaining focus changes nothing, but losing it resets the controls at once, without an update. The
// pad itself still holds the button, so the next step sees a new press with state 2.
TEST_F(GamepadManagerTest, LosingFocusReleasesEverything) {
    makeManager();
    attach("Pad A").setButton(SDL_CONTROLLER_BUTTON_A, true);
    step();
    auto a = of("Pad A");
    manager->onFocus();
    EXPECT_TRUE(a->checkStatusRaw(XInputID::A, 2));
    manager->onFocusLost();
    EXPECT_TRUE(a->checkStatusRaw(XInputID::A, 0));
    step();
    EXPECT_TRUE(a->checkStatusRaw(XInputID::A, 2)) << "held, so pressed again in the next step";
}

TEST_F(GamepadManagerTest, DevicesTheManagerCannotPlaceAreLeftAlone) {
    makeManager();
    auto& pad = attach("Gone");
    app->pumpEvents();
    auto device = of("Gone")->device();
    pad.detach();
    app->pumpEvents();
    heard.clear();
    // Switched off by hand so that the check below proves addGamepad enables a device even when it
    // then finds no place for it.
    device->enabled = false;
    manager->addGamepad(device);
    EXPECT_TRUE(device->enabled);
    EXPECT_TRUE(heard.empty()) << "not listed: no gamepad";
    EXPECT_EQ(manager->findGamepadIndex(device), -1);
    EXPECT_EQ(manager->findGamepadIndex(nullptr), -1);
    // Null devices and ids outside the list must be ignored without an announcement.
    manager->addGamepad(nullptr);
    manager->removeGamepad(nullptr);
    manager->removeByID(-1);
    manager->removeByID(1000);
    EXPECT_EQ(manager->createByID(-1, ArcGamepadModel::XINPUT), nullptr);
    EXPECT_TRUE(heard.empty());
}

// Asking for an id beyond the end grows the list to id + 1 entries, here before + 4, with empty
// slots in between. A second request for the same id returns the same object, and the model it
// names is ignored.
TEST_F(GamepadManagerTest, CreateByIdKeepsAnExistingGamepadsModel) {
    makeManager();
    auto made = manager->createByID(before + 3, ArcGamepadModel::PS4);
    EXPECT_EQ(manager->gamepadsByID().size(), static_cast<size_t>(before + 4));
    EXPECT_EQ(manager->createByID(before + 3, ArcGamepadModel::OUYA), made);
    EXPECT_EQ(made->get_model(), ArcGamepadModel::PS4);
    manager->removeByID(before + 3);
    EXPECT_FALSE(made->connected);
}

TEST_F(GamepadManagerTest, AfterDestroyNoDeviceReachesTheManager) {
    makeManager();
    auto& pad = attach("Pad A");
    app->pumpEvents();
    auto a = of("Pad A");
    manager->destroy();
    EXPECT_FALSE(a->connected);
    EXPECT_TRUE(manager->gamepadsByID().empty());
    EXPECT_EQ(manager->firstActive, nullptr);
    // Drops the "+Pad A@0" logged on arrival, so anything heard from here on would come from the
    // destroyed manager.
    heard.clear();
    pad.detach();
    attach("Pad B");
    app->pumpEvents();
    EXPECT_TRUE(heard.empty());
}

// The removal's listener may end the manager: a destroy ends the removal there, a drop (the last owner, outside any
// step) lets it finish. Either way the removed gamepad, out of the lists already, is destroyed.
TEST_F(GamepadManagerTest, ARemovalWhoseListenerEndsTheManager) {
    // The pad stays attached through both rounds, and each new manager finds it while being built.
    attach("Pad A");
    app->pumpEvents();
    for (bool destroys : {true, false}) {
        SCOPED_TRACE(destroys ? "destroys" : "drops");
        makeManager();
        auto a = of("Pad A");
        ASSERT_NE(a, nullptr);
        // Tells whether the manager still exists without keeping it alive.
        std::weak_ptr<ArcGamepadManager> watched = manager;
        // The fixture's own listener reads manager, so it depends on running before this one,
        // which may clear it.
        manager->deviceDisconnected->add([this, destroys](std::shared_ptr<ArcGamepad>) {
            if (destroys) {
                manager->destroy();
            } else {
                manager = nullptr;
            }
        });
        // A plain pointer adds no owner. A shared copy would keep the manager alive and the drop
        // would not end it.
        ArcGamepadManager* removing = manager.get();
        removing->removeByID(a->id);
        EXPECT_FALSE(a->connected) << "the removed gamepad is destroyed";
        // After destroy the fixture still owns the object; after the drop nothing may be left
        // holding it.
        EXPECT_EQ(watched.expired(), !destroys);
        manager = nullptr;
    }
}

TEST_F(GamepadManagerTest, AManagerLetGoWithoutDestroyStopsListening) {
    makeManager();
    manager = nullptr;
    attach("Pad A");
    app->pumpEvents();  // would reach a freed manager
    // There is no value to compare: the test passes if the pump returns without touching the freed
    // manager.
    SUCCEED();
}

}  // namespace
