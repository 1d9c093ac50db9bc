/*
 * Checks that the high score list stays at ten records, sorted from the best down, whatever is
 * submitted or found in storage. Some tests submit scores to the box directly; others use
 * `storeList` to save a prepared list in the "game" slot, restart, and look at what the box makes
 * of it. Loading drops malformed records, sorts, cuts or fills to ten and tidies names. After a
 * restart the box has to be fetched again with `get_instance`, since a pointer held from before
 * belongs to the earlier run.
 */
#include "game/helpers/HighScoreBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/helpers/SaveBox.h"
#include "support/FolderWrites.h"
#include "tamsk/Serializer.h"

using game::helpers::HighScoreBox;
using game::helpers::SaveBox;
using game::helpers::SaveSlots;
using lang::Dynamic;

namespace {

// Gives each test a box on a first start and turns lists of records into plain vectors, so that a
// whole order can be compared in one expectation.
class HighScoreBoxTest : public gametest::GameFixture {
protected:
    static std::vector<int> scores(const Dynamic& list) {
        std::vector<int> result;
        for (const Dynamic& record : list.array()) result.push_back(record.get("score").asInt());
        return result;
    }
    static std::vector<std::string> names(const Dynamic& list) {
        std::vector<std::string> result;
        for (const Dynamic& record : list.array()) result.push_back(record.get("name").asString());
        return result;
    }
    // The score is a Dynamic so that tests can store whole numbers, fractions or text in it. The
    // record has no date, and such records must still be accepted.
    static Dynamic record(Dynamic score, const std::string& name) {
        return Dynamic::makeRecord({{"score", score}, {"combo", 0}, {"name", name}, {"stage", 1}});
    }
    /// Stores a list in the slot "game" as an earlier run (or a stranger) left it, and starts afresh.
    void storeList(const Dynamic& list) {
        // The slot is chosen before the list is added, so that the list lands in "game"; `save`
        // has to come before the restart, which would otherwise find nothing stored.
        auto saves = SaveBox::get_instance();
        saves->setSaveSlot(SaveSlots::game);
        saves->addSaveObject("scorelist", list);
        saves->save();
        restart();
    }

    void SetUp() override {
        GameFixture::SetUp();
        box = HighScoreBox::get_instance();
    }

    std::shared_ptr<HighScoreBox> box;
};

}  // namespace

TEST_F(HighScoreBoxTest, AFirstStartWritesTheDefaultList) {
    EXPECT_EQ(box->getTopScoreValue(), 0);
    ASSERT_TRUE(storage.exists("game.sol"));
    restart();
    Dynamic list = HighScoreBox::get_instance()->loadList();
    ASSERT_EQ(list.array().size(), 10u);
    for (const Dynamic& entry : list.array()) {
        EXPECT_EQ(entry.get("score"), Dynamic(0));
        EXPECT_EQ(entry.get("combo"), Dynamic(0));
        EXPECT_EQ(entry.get("name"), Dynamic("..."));
        EXPECT_EQ(entry.get("stage"), Dynamic(0));
        // Only the kind of the date is compared, which keeps the test independent of the time it
        // runs at.
        EXPECT_EQ(entry.get("date").kind(), Dynamic::Kind::Date);
    }
}

TEST_F(HighScoreBoxTest, OnlyAScoreAboveTheLastRecordQualifies) {
    // The last record of a fresh list holds 0. A tie with it does not qualify, so 1 is the lowest
    // score that does.
    EXPECT_FALSE(box->isScoreViable(0));
    EXPECT_TRUE(box->isScoreViable(1));
    EXPECT_FALSE(box->submitScore(0, "ZERO", 1));
    // A refused submission must leave the list as it was.
    EXPECT_EQ(scores(box->loadList()), std::vector<int>(10, 0));
}

