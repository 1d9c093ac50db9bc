/*
 * Checks how ArcActionManager keeps its list of action sets and decides which of them are active.
 * Sets join the list through addSet or addAction, activateSet writes their list positions into the
 * register, and the active flags follow from what the register holds. A position of -1 stands for
 * no choice, so some tests read register_ directly beside the set names. Further tests cover state
 * switches, JSON export and import, changes made by callbacks during an update, and the removal of
 * listeners at the end of a manager's life.
 */
#include "arc/input/actions/ArcActionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "arc/SignalFrontEnd.h"
#include "arc/input/actions/ActionSetRegister.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/actions/ArcSteamController.h"
#include "arc/input/gamepad/ArcGamepadManager.h"
#include "arc/input/keyboard/ArcKey.h"
#include "lang/Error.h"
#include "support/ChildProcess.h"

namespace {

using arc::ArcActionDigital;
using arc::ArcActionManager;
using arc::ArcActionSet;
using arc::ArcInputDevice;
using arc::ArcInputDeviceID;
using lang::make;
using Json = nlohmann::ordered_json;

/// A manager made after start-up, with sets added by name.
struct ManagerFixture : ActionFixture {
    std::shared_ptr<ArcActionManager> manager;

    void SetUp() override {
        ActionFixture::SetUp();
        // The constructor attaches listeners to ArcG::gamepads and ArcG::signals, so the base
        // fixture is set up first.
        manager = make<ArcActionManager>();
    }
    void TearDown() override {
        // Takes the manager's listeners off before the base fixture is torn down. A test body must
        // therefore leave a non-null manager behind.
        manager->destroy();
        ActionFixture::TearDown();
    }
    // Returns what addSet gave for each name, in the order of the names. On an empty manager that
    // is 0, 1, 2 and so on, so tests that ignore the result can use those numbers directly.
    std::vector<int> addSets(const std::vector<std::string>& names) {
        std::vector<int> indices;
        for (const auto& name : names) indices.push_back(manager->addSet(make<ArcActionSet>(name)));
        return indices;
    }
    /// The names of the active sets, in list order.
    std::string active() const {
        // Reads the flags on the sets, not the register, so a test can compare the two. No active
        // set gives an empty string.
        std::string names;
        for (const auto& set : manager->sets) {
            if (set->active) names += (names.empty() ? "" : " ") + set->name;
        }
        return names;
    }
    /// A state switch as the game applies it.
    static void switchState() { arc::ArcG::signals->preStateSwitch->dispatch(); }
};

TEST_F(ManagerFixture, TheFirstActionWithoutASetGoesToADefaultSetSelectedForEveryDevice) {
    auto jump = make<ArcActionDigital>("jump");
    // No set index is given and the list is empty, so the manager makes the set itself, and unlike
    // one passed to addSet it is selected at once.
    EXPECT_TRUE(manager->addAction(jump));
    ASSERT_EQ(manager->get_numSets(), 1);
    EXPECT_EQ(manager->defaultSet, manager->getSet(0));
    EXPECT_EQ(manager->getSetName(0), "default");
    EXPECT_EQ(manager->register_->mouseSet, 0);
    EXPECT_EQ(manager->register_->keyboardSet, 0);
    EXPECT_EQ(manager->register_->gamepadAllSet, 0);
    EXPECT_EQ(active(), "default");
    // Index 3 names no set. The action is refused instead of falling back to the default set,
    // which still holds one action afterwards.
    EXPECT_FALSE(manager->addAction(make<ArcActionDigital>("x"), 3));
    EXPECT_EQ(manager->getSet(0)->digitalActions->size(), 1u);
}

TEST_F(ManagerFixture, SetsAreAddedOnceAndFoundByIndexAndName) {
    auto menu = make<ArcActionSet>("menu");
    EXPECT_EQ(manager->addSet(menu), 0);
    // The same object a second time gives -1 in place of an index and leaves the list as it was.
    EXPECT_EQ(manager->addSet(menu), -1);
    EXPECT_FALSE(menu->active) << "added sets stay inactive until selected";
    EXPECT_EQ(manager->getSetIndex("menu"), 0);
    EXPECT_EQ(manager->getSetIndex("gameplay"), -1);
    // Lookups outside the list answer with null or an empty name and do not throw, so callers have
    // to test the result.
    EXPECT_EQ(manager->getSet(1), nullptr);
    EXPECT_EQ(manager->getSet(-1), nullptr);
    EXPECT_EQ(manager->getSetName(5), "");
}

TEST_F(ManagerFixture, AddActionsReportsWhetherEveryOneWasAccepted) {
    addSets({"a", "b"});
    auto left = make<ArcActionDigital>("left");
    auto right = make<ArcActionDigital>("right");
    EXPECT_TRUE(manager->addActions({left, right}, 1));
    EXPECT_EQ(manager->getSet(1)->digitalActions->size(), 2u);
    // One refused action is enough for false: "up" is new, but left is already in set 1. An empty
    // list has nothing to refuse and gives true.
    EXPECT_FALSE(manager->addActions({make<ArcActionDigital>("up"), left}, 1));
    EXPECT_TRUE(manager->addActions({}, 1));
    EXPECT_TRUE(manager->removeAction(left, 1));
    // Removal through the manager also destroys the action, which shows as an empty inputs
    // optional.
    EXPECT_FALSE(left->inputs.has_value());
    EXPECT_FALSE(manager->removeAction(right, 7));
}

TEST_F(ManagerFixture, TheSetActivatedLastForEveryDeviceIsTheOnlyActiveOne) {
    auto indices = addSets({"gameplay", "menu"});
    manager->activateSet(indices[0], ArcInputDevice::ALL, ArcInputDeviceID::ALL);
    EXPECT_EQ(active(), "gameplay");
    manager->activateSet(indices[1], ArcInputDevice::ALL, ArcInputDeviceID::ALL);
    EXPECT_EQ(active(), "menu");
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::KEYBOARD), manager->getSet(1));
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::GAMEPAD, 3), manager->getSet(1));
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::ALL), manager->getSet(1));
    // The lookup for ALL finds a set when the id is left out, but a single id such as 0 together
    // with ALL matches nothing.
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::ALL, 0), nullptr);
}

