/*
 * Checks the control box from stored bindings to triggered actions. A stored or default action map
 * is read when the box is set up, addInputThing moves inputs between its entries, and the menu and
 * gameplay sets are built from it as digital actions that the manager checks in each step. The
 * menu set has to be built before the gameplay set, which shares its down action. Changes to the
 * map reach the actions only with the next build and reach the save file through saveControls. The
 * fixture can restart the engine on the same temporary files, so the tests can compare what is in
 * memory with what is on disk.
 */
#include "game/helpers/ControlBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/actions/ActionFixture.h"
#include "arc/input/actions/ArcActionDigital.h"
#include "arc/input/actions/ArcActionManager.h"
#include "arc/input/actions/ArcActionSet.h"
#include "arc/input/gamepad/ArcGamepad.h"
#include "arc/input/gamepad/ArcGamepadInputID.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/util/ArcSave.h"
#include "dais/net/SharedObject.h"
#include "game/Reg.h"
#include "game/helpers/SaveBox.h"
#include "support/TempStorage.h"
#include "support/VirtualGamepad.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

using arc::ArcKey;
using game::Reg;
using game::helpers::ControlBox;
using game::helpers::InputThing;
using lang::Dynamic;

namespace {

/// The engine with its input managers, save files in a temporary directory, and the control box set up as the
/// set-up state does it.
class ControlBoxTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // The statics outlive a test, so they are reset here and again in TearDown; the box and
        // manager of one test would otherwise be found by the next.
        Reg::staticInit();
    }
    void TearDown() override {
        Reg::staticInit();
        ActionFixture::TearDown();
    }

    /// A new start of the program on the same save files.
    void restart() {
        TearDown();
        // Shared objects stay loaded in memory after the engine is torn down. Unloading them makes
        // the next start read the files again instead of the old objects.
        dais::SharedObject::unloadAll();
        SetUp();
    }
    /// The stored action map of the slot "controls", as a new start reads it.
    Dynamic storedMap() {
        // Without the unload, the bind below could hand back the object already in memory and
        // prove nothing about the file.
        dais::SharedObject::unloadAll();
        auto save = lang::make<arc::ArcSave>();
        save->bind("controls");
        return tamsk::Unserializer::run(save->data.get("s").asString()).get("actionMap");
    }
    void writeControls(const Dynamic& map) {
        Dynamic entries = Dynamic::makeStringMap({{"actionMap", map}});
        // The data is serialized twice, as storedMap() unpacks it: the entries become a text, that
        // text is the field "s" of a record, and the record is serialized as the file's content.
        storage.write("controls.sol",
                      tamsk::Serializer::run(Dynamic::makeRecord({{"s", tamsk::Serializer::run(entries)}})));
    }
    static std::vector<std::string> namesOf(const std::shared_ptr<arc::ArcActionSet>& set) {
        std::vector<std::string> names;
        for (const auto& action : *set->digitalActions) names.push_back(action->name);
        return names;
    }
    // Folds the two kinds of input into one list of numbers, so that a test can compare keys and
    // pad buttons at once. A key keeps its code and a pad input becomes -1000 - id: key 88 gives
    // 88, pad input 88 gives -1088 and pad input 0 gives -1000.
    static std::vector<int> keysOf(const ControlBox::InputList& list) {
        std::vector<int> keys;
        for (const InputThing& record : list)
            keys.push_back(record.isGamepad ? -1000 - record.inputID : record.inputID);
        return keys;
    }
    // The manager is set up first, since that is the step that reads the stored controls or falls
    // back to the defaults.
    std::shared_ptr<ControlBox> setUpBox() {
        ControlBox::setupManager();
        return ControlBox::get_instance();
    }

    // A member of the fixture, so it lives through restart(), which only repeats TearDown and
    // SetUp; the files written before are still there afterwards.
    TempStorage storage;
};

// The entries with their default key codes, in the order of the action map; the first test
// compares them by index, so the order matters here.
const std::vector<std::pair<std::string, int>> DEFAULTS = {
    {"left", 37}, {"right", 39}, {"up", 38}, {"down", 40}, {"jump", 67}, {"shoot", 88}, {"pause", 27},
};

}  // namespace

