/*
 * Checks the order in which levels follow each other and what comes after the fiftieth. The
 * fixture swaps the score entry and ending factories for functions that record their arguments and
 * return a JournalState with a known name, so a test can tell from state()->name which screen was
 * opened. A requested switch takes effect only at the next step(), which is why a test steps
 * before it looks at the new state. The tests drive the shared LevelManager instance by setting
 * its index directly.
 */
#include "game/helpers/levelstuff/LevelManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <type_traits>

#include "game/GameLoopFixture.h"
#include "game/helpers/HighScoreBox.h"

using game::Reg;
using game::helpers::HighScoreBox;
using game::helpers::levelstuff::LevelManager;
using looptest::JournalState;

namespace {

// The screens after the last level come from plain functions: a lambda that holds anything cannot become one.
using EndingFactory = decltype(LevelManager::makeEnding);
// The lambda has a capture, so it does not convert to a function pointer. If the factory's type
// became a std::function, the assignment would be possible and this would stop compiling.
static_assert(
    !std::is_assignable_v<EndingFactory&, decltype([made = 0](int, int) { return std::shared_ptr<arc::ArcState>(); })>);
using ScoreEntryFactory = decltype(LevelManager::makeScoreEntry);
static_assert(!std::is_assignable_v<ScoreEntryFactory&, decltype([made = 0](int, int, lang::Callback<void()>) {
                                        return std::shared_ptr<arc::ArcState>();
                                    })>);

class LevelManagerTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        step();
        // The factories are plain functions: they reach this fixture through `current`.
        current = this;
        LevelManager::makeScoreEntry = [](int score, int combo,
                                          lang::Callback<void()> done) -> std::shared_ptr<arc::ArcState> {
            current->entryArgs = {score, combo};
            current->onEntryDone = std::move(done);
            return named("score");
        };
        LevelManager::makeEnding = [](int score, int combo) -> std::shared_ptr<arc::ArcState> {
            current->endingArgs = {score, combo};
            return named("ending");
        };
    }
    void TearDown() override {
        // The factories are static and outlast the test. They are cleared together with `current`,
        // since a factory left in place would write through a null pointer in a later test.
        LevelManager::makeScoreEntry = nullptr;
        LevelManager::makeEnding = nullptr;
        current = nullptr;
        GameLoopFixture::TearDown();
    }
    static std::shared_ptr<JournalState> named(const std::string& name) {
        auto state = lang::make<JournalState>();
        state->name = name;
        return state;
    }
    /// Clears level 50 and applies the resulting switch.
    void clearLastLevel() {
        auto levels = LevelManager::get_instance();
        // Index 49 is the fiftieth level, so loadNextLevel() moves to 50, one past the list, and
        // opens an end screen in place of a level.
        levels->currentLevelIndex = 49;
        levels->loadNextLevel();
        step();
    }

    // The value -1 marks a factory that has not run yet; a test reads it to show that the ending
    // has not started.
    std::pair<int, int>             entryArgs{-1, -1};
    std::pair<int, int>             endingArgs{-1, -1};
    // Empty until the score entry factory runs. Calling it plays the part of a player who finishes
    // that screen.
    std::function<void()>           onEntryDone;
    static inline LevelManagerTest* current = nullptr;
};

TEST_F(LevelManagerTest, TheListIsTheFiftyLevelFilesInNumberOrderAndEachExists) {
    const auto& levels = LevelManager::get_instance()->levels();
    ASSERT_EQ(levels.size(), 50u);
    EXPECT_EQ(levels[0].path, "assets/data/levels/level1.tmx");
    EXPECT_EQ(levels[9].path, "assets/data/levels/level10.tmx");
    EXPECT_EQ(levels[49].path, "assets/data/levels/level50.tmx");
    for (size_t i = 0; i < levels.size(); ++i) {
        // Files count from 1 and indices from 0. The order is by number: sorted as text, level10
        // would come right after level1, at index 1 and not 9.
        EXPECT_EQ(levels[i].path, "assets/data/levels/level" + std::to_string(i + 1) + ".tmx");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VELTRANE_SOURCE_DIR) / levels[i].path))
            << levels[i].path;
    }
}

