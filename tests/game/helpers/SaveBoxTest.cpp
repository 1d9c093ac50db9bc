/*
 * Checks how named values travel between one shared box in memory and the slot files game.sol and
 * controls.sol. Most tests add values to the box, select a slot, then save or load, and judge the
 * result by the box, by the file, or by the box a new start gives. The selection drives the order
 * of calls: a save or a successful load drops it, while a load that finds nothing usable keeps it
 * for the save that follows. Later tests start from stale, damaged or unreadable files and check
 * what is left on disk.
 */
#include "game/helpers/SaveBox.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "arc/util/ArcSave.h"
#include "game/GameFixture.h"
#include "lang/Error.h"
#include "support/ChildProcess.h"
#include "support/FolderWrites.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

using game::helpers::SaveBox;
using game::helpers::SaveSlots;
using lang::Dynamic;

namespace {

class SaveBoxTest : public gametest::GameFixture {
protected:
    /// The keys stored in a slot's file, read as a new start would read them.
    std::vector<std::string> storedKeys(const std::string& slot) {
        // Drops the save objects held in memory, so that the bind below answers from the file and
        // not from what a test has just stored.
        dais::SharedObject::unloadAll();
        auto save = lang::make<arc::ArcSave>();
        save->bind(slot);
        std::vector<std::string> keys;
        // The slot is serialized twice: bind undoes the outer record, and its field "s" is again a
        // text, which holds the map.
        Dynamic                  text = save->data.get("s");
        if (text.isNull()) return keys;
        Dynamic stored = tamsk::Unserializer::run(text.asString());
        // The tests compare whole lists, so the order in which the map yields its keys counts as
        // well.
        for (const auto& [key, value] : stored.stringMap()) keys.push_back(key);
        return keys;
    }
    /// A slot file whose field "s" holds `text`.
    void writeSlot(const std::string& slot, const Dynamic& text) {
        // Only the outer record is serialized here. A caller who wants a loadable slot passes a
        // map it has already serialized; anything else makes a slot with a bad "s".
        storage.write(slot + ".sol", tamsk::Serializer::run(Dynamic::makeRecord({{"s", text}})));
    }

    void SetUp() override {
        GameFixture::SetUp();
        box = SaveBox::get_instance();
    }

    // The box of the start made in SetUp. A test that calls restart() asks get_instance again
    // instead of using this one.
    std::shared_ptr<SaveBox> box;
};

}  // namespace

TEST_F(SaveBoxTest, OneInstanceAndSlotNames) {
    EXPECT_EQ(SaveBox::get_instance(), box);
    EXPECT_EQ(game::helpers::saveName(SaveSlots::game), "game");
    EXPECT_EQ(game::helpers::saveName(SaveSlots::controls), "controls");
    EXPECT_EQ(box->get_slot(), SaveSlots::NONE);
}

TEST_F(SaveBoxTest, SaveWritesTheSlotAndALaterStartLoadsIt) {
    Dynamic list = Dynamic::makeArray({1, 2});
    box->setSaveSlot(SaveSlots::game);
    box->addSaveObject("beat", true);
    box->addSaveObject("scorelist", list);
    box->save();
    EXPECT_EQ(box->get_slot(), SaveSlots::NONE);
    EXPECT_TRUE(storage.exists("game.sol"));

    restart();
    auto fresh = SaveBox::get_instance();
    // A new start begins with an empty box; the values come back only through load.
    EXPECT_TRUE(fresh->getSaveObject("beat").isNull());
    fresh->setSaveSlot(SaveSlots::game);
    EXPECT_TRUE(fresh->load());
    // A successful load uses up the selection just as a save does.
    EXPECT_EQ(fresh->get_slot(), SaveSlots::NONE);
    EXPECT_EQ(fresh->getSaveObject("beat"), Dynamic(true));
    EXPECT_EQ(fresh->getSaveObject("scorelist"), list);
}

TEST_F(SaveBoxTest, TheMapKeepsTheStoredObjectItself) {
    Dynamic list = Dynamic::makeArray({1});
    box->addSaveObject("scorelist", list);
    // The list grows after it was added. The box holds this same array and not a copy, so the save
    // below writes {1, 2}.
    list.array().push_back(2);
    box->setSaveSlot(SaveSlots::game);
    box->save();
    restart();
    auto fresh = SaveBox::get_instance();
    fresh->setSaveSlot(SaveSlots::game);
    fresh->load();
    EXPECT_EQ(fresh->getSaveObject("scorelist"), Dynamic::makeArray({1, 2}));
}