TEST_F(ControlBoxTest, AFirstStartWritesTheDefaultControls) {
    auto box = setUpBox();
    ASSERT_EQ(box->actionMap.size(), DEFAULTS.size());
    for (size_t i = 0; i < DEFAULTS.size(); ++i) {
        EXPECT_EQ(box->actionMap[i].first, DEFAULTS[i].first);
        EXPECT_EQ(keysOf(box->actionMap[i].second), std::vector<int>{DEFAULTS[i].second});
    }
    Dynamic stored = storedMap();
    for (const auto& [entry, code] : DEFAULTS) {
        Dynamic list = stored.get(entry);
        ASSERT_EQ(list.array().size(), 1u) << entry;
        EXPECT_EQ(list.array()[0].get("action"), Dynamic(entry));
        EXPECT_EQ(list.array()[0].get("inputID"), Dynamic(code));
        EXPECT_EQ(list.array()[0].get("isGamepad"), Dynamic(false));
    }
    // A second set-up must keep the manager, because the sets already built belong to it.
    auto manager = ControlBox::get_manager();
    ControlBox::setupManager();
    EXPECT_EQ(ControlBox::get_manager(), manager);
}

TEST_F(ControlBoxTest, TheMenuAndGameplaySetsInTheirOrder) {
    auto box = setUpBox();
    box->initMenuSet();
    box->initGameplaySet();
    const auto& sets = ControlBox::get_manager()->sets;
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->name, "menu");
    EXPECT_EQ(sets[1]->name, "gameplay");
    EXPECT_EQ(namesOf(sets[0]), (std::vector<std::string>{"up", "down", "confirm", "cancel"}));
    // The seven entries give nine actions here: jump has a second one for its release, shoot has
    // two more, and up is used by the menu alone.
    EXPECT_EQ(namesOf(sets[1]), (std::vector<std::string>{"jump", "jumpReleased", "shoot", "left", "right",
                                                          "shootReleased", "down", "pause", "shootPressed"}));
    EXPECT_EQ((*sets[1]->digitalActions)[6], (*sets[0]->digitalActions)[1]) << "one shared down action";
    // Building a set activates it by default, and activating one set makes the other inactive.
    EXPECT_FALSE(sets[0]->active);
    EXPECT_TRUE(sets[1]->active);
}

TEST_F(ControlBoxTest, HoldingFireTriggersTheThreeShootActionsInTheirSteps) {
    auto box = setUpBox();
    box->initMenuSet();
    box->initGameplaySet();
    // X is the default key of shoot. The three actions differ in when they trigger: shoot only in
    // the step of the press, shootPressed as long as the key is held, shootReleased in the step of
    // the release.
    key(ArcKey::X, true);
    step();
    EXPECT_TRUE(box->shoot->triggered);
    EXPECT_TRUE(box->shootPressed->triggered);
    EXPECT_FALSE(box->shootReleased->triggered);
    step();
    EXPECT_FALSE(box->shoot->triggered);
    EXPECT_TRUE(box->shootPressed->triggered);
    key(ArcKey::X, false);
    step();
    EXPECT_TRUE(box->shootReleased->triggered);
    EXPECT_FALSE(box->shootPressed->triggered);
    key(ArcKey::DOWN, true);
    step();
    EXPECT_TRUE(box->down->triggered) << "the shared down works in the gameplay set";
    key(ArcKey::LEFT, true);
    step();
    // The second step tells a held action from one that triggers on the press alone, which would
    // be false again by now.
    step();
    EXPECT_TRUE(box->moveLeft->triggered) << "left and right are held actions";
}

TEST_F(ControlBoxTest, ASetBuiltWithoutActivationLeavesTheActiveOne) {
    auto box = setUpBox();
    box->initMenuSet();
    box->initGameplaySet(false);
    EXPECT_TRUE(ControlBox::get_manager()->sets[0]->active);
    EXPECT_FALSE(ControlBox::get_manager()->sets[1]->active);
    // C drives both confirm and jump by default, so the one that triggers shows which set is
    // active.
    key(ArcKey::C, true);
    step();
    EXPECT_TRUE(box->confirm->triggered);
    EXPECT_FALSE(box->jump->triggered);
}