TEST_F(LevelManagerTest, ANewGameAfterAFinishedOneStartsAtLevelOne) {
    auto levels = LevelManager::get_instance();
    EXPECT_EQ(levels->currentLevel.path, "assets/data/levels/level1.tmx");
    // Leaves the index at 50, the same value as after clearing the last level.
    levels->loadLastLevel();
    EXPECT_EQ(levels->currentLevelIndex, 50);
    levels->loadFirstLevel();
    EXPECT_EQ(levels->currentLevelIndex, 0);
    EXPECT_EQ(levels->currentLevel.path, "assets/data/levels/level1.tmx");
}

TEST_F(LevelManagerTest, ClearingALevelBuildsAFreshStateOfTheSameClassForTheNext) {
    auto levels = LevelManager::get_instance();
    levels->currentLevelIndex = 47;
    // A weak pointer, because a shared one would keep the old state alive and expired() could not
    // become true.
    std::weak_ptr<JournalState> before = state();
    levels->loadNextLevel();
    EXPECT_EQ(levels->currentLevel.path, "assets/data/levels/level49.tmx");
    EXPECT_EQ(state(), before.lock()) << "the switch waits for the next step";
    step();
    EXPECT_TRUE(before.expired());
    ASSERT_NE(state(), nullptr);
    levels->loadNextLevel();
    step();
    EXPECT_EQ(levels->currentLevelIndex, 49);
    EXPECT_EQ(levels->currentLevel.path, "assets/data/levels/level50.tmx");
}

TEST_F(LevelManagerTest, AfterTheLastLevelAScoreEqualToTheTenthGoesStraightToTheEnding) {
    // Entry 9 is the tenth score. Equalling it is not enough to enter the list, so the score
    // screen is skipped.
    Reg::totalScore = HighScoreBox::get_instance()->get_highScoreArray().array()[9].get("score").asInt();
    Reg::biggestCombo = 4;
    clearLastLevel();
    EXPECT_EQ(LevelManager::get_instance()->currentLevelIndex, 50);
    EXPECT_EQ(state()->name, "ending");
    EXPECT_EQ(endingArgs, std::make_pair(Reg::totalScore, 4));
    EXPECT_FALSE(onEntryDone);
}

TEST_F(LevelManagerTest, AViableScoreEntersItFirstAndTheEndingGetsTheValuesOfTheMomentItStarts) {
    Reg::totalScore = 1200;
    Reg::biggestCombo = 3;
    clearLastLevel();
    EXPECT_EQ(state()->name, "score");
    EXPECT_EQ(entryArgs, std::make_pair(1200, 3));
    EXPECT_EQ(endingArgs.first, -1) << "no ending before the entry is done";
    // The combo changes while the score screen is open. That screen was given 3 and the ending
    // gets 5, so the ending's values are read when the callback runs, not when the level is
    // cleared.
    Reg::biggestCombo = 5;
    ASSERT_TRUE(onEntryDone);
    onEntryDone();
    step();
    EXPECT_EQ(state()->name, "ending");
    EXPECT_EQ(endingArgs, std::make_pair(1200, 5));
}

TEST_F(LevelManagerTest, SetLevelNumberOutsideTheListChangesAndSwitchesNothing) {
    auto levels = LevelManager::get_instance();
    auto before = state();
    // 50 is an index the manager itself reaches after the last level, yet it cannot be chosen by
    // number.
    for (int n : {-1, 50, 51}) {
        levels->setLevelNumber(n);
        step();
        EXPECT_EQ(state(), before) << n;
        EXPECT_EQ(levels->currentLevelIndex, 0) << n;
    }
    // The number is an index counted from 0, so 12 opens level13.tmx.
    levels->setLevelNumber(12);
    step();
    EXPECT_NE(state(), before);
    EXPECT_EQ(levels->currentLevel.path, "assets/data/levels/level13.tmx");
}

TEST_F(LevelManagerTest, ResetKeepsTheCurrentEntry) {
    auto levels = LevelManager::get_instance();
    levels->currentLevelIndex = 7;
    // The index and the current entry are separate fields, so the test sets both to the eighth
    // level. After reset() they disagree: the index is 0 while the entry is still level8.tmx.
    levels->setCurrentLevel(levels->levels()[7]);
    levels->reset();
    EXPECT_EQ(levels->currentLevelIndex, 0);
    EXPECT_EQ(levels->currentLevel.path, "assets/data/levels/level8.tmx");
}

}  // namespace