TEST_F(SaveBoxTest, SavingNeedsASelectedSlotEveryTime) {
    box->setSaveSlot(SaveSlots::game);
    box->save();
    try {
        // The first save dropped the selection, so this one has no slot to write to and must
        // throw.
        box->save();
        FAIL() << "a second save without a slot was accepted";
    } catch (const lang::Error& error) {
        EXPECT_STREQ(error.what(), "No Save Slot specified!");
    }
    box->setSaveSlot(SaveSlots::NONE);
    EXPECT_THROW(box->save(), lang::Error);
}

TEST_F(SaveBoxTest, LoadingAnEmptySlotKeepsItSelectedAndWritesNothing) {
    box->setSaveSlot(SaveSlots::controls);
    // False tells the caller to fall back on its defaults. The slot stays selected, so the save
    // below needs no second setSaveSlot.
    EXPECT_FALSE(box->load());
    EXPECT_FALSE(storage.exists("controls.sol"));
    EXPECT_EQ(box->get_slot(), SaveSlots::controls);
    box->save();
    EXPECT_TRUE(storage.exists("controls.sol"));
}

TEST_F(SaveBoxTest, AnEmptyMapStillMakesALoadableSlot) {
    box->setSaveSlot(SaveSlots::game);
    box->save();
    box->setSaveSlot(SaveSlots::game);
    // True means that a stored map was read, even one with no keys in it.
    EXPECT_TRUE(box->load());
}

TEST_F(SaveBoxTest, EachSlotStoresOnlyItsOwnKeys) {
    box->addSaveObject("beat", true);
    box->addSaveObject("scorelist", Dynamic::makeArray());
    box->addSaveObject("actionMap", Dynamic::makeStringMap());
    box->setSaveSlot(SaveSlots::controls);
    box->save();
    box->setSaveSlot(SaveSlots::game);
    box->save();
    // One box held all three values at both saves; each save picks out the keys that belong to its
    // slot.
    EXPECT_EQ(storedKeys("controls"), (std::vector<std::string>{"actionMap"}));
    EXPECT_EQ(storedKeys("game"), (std::vector<std::string>{"beat", "scorelist"}));
}

TEST_F(SaveBoxTest, AStaleCopyOfAnotherSlotsKeyInAFileIsNotLoaded) {
    // As an earlier version wrote it: the slot "game" also held the controls.
    writeSlot("game", tamsk::Serializer::run(Dynamic::makeStringMap({{"beat", true}, {"actionMap", 1}})));
    Dynamic current = Dynamic::makeStringMap();
    box->addSaveObject("actionMap", current);
    box->setSaveSlot(SaveSlots::game);
    EXPECT_TRUE(box->load());
    // Compares identity and not content: the very object added before the load must still be
    // there, untouched by the 1 in the file.
    EXPECT_TRUE(box->getSaveObject("actionMap").same(current));
    EXPECT_EQ(box->getSaveObject("beat"), Dynamic(true));
}

TEST_F(SaveBoxTest, AnUnusableSlotIsSetAsideAndCountsAsEmpty) {
    // In order: a text that does not parse, a value that is no text at all, and a valid text that
    // holds an array where a map is needed.
    const std::vector<Dynamic> bad = {Dynamic("not the save-data text"), Dynamic(12),
                                      Dynamic(tamsk::Serializer::run(Dynamic::makeArray({1}))),
                                      // A string the reader would change, so it could not be written back as it was.
                                      Dynamic("by4:beaty3:%FFh")};
    for (const Dynamic& text : bad) {
        SCOPED_TRACE(text.toString());
        restart();
        // Empties the folder each time round, or the .corrupt file of the previous case would
        // satisfy the check for this one.
        std::filesystem::remove_all(storage.dir);
        writeSlot("game", text);
        auto fresh = SaveBox::get_instance();
        fresh->setSaveSlot(SaveSlots::game);
        EXPECT_FALSE(fresh->load());
        EXPECT_TRUE(storage.exists("game.sol.corrupt"));
        EXPECT_FALSE(storage.exists("game.sol"));
        // The caller's defaults are then written afresh.
        fresh->addSaveObject("beat", false);
        // No slot is selected again here: the failed load has kept "game".
        fresh->save();
        EXPECT_EQ(storedKeys("game"), (std::vector<std::string>{"beat"}));
    }
}

TEST_F(SaveBoxTest, LoadingASlotWritesNothing) {
    box->setSaveSlot(SaveSlots::game);
    box->addSaveObject("beat", true);
    ASSERT_TRUE(box->save());
    // The watch starts after the save, so only what the loads write would be counted.
    FolderWrites writes(storage.dir);
    // Without a working watch the empty list expected below would prove nothing.
    ASSERT_TRUE(writes.watching());
    for (int i = 0; i < 3; ++i) {
        box->setSaveSlot(SaveSlots::game);
        EXPECT_TRUE(box->load());
        box->setSaveSlot(SaveSlots::controls);
        EXPECT_FALSE(box->load());
    }
    EXPECT_EQ(writes.take(), std::vector<std::string>{});
    EXPECT_FALSE(storage.exists("controls.sol"));
}