// Every level, pause and screen builds its sets again; the manager would otherwise gain two sets with each pause
// and walk them all in every step for the rest of the run.
TEST_F(ControlBoxTest, RebuiltSetsTakeThePlacesOfTheirNamesakes) {
    auto box = setUpBox();
    box->initMenuSet();
    box->initGameplaySet();
    // A reference, so the checks in the loop see the manager's list as it is after each rebuild.
    const auto& sets = ControlBox::get_manager()->sets;
    for (int pause = 0; pause < 3; ++pause) {
        box->initMenuSet();
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_TRUE(sets[0]->active);
        EXPECT_FALSE(sets[1]->active);
        EXPECT_EQ((*sets[0]->digitalActions)[2], box->confirm) << "the new menu set, in the menu's place";
        key(ArcKey::C, true);
        step();
        EXPECT_TRUE(box->confirm->triggered);
        EXPECT_FALSE(box->jump->triggered);
        // C is released and a step is run, so that the press in the gameplay half is a new one;
        // both halves use the same key.
        key(ArcKey::C, false);
        step();

        box->initGameplaySet();
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_FALSE(sets[0]->active);
        EXPECT_TRUE(sets[1]->active);
        EXPECT_EQ((*sets[1]->digitalActions)[6], box->down) << "shares the latest menu set's down";
        EXPECT_EQ(ControlBox::get_manager()->getSetIndex("gameplay"), 1);
        key(ArcKey::C, true);
        step();
        EXPECT_TRUE(box->jump->triggered);
        key(ArcKey::C, false);
        step();
    }
    // A set built without activation takes the old one's place and stays as inactive as it was.
    box->initMenuSet();
    box->initGameplaySet(false);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_TRUE(sets[0]->active);
    EXPECT_FALSE(sets[1]->active);
}

// A stage's end may destroy the box; the next stage plays on with the same box, actions and bindings.
TEST_F(ControlBoxTest, DestroyingTheBoxReleasesNothing) {
    auto box = setUpBox();
    box->initMenuSet();
    box->initGameplaySet();
    // With Z as a second input, shoot can give Z away at the end of the test and still keep X.
    box->addInputThing({"shoot", ArcKey::Z, false});
    int heard = 0;
    box->sigActionMapChanged->add(lang::detached([&](std::string) { ++heard; }));
    const auto jump = box->jump;
    // A copy, unlike the references in the tests above: the manager's list after destroy() is
    // compared with the list as it was before.
    const auto sets = ControlBox::get_manager()->sets;

    box->destroy();
    // The second call shows that destroying the box twice is as harmless to its state as doing it
    // once.
    box->destroy();

    EXPECT_EQ(ControlBox::get_instance(), box);
    EXPECT_EQ(box->jump, jump);
    EXPECT_EQ(ControlBox::get_manager()->sets, sets);
    EXPECT_EQ(keysOf(*box->inputsOf("shoot")), (std::vector<int>{88, ArcKey::Z}));
    key(ArcKey::C, true);
    step();
    EXPECT_TRUE(box->jump->triggered);
    // Moving Z from shoot to jump sends a signal, so the count of 1 below proves that the listener
    // added before destroy() is still connected.
    EXPECT_TRUE(box->addInputThing({"jump", ArcKey::Z, false}));
    EXPECT_EQ(heard, 1);
}

TEST_F(ControlBoxTest, RemappingMovesAnInputAndSignalsEachRemoval) {
    auto                     box = setUpBox();
    std::vector<std::string> heard;
    box->sigActionMapChanged->add(lang::detached([&](std::string entry) { heard.push_back(entry); }));

    // No entry held Z, so nothing is removed and no signal is sent.
    EXPECT_TRUE(box->addInputThing({"shoot", ArcKey::Z, false}));
    EXPECT_TRUE(heard.empty());
    // X leaves shoot and is appended to jump. The signal carries the entry that gained the input,
    // "jump", not the one that lost it.
    EXPECT_TRUE(box->addInputThing({"jump", ArcKey::X, false}));
    EXPECT_EQ(keysOf(*box->inputsOf("jump")), (std::vector<int>{67, 88}));
    EXPECT_EQ(keysOf(*box->inputsOf("shoot")), (std::vector<int>{ArcKey::Z}));
    EXPECT_EQ(heard, std::vector<std::string>{"jump"});

    EXPECT_TRUE(box->addInputThing({"jump", 67, false}));
    EXPECT_EQ(keysOf(*box->inputsOf("jump")), (std::vector<int>{67, 88}));
    EXPECT_EQ(heard.size(), 1u) << "binding an input to its own entry changes nothing";

    EXPECT_TRUE(box->addInputThing({"jump", 88, true}));
    EXPECT_EQ(keysOf(*box->inputsOf("jump")), (std::vector<int>{67, 88, -1088})) << "a pad input is another input";

    // The left arrow was the only input of left. That entry may become empty, while up, down, jump
    // and shoot may not.
    EXPECT_TRUE(box->addInputThing({"right", ArcKey::LEFT, false}));
    EXPECT_TRUE(box->inputsOf("left")->empty()) << "left may be left without an input";
    EXPECT_EQ(heard.back(), "right");
}