TEST_F(HighScoreBoxTest, SubmissionsGoInOrderAndEqualScoresAfterTheOlderOnes) {
    EXPECT_TRUE(box->submitScore(500, "AAA", 3));
    EXPECT_TRUE(box->submitScore(500, "BBB", 4));
    // 900 goes to the front and pushes both 500s down one place; 20 then lands behind them and
    // ahead of the zeros.
    EXPECT_TRUE(box->submitScore(900, "CCC", 5));
    // Without a name the record is entered as "Harlo".
    EXPECT_TRUE(box->submitScore(20, std::nullopt, 1));
    Dynamic list = box->loadList();
    EXPECT_EQ(scores(list), (std::vector<int>{900, 500, 500, 20, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(names(list)[1], "AAA");
    EXPECT_EQ(names(list)[2], "BBB");
    EXPECT_EQ(names(list)[3], "Harlo");
    EXPECT_EQ(list.array()[0].get("stage"), Dynamic(5));
    EXPECT_EQ(box->getTopScoreValue(), 900);
}

TEST_F(HighScoreBoxTest, AFullListDropsItsLastRecord) {
    // Ten rising scores push out the ten zeros one by one, which leaves 10 as the last record.
    // Another 10 only ties with it and is refused, while 1000 displaces it.
    for (int score = 10; score <= 100; score += 10) box->submitScore(score, "N" + std::to_string(score), 1);
    EXPECT_FALSE(box->submitScore(10, "TIE", 1));
    EXPECT_TRUE(box->submitScore(1000, "TOP", 1));
    EXPECT_EQ(scores(box->loadList()), (std::vector<int>{1000, 100, 90, 80, 70, 60, 50, 40, 30, 20}));
}

TEST_F(HighScoreBoxTest, ScoresSurviveARestart) {
    box->submitScore(700, "KEEP", 2);
    // The new run has no list in memory, so the score below can only come from what the submission
    // stored.
    restart();
    Dynamic list = HighScoreBox::get_instance()->loadList();
    EXPECT_EQ(scores(list)[0], 700);
    EXPECT_EQ(names(list)[0], "KEEP");
}

TEST_F(HighScoreBoxTest, AStoredListIsSortedStablyWhateverItsNumberKind) {
    Dynamic stored = Dynamic::makeArray();
    // A, C and E all score 5, one of them as a fraction. Number kinds must compare by value, and
    // equal scores must keep their stored order, or C would not stay between A and E.
    stored.array() = {record(5, "A"), record(9.0, "B"), record(5.0, "C"), record(7, "D"), record(5, "E"),
                      record(1, "F"), record(2, "G"),   record(3, "H"),   record(4, "I"), record(0, "J")};
    storeList(stored);
    Dynamic list = HighScoreBox::get_instance()->loadList();
    EXPECT_EQ(names(list), (std::vector<std::string>{"B", "D", "A", "C", "E", "I", "H", "G", "F", "J"}));
}

TEST_F(HighScoreBoxTest, AStoredListIsCheckedAndCutOrFilledToTen) {
    Dynamic stored = Dynamic::makeArray();
    // Three of these five are dropped: a bare number, a record whose score is text, and a record
    // without a name. The remaining two are followed by eight zeros.
    stored.array() = {record(50, "ok"), Dynamic(3), record("high", "bad"), Dynamic::makeRecord({{"score", 40}}),
                      record(30, "ok2")};
    storeList(stored);
    Dynamic list = HighScoreBox::get_instance()->loadList();
    EXPECT_EQ(scores(list), (std::vector<int>{50, 30, 0, 0, 0, 0, 0, 0, 0, 0}));

    Dynamic many = Dynamic::makeArray();
    // The scores rise from 0 to 13, so the best ones come last. Sorting has to happen before the
    // cut to ten; the other way round would keep 0 to 9 and lose 13.
    for (int i = 0; i < 14; ++i) many.array().push_back(record(i, "n"));
    storeList(many);
    EXPECT_EQ(scores(HighScoreBox::get_instance()->loadList()), (std::vector<int>{13, 12, 11, 10, 9, 8, 7, 6, 5, 4}));

    // An empty list, and a value that is no list at all, both end up as ten zero records.
    storeList(Dynamic::makeArray());
    EXPECT_EQ(HighScoreBox::get_instance()->getTopScoreValue(), 0);
    storeList(Dynamic("not a list"));
    EXPECT_EQ(scores(HighScoreBox::get_instance()->loadList()), std::vector<int>(10, 0));
}

TEST_F(HighScoreBoxTest, TheListIsReadOnceAndOnlyASubmissionWritesIt) {
    // 10,000 stored rows (ten times as many would pass what a save may build): read once, cut to the ten best, and
    // never read or written again by the queries of play.
    Dynamic many = Dynamic::makeArray();
    // The remainder runs through 0 to 999 ten times, so the ten best records all score 999.
    for (int i = 0; i < 10000; ++i) many.array().push_back(record(i % 1000, "n"));
    storeList(many);
    box = HighScoreBox::get_instance();
    // Watching starts after the list has been stored, so that the save made by `storeList` is not
    // counted.
    FolderWrites writes(storage.dir);
    ASSERT_TRUE(writes.watching());
    Dynamic first = box->get_highScoreArray();
    EXPECT_EQ(scores(first), std::vector<int>(10, 999));
    for (int score = 1000; score < 1100; ++score) {
        EXPECT_EQ(box->getTopScoreValue(), 999);
        EXPECT_TRUE(box->isScoreViable(score));
    }
    // The queries must not have replaced the list: this is still the one handed out before them.
    EXPECT_TRUE(box->get_highScoreArray().same(first));
    EXPECT_EQ(writes.take(), std::vector<std::string>{}) << "reading the list wrote";

    box->submitScore(3000, "NEW", 1);
    // One submission means one write of the slot file, with no other file touched.
    EXPECT_EQ(writes.take(), std::vector<std::string>{"game.sol"});
    EXPECT_EQ(box->getTopScoreValue(), 3000);
    EXPECT_EQ(scores(box->get_highScoreArray())[0], 3000) << "the display shows the new entry";
    restart();
    // The new record took the top place and one of the ten 999s fell off the end.
    EXPECT_EQ(scores(HighScoreBox::get_instance()->loadList()),
              (std::vector<int>{3000, 999, 999, 999, 999, 999, 999, 999, 999, 999}));
}

TEST_F(HighScoreBoxTest, StoredNamesAreCutToWhatTheInitialsEntryTakes) {
    // Stored names are reduced to letters and digits, put in capitals and cut to four: "a<b>", a
    // line break and "c d" give ABCD, and the accented letters around the t vanish. A name with
    // nothing left becomes "...". The box's own names "..." and "Harlo" pass unchanged, although
    // Harlo is longer than four and not in capitals.
    const std::pair<std::string, const char*> cases[] = {
        {"abcdefgh", "ABCD"},
        {std::string(1000000, 'x'), "XXXX"},
        {std::string(1000000, '<'), "..."},
        {"a<b>\nc d", "ABCD"},
        {"\xC3\xA9t\xC3\xA9", "T"},
        {"", "..."},
        {"...", "..."},
        {"Harlo", "Harlo"},
        {"Z9", "Z9"},
    };
    Dynamic stored = Dynamic::makeArray();
    // Falling scores from 100 keep the names in table order after sorting, and nine records fit
    // into ten places.
    for (size_t i = 0; i < std::size(cases); ++i)
        stored.array().push_back(record(100 - static_cast<int>(i), cases[i].first));
    storeList(stored);
    std::vector<std::string> shown = names(HighScoreBox::get_instance()->loadList());
    // The failure message shows twelve characters at most, because two of the names are a million
    // long.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(shown[i], cases[i].second) << cases[i].first.substr(0, 12);
}

TEST_F(HighScoreBoxTest, AShortListIsFilledBelowItsNegativeScores) {
    Dynamic stored = Dynamic::makeArray();
    // Sorted, these are 40, 0 and -10. The seven empty places score 0, so they belong between NIL
    // and NEG; appending them at the end would break the order.
    stored.array() = {record(-10, "NEG"), record(40, "POS"), record(0, "NIL")};
    storeList(stored);
    Dynamic list = HighScoreBox::get_instance()->loadList();
    EXPECT_EQ(scores(list), (std::vector<int>{40, 0, 0, 0, 0, 0, 0, 0, 0, -10}));
    EXPECT_EQ(names(list)[1], "NIL") << "a stored record before the empty places of equal score";
    EXPECT_EQ(names(list)[9], "NEG");
}

TEST_F(HighScoreBoxTest, AnUnreadableGameSlotGivesTheDefaultListAndIsKeptAside) {
    const std::string bad = tamsk::Serializer::run(Dynamic::makeRecord({{"s", "y3:abc"}}));
    storage.write("game.sol", bad);
    restart();
    EXPECT_EQ(HighScoreBox::get_instance()->getTopScoreValue(), 0);
    // The unreadable file is kept byte for byte under another name, while the box goes on with a
    // default list.
    EXPECT_EQ(storage.read("game.sol.corrupt"), bad);
    // A second start must again find ten zero records.
    restart();
    EXPECT_EQ(scores(HighScoreBox::get_instance()->loadList()), std::vector<int>(10, 0));
}