TEST_F(ManagerFixture, SetsAreSelectedPerDeviceKindAndId) {
    addSets({"s0", "s1", "s2"});
    manager->activateSet(0, ArcInputDevice::MOUSE, ArcInputDeviceID::ALL);
    EXPECT_EQ(active(), "s0");
    manager->activateSet(1, ArcInputDevice::GAMEPAD, 2);
    // The per-pad list grows only as far as the id needs: pad 2 makes it three entries long, and
    // the pads before it are filled with -1.
    EXPECT_EQ(*manager->register_->gamepadSets, (std::vector<int>{-1, -1, 1}));
    EXPECT_EQ(active(), "s0 s1");
    manager->activateSet(2, ArcInputDevice::KEYBOARD, ArcInputDeviceID::ALL);
    EXPECT_EQ(active(), "s0 s1 s2");
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::GAMEPAD, 2), manager->getSet(1));
    // Pad 5 lies beyond the three entries and counts as having no choice, just as the id NONE
    // does.
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::GAMEPAD, 5), nullptr);
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::GAMEPAD, ArcInputDeviceID::NONE), nullptr);
    // No pad shows input: "first active" names no gamepad, so nothing is written.
    manager->activateSet(0, ArcInputDevice::GAMEPAD, ArcInputDeviceID::FIRST_ACTIVE);
    EXPECT_EQ(*manager->register_->gamepadSets, (std::vector<int>{-1, -1, 1}));
    // OTHER selects nothing, so the active sets stay the same.
    manager->activateSet(0, ArcInputDevice::OTHER, 0);
    EXPECT_EQ(active(), "s0 s1 s2");
}