// A listener that lets go of the box (its last owners, outside any step): the remapping goes on to its end and the
// box goes after it.
TEST_F(ControlBoxTest, ARemappingWhoseListenerDropsTheBoxFinishes) {
    auto                      box = setUpBox();
    std::weak_ptr<ControlBox> watched = box;
    std::vector<std::string>  heard;
    ASSERT_TRUE(box->addInputThing({"shoot", ArcKey::Z, false})) << "so that shoot keeps an input when X moves";
    box->sigActionMapChanged->add(lang::detached([&](std::string entry) {
        heard.push_back(entry);
        // These two lines drop both owners, the test's pointer and the static instance, while
        // addInputThing is still running on the box.
        box = nullptr;
        ControlBox::staticInit();
    }));
    // A plain pointer, because the listener sets `box` to null in the middle of the call.
    ControlBox* remapping = box.get();
    EXPECT_TRUE(remapping->addInputThing({"jump", ArcKey::X, false}));
    EXPECT_EQ(heard, std::vector<std::string>{"jump"});
    // The box has to stay alive until the call returns and must not be kept any longer; an owner
    // left behind would show here.
    EXPECT_TRUE(watched.expired());
}

// A listener of a removal that rewrites the map (the defaults restored) finds the remapping done, and what it wrote
// stays as it wrote it.
TEST_F(ControlBoxTest, AListenerThatRewritesTheMapDuringARemappingKeepsWhatItWrote) {
    auto box = setUpBox();
    ASSERT_TRUE(box->addInputThing({"shoot", ArcKey::Z, false})) << "so that shoot keeps an input when X moves";
    std::vector<std::vector<int>> heard;
    box->sigActionMapChanged->add(lang::detached([&](std::string) {
        heard.push_back(keysOf(*box->inputsOf("shoot")));
        // The size check limits the restore to the first signal, so a restore that signalled as
        // well could not run in circles.
        if (heard.size() == 1) box->restoreDefaultControls();
    }));
    EXPECT_TRUE(box->addInputThing({"jump", ArcKey::X, false}));
    EXPECT_EQ(heard, (std::vector<std::vector<int>>{{ArcKey::Z}})) << "told once, with X moved";
    // Restoring gave X back to shoot and left C alone on jump. A remapping that wrote to the map
    // after its signal would spoil this result.
    EXPECT_EQ(keysOf(*box->inputsOf("shoot")), (std::vector<int>{ArcKey::X}));
    EXPECT_EQ(keysOf(*box->inputsOf("jump")), (std::vector<int>{67}));
}

TEST_F(ControlBoxTest, RemappingNeverLeavesAMenuActionWithoutAnInput) {
    auto box = setUpBox();
    int  heard = 0;
    box->sigActionMapChanged->add(lang::detached([&](std::string) { ++heard; }));
    // Each pair tries to take the only input of an entry that needs one: X from shoot, C from
    // jump, the up arrow from up and the down arrow from down. The call returns false before it
    // changes or signals anything.
    for (auto [entry, taken] : {std::pair{"jump", 88}, {"pause", 67}, {"left", 38}, {"shoot", 40}}) {
        EXPECT_FALSE(box->addInputThing({entry, taken, false})) << entry;
    }
    EXPECT_EQ(heard, 0);
    for (const auto& [entry, code] : DEFAULTS) EXPECT_EQ(keysOf(*box->inputsOf(entry)), std::vector<int>{code});
}

TEST_F(ControlBoxTest, RestoringTheDefaultsLeavesBuiltActionsUntilTheNextBuild) {
    auto box = setUpBox();
    box->addInputThing({"shoot", ArcKey::Z, false});
    box->initMenuSet();
    box->initGameplaySet();
    box->restoreDefaultControls();
    EXPECT_EQ(keysOf(*box->inputsOf("shoot")), std::vector<int>{88});
    // Z still fires although the map no longer has it, because the actions took their inputs when
    // the set was built.
    key(ArcKey::Z, true);
    step();
    EXPECT_TRUE(box->shoot->triggered);
    // Z is let go and pressed again around the rebuild. If it were simply held, shoot would stay
    // false for want of a new press, whatever it was bound to.
    key(ArcKey::Z, false);
    box->initGameplaySet();
    key(ArcKey::Z, true);
    step();
    EXPECT_FALSE(box->shoot->triggered);
}