TEST_F(SaveBoxTest, KeysTheGameDoesNotKnowAreNeitherKeptNorCarriedIntoTheOtherSlot) {
    writeSlot("game", tamsk::Serializer::run(Dynamic::makeStringMap(
                          {{"beat", true}, {"extra", Dynamic::makeArray({1, 2})}, {"more", "text"}})));
    box->setSaveSlot(SaveSlots::game);
    EXPECT_TRUE(box->load());
    // An unknown key is dropped at the load, so no later save of either slot can pass it on.
    EXPECT_TRUE(box->getSaveObject("extra").isNull());
    box->addSaveObject("actionMap", Dynamic::makeStringMap());
    box->setSaveSlot(SaveSlots::controls);
    EXPECT_TRUE(box->save());
    box->setSaveSlot(SaveSlots::game);
    EXPECT_TRUE(box->save());
    EXPECT_EQ(storedKeys("controls"), (std::vector<std::string>{"actionMap"}));
    // The save writes the map anew from the box, so "extra" and "more" are now gone from the file
    // too.
    EXPECT_EQ(storedKeys("game"), (std::vector<std::string>{"beat"}));
}

TEST_F(SaveBoxTest, ASlotKeepsWhatItHeldWhenTheNewTextWouldNotReadBack) {
    box->setSaveSlot(SaveSlots::game);
    box->addSaveObject("beat", true);
    ASSERT_TRUE(box->save());
    const std::string before = storage.read("game.sol");
    // Lists that each hold the one below twice: written small, but standing for 2^20 values once read.
    Dynamic chain = Dynamic::makeArray({0});
    // Both entries are the same array, so each turn doubles the values it stands for: 2 after the
    // first, 4 after the second.
    for (int i = 0; i < 20; ++i) chain = Dynamic::makeArray({chain, chain});
    box->addSaveObject("scorelist", chain);
    box->setSaveSlot(SaveSlots::game);
    // A refused text is reported by false, whereas a missing slot throws. The selection is dropped
    // in both the refused and the successful save.
    EXPECT_FALSE(box->save());
    EXPECT_EQ(box->get_slot(), SaveSlots::NONE);
    EXPECT_EQ(storage.read("game.sol"), before);
    // The refused text must not linger in the shared object either, since a flush would then put
    // it over the good file.
    dais::SharedObject::flushAll();
    EXPECT_EQ(storage.read("game.sol"), before) << "nor is it written when the program ends";
    restart();
    auto fresh = SaveBox::get_instance();
    fresh->setSaveSlot(SaveSlots::game);
    EXPECT_TRUE(fresh->load());
    EXPECT_EQ(fresh->getSaveObject("beat"), Dynamic(true));
}

TEST_F(SaveBoxTest, ASlotFileTheSystemWillNotLetUsReadIsLeftAsItIs) {
    writeSlot("game", tamsk::Serializer::run(Dynamic::makeStringMap({{"beat", true}})));
    const std::string before = storage.read("game.sol");
    std::filesystem::permissions(storage.file("game.sol"), std::filesystem::perms::none);
    // The folder stays open to the unprivileged user, who could set the file aside but must not.
    std::filesystem::permissions(storage.dir, std::filesystem::perms::all);
    // A process that gives up root with setuid cannot take it back, so this happens in a child and
    // the test itself keeps its rights.
    int code = exitCodeOfChild([] {
        // The superuser reads any file: the check runs as an unprivileged user.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        auto saves = SaveBox::get_instance();
        saves->setSaveSlot(SaveSlots::game);
        if (saves->load()) _exit(11);
        // The game plays on with its defaults, which it cannot store.
        saves->addSaveObject("beat", false);
        // The failed load kept the slot selected, so save does not throw here; it must return
        // false and leave the file alone.
        if (saves->save()) _exit(12);
        _exit(0);
    });
    // Gives the read permission back first, as the comparison below has to open the file.
    std::filesystem::permissions(storage.file("game.sol"), std::filesystem::perms::owner_read);
    EXPECT_EQ(code, 0) << "10: no user to run as; 11: the slot was read; 12: the save reported success";
    EXPECT_EQ(storage.read("game.sol"), before);
    EXPECT_FALSE(storage.exists("game.sol.corrupt"));
}