TEST_F(ManagerFixture, AllGamepadsWinOverOnePadAndWipeThePerPadChoices) {
    addSets({"s0", "s1", "s2"});
    manager->activateSet(2, ArcInputDevice::GAMEPAD, 1);
    manager->activateSet(0, ArcInputDevice::GAMEPAD, ArcInputDeviceID::ALL);
    // The wipe resets the entry for pad 1 from 2 to -1 but keeps the list at its length of two.
    EXPECT_EQ(*manager->register_->gamepadSets, (std::vector<int>{-1, -1}));
    manager->activateSet(2, ArcInputDevice::GAMEPAD, 1);
    EXPECT_EQ(active(), "s0") << "the all-gamepads choice hides the pad's own";
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::GAMEPAD, 1), manager->getSet(0));
    // Selecting with the id NONE leaves -1 in each per-pad entry, whatever set index is passed.
    manager->activateSet(2, ArcInputDevice::GAMEPAD, ArcInputDeviceID::NONE);
    EXPECT_EQ(*manager->register_->gamepadSets, (std::vector<int>{-1, -1}));
}

TEST_F(ManagerFixture, DeactivationClearsMouseAndKeyboardWhateverTheyHeld) {
    addSets({"s0", "s1"});
    manager->activateSet(1, ArcInputDevice::ALL, ArcInputDeviceID::ALL);
    // Set 1 is the selected one and set 0 never was, yet deactivating 0 still puts the mouse and
    // the all-gamepads choice back to -1. The index passed does not limit what is cleared for
    // them.
    manager->deactivateSet(0);
    EXPECT_EQ(active(), "");
    EXPECT_EQ(manager->register_->mouseSet, -1);
    EXPECT_EQ(manager->register_->gamepadAllSet, -1);
}

TEST_F(ManagerFixture, RemovingASetShiftsTheIndicesTheRegisterHolds) {
    auto sets = std::vector<std::shared_ptr<ArcActionSet>>{make<ArcActionSet>("a"), make<ArcActionSet>("b"),
                                                           make<ArcActionSet>("c")};
    for (const auto& set : sets) manager->addSet(set);
    // Before the removal the list is a, b, c, with the mouse on 2 and the keyboard on 1. Removing
    // a moves b to 0 and c to 1 while the stored numbers stay, so a lookup after a removal can
    // name another set or none.
    manager->activateSet(2, ArcInputDevice::MOUSE, 0);
    manager->activateSet(1, ArcInputDevice::KEYBOARD, 0);
    EXPECT_EQ(active(), "b c");
    EXPECT_TRUE(manager->removeSet(sets[0]));
    EXPECT_FALSE(manager->removeSet(sets[0]));
    EXPECT_EQ(active(), "c") << "keyboard's index 1 now names c; mouse's 2 names nothing";
    EXPECT_EQ(manager->getSetActivatedForDevice(ArcInputDevice::MOUSE), nullptr);
}

TEST_F(ManagerFixture, AStateSwitchDropsSetsByTheResetPolicy) {
    struct Case {
        arc::ResetPolicy policy;
        std::string      left;
    };
    // Each policy starts from the same two sets: "default", made by addAction to hold jump, and
    // "menu", added by hand. What is left shows which of them the policy drops.
    for (const auto& c : {Case{arc::ResetPolicy::DEFAULT_SET_ONLY, "menu"}, Case{arc::ResetPolicy::ALL_SETS, ""},
                          Case{arc::ResetPolicy::NONE, "default menu"}}) {
        auto local = make<ArcActionManager>();
        local->resetOnStateSwitch = c.policy;
        auto jump = make<ArcActionDigital>("jump");
        local->addAction(jump);
        local->addSet(make<ArcActionSet>("menu"));
        // The signal is shared, so the fixture's own manager hears it too, but it holds no sets
        // and does not affect the result.
        switchState();
        std::string names;
        for (const auto& set : local->sets) names += (names.empty() ? "" : " ") + set->name;
        EXPECT_EQ(names, c.left) << static_cast<int>(c.policy);
        EXPECT_EQ(jump->inputs.has_value(), c.policy == arc::ResetPolicy::NONE) << "a dropped set is destroyed";
        // Dropping the default set also has to clear defaultSet, or the manager would go on
        // pointing at a destroyed set.
        EXPECT_EQ(local->defaultSet != nullptr, c.policy == arc::ResetPolicy::NONE);
        // Destroyed inside the loop so that it no longer listens when the next case dispatches the
        // signal.
        local->destroy();
    }
}