TEST_F(ControlBoxTest, RemappedControlsSurviveARestart) {
    auto box = setUpBox();
    box->addInputThing({"shoot", ArcKey::Z, false});
    // Shoot holds X and Z by now, so it can give X to jump; jump then has C and X, and shoot has Z
    // alone.
    box->addInputThing({"jump", ArcKey::X, false});
    box->addInputThing({"pause", 7, true});
    box->saveControls();
    restart();
    auto fresh = setUpBox();
    // The old box is still held by `box`, so its address cannot be used again and the comparison
    // is a real one.
    EXPECT_NE(fresh, box);
    EXPECT_EQ(keysOf(*fresh->inputsOf("jump")), (std::vector<int>{67, 88}));
    EXPECT_EQ(keysOf(*fresh->inputsOf("shoot")), (std::vector<int>{ArcKey::Z}));
    EXPECT_EQ(keysOf(*fresh->inputsOf("pause")), (std::vector<int>{27, -1007}));
    fresh->initMenuSet();
    fresh->initGameplaySet();
    key(ArcKey::Z, true);
    step();
    EXPECT_TRUE(fresh->shoot->triggered);
}

TEST_F(ControlBoxTest, AStoredMapIsCheckedEntryByEntry) {
    auto record = [](Dynamic id, Dynamic pad) {
        // The action name "x" fits no entry. The last check of the test shows that a loaded record
        // takes the name of the entry it is listed under.
        return Dynamic::makeRecord({{"action", "x"}, {"inputID", id}, {"isGamepad", pad}});
    };
    // In left only 65 survives: "A" is no number, 1 is no boolean and 3 is no record. In up the
    // second 38 is a duplicate and 2.5 is not whole, but 0.0 counts as id 0. Jump loses 65 because
    // left already holds it, and keeps 67.
    Dynamic map = Dynamic::makeStringMap({
        {"left", Dynamic::makeArray({record(65, false), record("A", false), record(66, 1), Dynamic(3)})},
        {"right", Dynamic("not a list")},
        {"up", Dynamic::makeArray({record(38, false), record(38, false), record(2.5, true), record(0.0, true)})},
        {"down", Dynamic::makeArray({record(40, false)})},
        {"jump", Dynamic::makeArray({record(65, false), record(67, false)})},
        {"shoot", Dynamic::makeArray({record(88, false)})},
    });
    writeControls(map);
    auto box = setUpBox();
    EXPECT_EQ(keysOf(*box->inputsOf("left")), std::vector<int>{65}) << "unusable records are dropped";
    EXPECT_EQ(keysOf(*box->inputsOf("right")), std::vector<int>{39}) << "an entry that is no list keeps its default";
    EXPECT_EQ(keysOf(*box->inputsOf("up")), (std::vector<int>{38, -1000})) << "each input once, ids whole";
    EXPECT_EQ(keysOf(*box->inputsOf("jump")), std::vector<int>{67}) << "an input drives one entry only";
    EXPECT_EQ(keysOf(*box->inputsOf("pause")), std::vector<int>{27}) << "a missing entry keeps its default";
    EXPECT_EQ((*box->inputsOf("left"))[0].action, "left");
}

TEST_F(ControlBoxTest, AnUnusableStoredMapGivesTheDefaultsAndIsReplaced) {
    const std::vector<Dynamic> unusable = {Dynamic(12), Dynamic("left right")};
    for (const Dynamic& map : unusable) {
        SCOPED_TRACE(map.toString());
        writeControls(map);
        // The restart makes every round read the file just written and not the map of the round
        // before.
        restart();
        auto box = setUpBox();
        for (const auto& [entry, code] : DEFAULTS) EXPECT_EQ(keysOf(*box->inputsOf(entry)), std::vector<int>{code});
        // A map that is unusable as a whole is replaced on disk too, unlike one with single broken
        // entries, which is mended in memory only.
        EXPECT_EQ(storedMap().get("up").array().size(), 1u) << "the defaults were written";
    }
    // Here the file itself cannot be read as save data, one level further out than the wrong kinds
    // of map above.
    storage.write("controls.sol", "not the save-data text");
    restart();
    auto box = setUpBox();
    EXPECT_EQ(keysOf(*box->inputsOf("jump")), std::vector<int>{67});
}