TEST_F(ManagerFixture, ExportsItsSetsAsExactJsonText) {
    EXPECT_EQ(manager->exportToJson(), "{\n\t\"actionSets\": []\n}");
    auto menu = make<ArcActionSet>("menu");
    menu->add(make<ArcActionDigital>("confirm"));
    menu->add(make<ArcActionDigital>("cancel"));
    manager->addSet(menu);
    // The text is compared whole, so indentation by tabs, the order of keys and the order of
    // actions are all fixed. Actions appear by name alone here, whereas ArcActionSet::toJson
    // writes an object for each.
    EXPECT_EQ(manager->exportToJson(),
              "{\n\t\"actionSets\": [\n\t\t{\n\t\t\t\"name\": \"menu\",\n\t\t\t\"analogActions\": [],\n\t\t\t"
              "\"digitalActions\": [\n\t\t\t\t\"confirm\",\n\t\t\t\t\"cancel\"\n\t\t\t]\n\t\t}\n\t]\n}");
}

TEST_F(ManagerFixture, ImportsItsExportAsInactiveSetsWithTheSameNames) {
    // The quotes in the name have to be escaped on export and restored on import.
    auto menu = make<ArcActionSet>("menu \"main\"");
    menu->add(make<ArcActionDigital>("confirm"));
    menu->add(make<arc::ArcActionAnalog>("point"));
    manager->addSet(menu);
    manager->addSet(make<ArcActionSet>("gameplay"));
    std::string text = manager->exportToJson();

    auto copy = make<ArcActionManager>();
    // The result is the number of sets added. Comparing the second export with the first then
    // covers names, kinds and order in one step.
    EXPECT_EQ(copy->initFromJson(Json::parse(text)), 2);
    EXPECT_EQ(copy->exportToJson(), text);
    EXPECT_EQ(copy->getSetName(0), "menu \"main\"");
    EXPECT_FALSE(copy->getSet(0)->active);
    EXPECT_FALSE(copy->getSet(1)->active);
    // A null value or an object without "actionSets" adds nothing and is no error. Import also
    // appends and does not replace: the two sets from before plus "x" make the three counted
    // below.
    EXPECT_EQ(copy->initFromJson(Json()), 0);
    EXPECT_EQ(copy->initFromJson(Json::parse(R"({"other": []})")), 0);
    EXPECT_EQ(copy->initFromJson(Json::parse(R"({"actionSets": [{"digitalActions": []}, {"name": "x"}]})")), 1)
        << "an entry without a name adds nothing";
    EXPECT_EQ(copy->get_numSets(), 3);
    copy->destroy();
}

TEST_F(ManagerFixture, AnActionRemovedFromItsSetByItsOwnCallbackDoesNotBreakTheUpdate) {
    // Registered here so that step() updates the manager and its active sets, as a running game
    // would.
    arc::ArcG::inputs->add(manager);
    auto menu = make<ArcActionSet>("menu");
    int  index = manager->addSet(menu);
    auto later = make<ArcActionDigital>("later")->addKey(arc::ArcKey::ENTER, 1);
    // Runs in the middle of the manager's update and takes away first the action being evaluated,
    // then the set being walked. The update has to survive both lists shrinking beneath it.
    auto once = make<ArcActionDigital>("once", lang::detached([&](const std::shared_ptr<ArcActionDigital>& self) {
                                           manager->removeAction(self, index);
                                           manager->removeSet(menu);
                                       }));
    once->addKey(arc::ArcKey::ENTER, 2);
    // The order matters: once comes first, so its callback has already destroyed later when the
    // turn of later would come.
    manager->addActions({once, later}, index);
    manager->activateSet(index, ArcInputDevice::ALL, ArcInputDeviceID::ALL);
    key(arc::ArcKey::ENTER, true);
    step();
    EXPECT_EQ(manager->get_numSets(), 0);
    EXPECT_FALSE(later->triggered) << "destroyed with its set before its turn";
    // A second frame shows that the update still works with the list now empty.
    step();
}