namespace {

Dynamic binding(int id, bool pad = false) {
    return Dynamic::makeRecord({{"action", "x"}, {"inputID", id}, {"isGamepad", pad}});
}

Dynamic bindings(std::initializer_list<Dynamic> records) {
    return Dynamic::makeArray(records);
}

}  // namespace

TEST_F(ControlBoxTest, AStoredMapKeepsEveryBindingThatCanBePressedAndMendsOnlyWhatIsBroken) {
    struct Case {
        const char*                                           name;
        Dynamic                                               stored;
        std::vector<std::pair<std::string, std::vector<int>>> expected;  // entries that differ from the defaults
    };
    // In the first case jump comes before shoot and keeps C, so shoot is left empty and gets its
    // default X. In the third, shoot needs X but jump has nothing else, so both end on their
    // defaults. In the fourth, pause can spare C because it still has P, so jump takes C back.
    const Case cases[] = {
        {"one key on jump and shoot beside custom keys",
         Dynamic::makeStringMap({{"left", bindings({binding(ArcKey::A)})},
                                 {"right", bindings({binding(ArcKey::D)})},
                                 {"jump", bindings({binding(ArcKey::C)})},
                                 {"shoot", bindings({binding(ArcKey::C)})}}),
         {{"left", {ArcKey::A}}, {"right", {ArcKey::D}}}},
        {"required entries bound only to codes no key or button sends",
         Dynamic::makeStringMap({{"left", bindings({binding(ArcKey::A)})},
                                 {"up", bindings({binding(5000)})},
                                 {"down", bindings({binding(-2)})},
                                 {"jump", bindings({binding(999, true)})},
                                 {"shoot", bindings({binding(-1, true), binding(ArcKey::Z)})}}),
         {{"left", {ArcKey::A}}, {"shoot", {ArcKey::Z}}}},
        {"a required entry's default key held by another required entry",
         Dynamic::makeStringMap({{"jump", bindings({binding(ArcKey::X)})}, {"shoot", bindings({})}}),
         {}},
        {"a required entry's default key held by an entry that keeps others",
         Dynamic::makeStringMap(
             {{"pause", bindings({binding(ArcKey::C), binding(ArcKey::P)})}, {"jump", bindings({})}}),
         {{"pause", {ArcKey::P}}}},
        {"a menu action without an input", Dynamic::makeStringMap({{"up", bindings({})}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeControls(c.stored);
        // Kept before the restart, so that the comparison below covers everything the new start
        // may have written.
        const std::string written = storage.read("controls.sol");
        restart();
        auto box = setUpBox();
        for (const auto& [entry, code] : DEFAULTS) {
            // The default is expected unless the case names the entry, so entries a case does not
            // mention are checked as well.
            std::vector<int> expected{code};
            for (const auto& [changed, keys] : c.expected) {
                if (changed == entry) expected = keys;
            }
            EXPECT_EQ(keysOf(*box->inputsOf(entry)), expected) << entry;
        }
        EXPECT_EQ(storage.read("controls.sol"), written) << "reading mends in memory only";
    }
}

TEST_F(ControlBoxTest, NoGamepadWithoutAPad) {
    auto box = setUpBox();
    EXPECT_EQ(box->get_gamepad(), nullptr);
}

TEST_F(ControlBoxTest, APadButtonBoundToAnEntryTriggersItsActions) {
    window.application->pumpEvents();
    auto pad = std::make_unique<VirtualGamepad>();
    // The second pump delivers the arrival of the pad; without it the engine would not know the
    // pad when the box asks for one.
    window.application->pumpEvents();
    auto box = setUpBox();
    EXPECT_TRUE(box->addInputThing({"jump", arc::ArcGamepadInputID::A, true}));
    box->initMenuSet();
    box->initGameplaySet();
    pad->setButton(SDL_CONTROLLER_BUTTON_A, true);
    // The button change has to be pumped before the step, since the step's action check reads the
    // state that the events left behind.
    window.application->pumpEvents();
    step();
    EXPECT_TRUE(box->jump->triggered);
    auto chosen = box->get_gamepad();
    ASSERT_TRUE(chosen) << "a pad with a button held is the first active one";
    EXPECT_DOUBLE_EQ(chosen->get_deadZone(), 0.1);
    pad.reset();
    // The pad's removal is handled here, while the window and the engine still exist.
    window.application->pumpEvents();
}