TEST_F(ManagerFixture, ASteamSetChangeToASetThatDoesNotExistIsRefused) {
    addSets({"only"});
    try {
        manager->register_->changeSteamControllerActionSet(0, 3, &manager->sets);
        FAIL() << "no error";
    } catch (const lang::Error& error) {
        // The message is compared in full, so a new wording of the error has to be changed here
        // too.
        EXPECT_STREQ(error.what(), "Action set index 3 is out of range: there are 1 action sets");
    }
    // Of the negative indices, -1 is accepted as no set, while -2 is refused like an index past
    // the end.
    EXPECT_THROW(manager->register_->changeSteamControllerActionSet(0, -2, &manager->sets), lang::Error);
    EXPECT_NO_THROW(manager->register_->changeSteamControllerActionSet(0, -1, &manager->sets));
    EXPECT_NO_THROW(manager->register_->changeSteamControllerActionSet(0, 0, &manager->sets));
}

TEST_F(ManagerFixture, ADestroyedManagerLeavesNoListenerBehind) {
    const auto& gamepads = arc::ArcG::gamepads;
    // The fixture's manager is already listening, so the counts are compared with these starting
    // values and not with zero.
    size_t      connected = gamepads->deviceConnected->numListeners();
    size_t      disconnected = gamepads->deviceDisconnected->numListeners();
    size_t      switches = arc::ArcG::signals->preStateSwitch->numListeners();
    auto        local = make<ArcActionManager>();
    EXPECT_EQ(gamepads->deviceConnected->numListeners(), connected + 1);
    // The hook holds a single binding. The newest manager takes it over from the fixture's, and
    // destroying that manager leaves it empty.
    EXPECT_TRUE(arc::ArcSteamController::onControllerConnect ==
                arc::ArcSteamController::Hook::bind(local.get(), &ArcActionManager::updateSteamControllers));
    local->destroy();
    EXPECT_EQ(gamepads->deviceConnected->numListeners(), connected);
    EXPECT_EQ(gamepads->deviceDisconnected->numListeners(), disconnected);
    EXPECT_EQ(arc::ArcG::signals->preStateSwitch->numListeners(), switches);
    EXPECT_FALSE(arc::ArcSteamController::onControllerConnect);
    EXPECT_FALSE(arc::ArcSteamController::onOriginUpdate);
    switchState();

    // Let go without destroy: the destructor takes the listeners off as well.
    make<ArcActionManager>();
    EXPECT_EQ(arc::ArcG::signals->preStateSwitch->numListeners(), switches);
    switchState();
}

TEST_F(ManagerFixture, AManagerStillRegisteredWhenTheProcessEndsLetsGoCleanly) {
    int code = exitCodeOfChild([this] {
        arc::ArcG::inputs->add(manager);
        // The list in ArcG::inputs is now what keeps the manager alive, so its destructor runs
        // during the shutdown started by std::exit. The pointer is cleared only in the child
        // process, so TearDown in the parent still finds its manager.
        manager = nullptr;
        std::exit(0);
    });
    EXPECT_EQ(code, 0);
}

TEST(ActionSetRegister, TheChecksumIsAFletcherSixteenSum) {
    // A missing list and an empty one both give 0, so the checksum cannot tell them apart.
    EXPECT_EQ(arc::ActionSetRegister::cheapChecksum(std::nullopt), 0);
    EXPECT_EQ(arc::ActionSetRegister::cheapChecksum(std::vector<int>{}), 0);
    // "abcde" as bytes gives 0xC8F0.
    EXPECT_EQ(arc::ActionSetRegister::cheapChecksum(std::vector<int>{97, 98, 99, 100, 101}), 0xC8F0);
}

}  // namespace
