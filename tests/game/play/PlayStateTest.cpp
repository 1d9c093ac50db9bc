/*
 * Runs the play state in the real game loop and checks its rules: lives, scoring, the freeze, the
 * power-up schedule, restarts, explosions and which sub-state opens when several are asked for.
 * Most tests start a game, wait for the count-down to close, call into the state or press keys,
 * and then step the loop. A state change or a sub-state request takes effect in a later step, so
 * checks on them come after one. Score, lives and the power-up schedule are static and outlive a
 * single play state, which is why several tests check what a new game or a restart does to them.
 */
#include "game/PlayState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcSprite.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/text/ArcText.h"
#include "game/GameLoopFixture.h"
#include "game/entities/virtual/Player.h"
#include "game/entities/virtual/Powerup.h"
#include "game/entities/virtual/enemies/EnemyBase.h"
#include "game/helpers/ComboBox.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HUD.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/effects/ScoreText.h"
#include "game/helpers/effects/TempSpriteSpawner.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "game/substates/CountDownSubState.h"
#include "game/substates/PauseSubState.h"
#include "game/substates/SummarySubState.h"
#include "support/ArcCameraAccess.h"

using arc::ArcG;
using arc::ArcKey;
using game::PlayerTypes;
using game::PlayState;
using game::Reg;
using game::entities::virtual_::PU;
using EnemyBase = game::entities::virtual_::enemies::EnemyBase;

namespace {

// The title menu comes from a plain function: a lambda that holds anything cannot become one.
using MenuFactory = decltype(game::PlayState::makeMenu);
// The init capture gives the lambda a member, and only a captureless lambda converts to a function
// pointer. If the factory became a std::function, the assignment would compile and this assertion
// would fail.
static_assert(!std::is_assignable_v<MenuFactory&, decltype([made = 0] { return std::shared_ptr<arc::ArcState>(); })>);

/// A member of the play state that runs `action` in its next update, as a robot's own update removes it.
class MemberProbe : public arc::ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "test.MemberProbe";
    std::function<void()>        action;

    void update(double elapsed) override {
        arc::ArcBasic::update(elapsed);
        // The action is taken out before it runs, so it runs once, and an action that sets a new
        // one leaves that for the next update.
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class PlayStateTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        game::helpers::ControlBox::setupManager();
        step();
    }
    /// A new game with the character, run until the count-down has closed.
    std::shared_ptr<PlayState> startGame(PlayerTypes type = PlayerTypes::Health) {
        ArcG::switchState(lang::make<PlayState>(type, true));
        step();
        auto play = current();
        // The limit is five seconds at 60 steps a second. A count-down that never closes then
        // leaves its sub-state open for the test to find instead of hanging the run.
        for (int i = 0; i < 300 && play->subState; ++i) step();
        return play;
    }
    static std::shared_ptr<PlayState> current() { return std::dynamic_pointer_cast<PlayState>(ArcG::get_state()); }
    // The pointers are borrowed from the group, so they must not be used once the stage is gone. A
    // member that is no robot would show up as null.
    static std::vector<EnemyBase*>    robots(PlayState& play) {
           std::vector<EnemyBase*> found;
           play.mgrpHazardVictims->forEach(lang::detached([&](const std::shared_ptr<arc::ArcBasic>& member) {
            found.push_back(dynamic_cast<EnemyBase*>(member.get()));
        }));
           return found;
    }
    // Items are found by their place in the HUD: 0 is the score, 1 the stage and 2 the lives left.
    // The place must hold a text, as the cast is not checked.
    static std::string hudText(PlayState& play, int item) {
        return std::dynamic_pointer_cast<arc::ArcText>((*play.hud->members)[item])->get_text();
    }

    /// An explosion of the play state's pool coming to life: in which step (counted from 1), which member, where.
    struct Blast {
        int    step, member;
        double x, y;
    };
    using Effects = std::vector<std::shared_ptr<game::helpers::effects::TempSprite>>;
    // The list shares ownership of the effects, so they can still be watched after the stage that
    // held the pool has been left.
    static Effects membersOf(const game::helpers::effects::TempSpriteSpawner& pool) {
        Effects members;
        for (int i = 0; i < pool.length; ++i) members.push_back(pool.at(i));
        return members;
    }
    /// Runs `count` steps and notes every one of the effects that comes to life in them.
    std::vector<Blast> blastsIn(const Effects& effects, int count) {
        // Taken before the first step, so an effect already alive at the start is not counted as a
        // new blast.
        std::vector<bool> wasAlive;
        for (const auto& effect : effects) wasAlive.push_back(effect->get_alive());
        std::vector<Blast> blasts;
        for (int s = 1; s <= count; ++s) {
            step();
            for (size_t i = 0; i < effects.size(); ++i) {
                const auto& effect = effects[i];
                // Only the change from dead to alive counts. An effect that ends and restarts
                // within one step looks alive throughout and is missed.
                if (effect->get_alive() && !wasAlive[i]) {
                    blasts.push_back({s, int(i), effect->get_x(), effect->get_y()});
                }
                wasAlive[i] = effect->get_alive();
            }
        }
        return blasts;
    }
};

TEST_F(PlayStateTest, ANewGameBuildsLevelOneAndPlaysAfterTheCountDown) {
    auto play = startGame();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->subState, nullptr);
    ASSERT_NE(play->get_player(), nullptr);
    EXPECT_EQ(play->totalEnemies, 2);
    EXPECT_EQ(play->enemiesLeft, 2);
    EXPECT_EQ(play->palette, 1);
    EXPECT_EQ(hudText(*play, 0), "Score: 0");
    EXPECT_EQ(hudText(*play, 1), "Stage: 01");
    EXPECT_EQ(hudText(*play, 2), "Rest:  03");
    ASSERT_NE(play->get_spawnMarker(), nullptr);
    EXPECT_FALSE(play->get_spawnMarker()->get_visible()) << "the start marker shows nothing";
    EXPECT_EQ(play->get_spawnMarker()->get_x(), play->playerSpawnPoint->get_x());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(dynamic_cast<game::entities::virtual_::Powerup*>(play->get_entityArray()[i].get())) << i;
    }
}

TEST_F(PlayStateTest, EveryLevelBuildsAStageWithItsPlayerRobotsAndPalette) {
    startGame();
    auto levels = game::helpers::levelstuff::LevelManager::get_instance();
    // The index counts from zero while the palette goes by stage number from one, hence the + 1
    // below. The stages are not played: each is checked with its count-down still open.
    for (int index = 0; index < game::helpers::levelstuff::LevelManager::LEVEL_COUNT; ++index) {
        SCOPED_TRACE(index + 1);
        levels->setLevelNumber(index);
        step();
        auto play = current();
        ASSERT_NE(play, nullptr);
        ASSERT_NE(play->get_player(), nullptr);
        EXPECT_GE(play->totalEnemies, 2);
        EXPECT_LE(play->totalEnemies, 12);
        EXPECT_EQ(play->palette, PlayState::paletteOfStage(index + 1));
        EXPECT_EQ(play->subState, play->get_countDown());
    }
    // The ranges are uneven: stage 10 still has the first palette and 11 the second, but 20
    // already has the third and 40 is back at the first.
    struct Case {
        int stage, palette;
    } cases[] = {{1, 1}, {10, 1}, {11, 2}, {19, 2}, {20, 3}, {30, 4}, {39, 4}, {40, 1}, {50, 1}};
    for (const auto& c : cases) EXPECT_EQ(PlayState::paletteOfStage(c.stage), c.palette) << c.stage;
}

TEST_F(PlayStateTest, EachCharacterStartsWithItsOwnLivesAndTheFourthDefeatEndsTheDefaultGame) {
    // The comma operator starts the game first and reads the static count afterwards, so the value
    // belongs to the new game.
    EXPECT_EQ((startGame(PlayerTypes::Power), PlayState::lives), 2);
    auto play = startGame(PlayerTypes::Health);
    EXPECT_EQ(PlayState::lives, 3);
    // Three defeats take the count from 3 to 0 and play goes on. Only the next one, with nothing
    // left to take, asks for the game end.
    for (int i = 0; i < 3; ++i) play->onPlayerDefeated();
    EXPECT_EQ(PlayState::lives, 0);
    EXPECT_EQ(hudText(*play, 2), "Rest:  00");
    EXPECT_EQ(play->subState, nullptr);
    play->onPlayerDefeated();
    step();
    EXPECT_EQ(play->subState, play->get_gameEnd());
}

TEST_F(PlayStateTest, TheKthDefeatOfAChainScoresKTimesAHundredAndFreezesSevenFrames) {
    auto play = startGame();
    auto both = robots(*play);
    ASSERT_EQ(both.size(), 2u);
    both[0]->defeat();
    EXPECT_EQ(Reg::totalScore, 100);
    EXPECT_TRUE(play->get_frozen());
    // The combo timer runs down only when members are updated, so it serves as the clock that
    // shows whether the stage is frozen.
    const double open = play->comboBox->get_timer();
    // 0.13 s is 7.8 steps: after seven the freeze still holds, and the eighth ends it.
    steps(7);
    EXPECT_TRUE(play->get_frozen()) << "0.13 s at 60 steps per second";
    EXPECT_EQ(play->comboBox->get_timer(), open) << "members are not updated during the freeze";
    step();
    EXPECT_FALSE(play->get_frozen());
    EXPECT_LT(play->comboBox->get_timer(), open);
    // The combo is still open, so this second defeat is worth 200 and brings the total to 300.
    both[1]->defeat();
    EXPECT_EQ(Reg::totalScore, 300);
    EXPECT_EQ(hudText(*play, 0), "Score: 300");
    EXPECT_EQ(play->comboBox->maxCombo, 2);
}

TEST_F(PlayStateTest, ClearingTheStageShowsTheSummaryAndBuildsLevelTwo) {
    auto play = startGame();
    for (auto* robot : robots(*play)) robot->defeat();
    // Watches the old state without keeping it alive. The test's own pointer is cleared further
    // down, as it would otherwise hold the state itself.
    std::weak_ptr<PlayState> first = play;
    int                      frames = 0;
    // Ends when the summary opens; the limit of 600 steps stops the wait if it never does.
    while (current() == play && frames < 600) {
        step();
        ++frames;
        if (play->subState == play->get_levelEnd()) break;
    }
    ASSERT_EQ(play->subState, play->get_levelEnd()) << "opened once the last robot is removed";
    EXPECT_EQ(play->get_levelEnd()->get_lines()->get_text(), "Score: 300\nMax Combo: 2");
    play = nullptr;
    // 5.5 seconds, enough for the summary to run out by itself and the next stage to be built.
    steps(330);
    auto next = current();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(first.expired()) << "the stage's play state is freed";
    EXPECT_EQ(game::helpers::levelstuff::LevelManager::get_instance()->currentLevelIndex, 1);
    EXPECT_EQ(Reg::biggestCombo, 2);
    // Lets the second stage's count-down pass before its HUD is read. The score carries over from
    // the first stage.
    steps(300);
    EXPECT_EQ(hudText(*next, 1), "Stage: 02");
    EXPECT_EQ(hudText(*next, 0), "Score: 300");
}

TEST_F(PlayStateTest, PowerUpsComeEveryFifthDefeatInTheirOrder) {
    auto            play = startGame();
    std::vector<PU> spawned;
    for (int defeat = 1; defeat <= 35; ++defeat) {
        const int before = PlayState::currentPowerupNumber;
        play->calculatePowerup();
        // The number moves on only when a power-up is brought, so its value before the call is the
        // index of the one that came.
        if (PlayState::currentPowerupNumber != before)
            spawned.push_back(game::entities::virtual_::Powerup::array[before]);
        if (defeat % 5 != 0) {
            EXPECT_EQ(PlayState::currentPowerupNumber, before) << defeat;
        }
    }
    // 35 defeats bring seven power-ups, at 5, 10 and so on to 35. The order has six entries, so
    // the seventh is the first one again.
    EXPECT_EQ(spawned,
              (std::vector<PU>{PU::score, PU::combo, PU::ghost, PU::stun, PU::life, PU::invincible, PU::score}));
}

TEST_F(PlayStateTest, ThePowerUpScheduleWrittenFromOutsideDecidesTheNextPowerUpUntilANewGame) {
    using game::entities::virtual_::Powerup;
    auto play = startGame();
    /// The type of the power-up the next defeat brings, or nothing when it brings none.
    auto nextDefeatBrings = [&]() -> std::optional<PU> {
        std::vector<bool> before;
        for (int i = 0; i < play->grpPowerups->length; ++i) before.push_back(play->grpPowerups->at(i)->get_exists());
        play->calculatePowerup();
        for (int i = 0; i < play->grpPowerups->length; ++i) {
            auto powerup = std::dynamic_pointer_cast<Powerup>(play->grpPowerups->at(i));
            if (powerup->get_exists() && !before[i]) return powerup->get_type();
        }
        return std::nullopt;
    };
    // A counter of 1 means that the next defeat brings one. Index 4 is the life, after score,
    // combo, ghost and stun; afterwards the counter is back at 5 and the index has moved to 5.
    PlayState::toNextItem = 1;
    PlayState::currentPowerupNumber = 4;
    EXPECT_EQ(nextDefeatBrings(), PU::life);
    EXPECT_EQ(PlayState::toNextItem, 5);
    EXPECT_EQ(PlayState::currentPowerupNumber, 5);
    // From 3 the defeat only counts down to 2 and brings nothing.
    PlayState::toNextItem = 3;
    EXPECT_EQ(nextDefeatBrings(), std::nullopt);
    EXPECT_EQ(PlayState::toNextItem, 2);

    // One past the last index and one before the first. Both fall back to index 0, the score, and
    // leave 1 as the next.
    for (int outside : {6, -1}) {
        PlayState::toNextItem = 1;
        PlayState::currentPowerupNumber = outside;
        EXPECT_EQ(nextDefeatBrings(), PU::score) << outside << " starts the schedule again";
        EXPECT_EQ(PlayState::currentPowerupNumber, 1) << outside;
    }

    // Neither value is the one a new game starts with, so a reset that did not happen would show.
    PlayState::toNextItem = 2;
    PlayState::currentPowerupNumber = 3;
    startGame();
    EXPECT_EQ(PlayState::toNextItem, 5) << "a new game starts the schedule again";
    EXPECT_EQ(PlayState::currentPowerupNumber, 0);
}

TEST_F(PlayStateTest, AScorePowerUpAddsFiveHundredAndALifeOneRest) {
    auto play = startGame();
    auto powerup = lang::make<game::entities::virtual_::Powerup>(30, 30, PU::score);
    // Opens a combo first, so that a multiplier wrongly applied to the 500 points would show in
    // the total.
    play->comboBox->forceIncrease(3);
    play->processPowerup(*powerup);
    EXPECT_EQ(Reg::totalScore, 500) << "no multiplier";
    powerup->set_type(PU::life);
    play->processPowerup(*powerup);
    EXPECT_EQ(PlayState::lives, 4);
    EXPECT_EQ(hudText(*play, 2), "Rest:  04");
}

TEST_F(PlayStateTest, TheFirstFrameAfterThePauseClosesIsSkipped) {
    auto play = startGame();
    // Gives the combo timer something to count down; below it shows in which steps the members
    // were updated.
    play->comboBox->forceIncrease(1);
    tap(ArcKey::ESCAPE);
    step();
    ASSERT_EQ(play->subState, play->get_subPause());
    const double open = play->comboBox->get_timer();
    tap(ArcKey::C);  // "Resume"
    while (play->subState) step();
    EXPECT_TRUE(play->get_justResumed());
    const double atResume = play->comboBox->get_timer();
    step();
    EXPECT_FALSE(play->get_justResumed());
    EXPECT_EQ(play->comboBox->get_timer(), atResume) << "no member update in the skipped frame";
    step();
    EXPECT_LT(play->comboBox->get_timer(), atResume);
    // At most one step of play may be lost between opening the pause and resuming; the small
    // addition allows for rounding.
    EXPECT_LE(open - atResume, 1.0 / 60 + 1e-9);
}

TEST_F(PlayStateTest, TheBestComboOfTheLastStageCountsAndANewGameStartsFromNone) {
    // A leftover from an earlier game, which must neither survive the start nor beat the 2 reached
    // below.
    Reg::biggestCombo = 7;
    auto play = startGame();
    EXPECT_EQ(Reg::biggestCombo, 0);
    play->comboBox->forceIncrease(1);
    play->comboBox->forceIncrease(1);
    // The stage is not cleared here, so its best combo has to be taken over by the game end
    // itself.
    play->endTheGame();
    step();
    EXPECT_EQ(Reg::biggestCombo, 2);
    EXPECT_EQ(play->get_gameEnd()->get_lines()->get_text(), "Final Score: 0\nBest Combo: 2");
}

TEST_F(PlayStateTest, ScoreTextsBelongToTheirGroupOnly) {
    auto play = startGame();
    int  direct = 0;
    play->forEach(lang::detached([&](const std::shared_ptr<arc::ArcBasic>& member) {
        // The comparison adds 1 for each score text that the state holds as a direct member.
        direct += dynamic_cast<game::helpers::effects::ScoreText*>(member.get()) != nullptr;
    }));
    EXPECT_EQ(direct, 0) << "a score text updated by the state too would rise at twice its rate";
}

TEST_F(PlayStateTest, TheRestartFromThePauseRebuildsTheStageKeepingScoreAndLivesOfTheMoment) {
    auto         play = startGame();
    const double startX = play->get_player()->get_x();
    const double startY = play->get_player()->get_y();
    // Sets up values that differ from a new game's: 100 points, and one defeat off the power-up
    // counter, from 5 to 4. The next line takes a life, from 3 to 2.
    robots(*play)[0]->defeat();
    play->onPlayerDefeated();
    // Moves the player off the start, so that finding it there after the restart proves the stage
    // was rebuilt.
    key(ArcKey::RIGHT, true);
    steps(30);
    key(ArcKey::RIGHT, false);
    ASSERT_NE(play->get_player()->get_x(), startX);
    tap(ArcKey::ESCAPE);
    step();
    ASSERT_EQ(play->subState, play->get_subPause());
    auto oldMusic = ArcG::sound->music;
    ASSERT_NE(oldMusic, nullptr);
    std::weak_ptr<PlayState> first = play;

    // The music is checked before any step: it must stop in this call, not when the new stage is
    // built.
    play->get_subPause()->restartStage();
    EXPECT_EQ(ArcG::sound->music, nullptr);
    EXPECT_FALSE(oldMusic->get_playing()) << "the old track does not play on under the new one";
    // The test's own pointer has to go before the step, or the old state could not be freed.
    play = nullptr;
    step();
    auto again = current();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(first.expired()) << "the abandoned stage is freed";
    EXPECT_EQ(again->subState, again->get_countDown()) << "the stage starts again behind the count-down";
    EXPECT_EQ(game::helpers::levelstuff::LevelManager::get_instance()->currentLevelIndex, 0);
    EXPECT_EQ(again->totalEnemies, 2);
    EXPECT_EQ(again->enemiesLeft, 2);
    for (auto* robot : robots(*again)) EXPECT_TRUE(robot->get_alive());
    EXPECT_EQ(again->get_player()->get_x(), startX);
    EXPECT_EQ(again->get_player()->get_y(), startY);
    EXPECT_EQ(again->comboBox->maxCombo, 0);
    EXPECT_EQ(Reg::totalScore, 100) << "points won in the abandoned attempt stay";
    EXPECT_EQ(PlayState::lives, 2);
    EXPECT_EQ(PlayState::toNextItem, 4);
    EXPECT_EQ(hudText(*again, 0), "Score: 100");
    EXPECT_EQ(hudText(*again, 1), "Stage: 01");
    EXPECT_EQ(hudText(*again, 2), "Rest:  02");
    ASSERT_NE(ArcG::sound->music, nullptr);
    EXPECT_NE(ArcG::sound->music, oldMusic);
    EXPECT_TRUE(ArcG::sound->music->get_playing()) << "the stage's track from its start";
}

TEST_F(PlayStateTest, ThePauseKeyInTheStepTheLastRobotLeavesDoesNotKeepTheStageFromEnding) {
    auto play = startGame();
    auto both = robots(*play);
    both[0]->defeat();
    both[1]->defeat();
    while (play->get_frozen()) step();
    auto probe = lang::make<MemberProbe>();
    play->add(probe);
    // Removes the robot from inside a member update, in the same step that sees the pause key, so
    // both requests meet in one step.
    probe->action = [last = both[1]] { last->kill(); };
    key(ArcKey::ESCAPE, true);
    step();
    key(ArcKey::ESCAPE, false);
    EXPECT_EQ(play->subState, play->get_levelEnd()) << "the summary, requested before the pause in the step";
    for (int i = 0; i < 600 && current() == play; ++i) step();
    EXPECT_EQ(game::helpers::levelstuff::LevelManager::get_instance()->currentLevelIndex, 1) << "level two";
}

TEST_F(PlayStateTest, ThePauseKeyInTheStepTheLastLifeEndsStillEndsTheGame) {
    // The player's defeat asks for its respawn after the pause check of the step: first count the steps.
    auto play = startGame();
    // With no lives left, the coming defeat ends the game instead of bringing the player back.
    PlayState::lives = 0;
    play->get_player()->defeat();
    // Hides the fixture's function of the same name, so the loops in this test call step() one at
    // a time.
    int steps = 0;
    while (play->subState != play->get_gameEnd() && steps < 300) {
        step();
        ++steps;
    }
    ASSERT_EQ(play->subState, play->get_gameEnd());

    play = startGame();
    PlayState::lives = 0;
    play->get_player()->defeat();
    // Replays the run up to one step short of the game end, so the key goes down in exactly the
    // step that ends it. This relies on both runs taking the same number of steps.
    for (int i = 1; i < steps; ++i) step();
    ASSERT_EQ(play->subState, nullptr);
    key(ArcKey::ESCAPE, true);
    step();
    key(ArcKey::ESCAPE, false);
    EXPECT_EQ(play->subState, play->get_gameEnd());
}

TEST_F(PlayStateTest, OfTheRequestsOfOneStepTheGameEndComesFirstThenTheStageEndThenThePause) {
    auto                                    play = startGame();
    const std::shared_ptr<arc::ArcSubState> pause = play->get_subPause();
    const std::shared_ptr<arc::ArcSubState> stageEnd = play->get_levelEnd();
    const std::shared_ptr<arc::ArcSubState> gameEnd = play->get_gameEnd();
    struct Case {
        std::vector<std::shared_ptr<arc::ArcSubState>> requests;
        std::shared_ptr<arc::ArcSubState>              opened;
    } const cases[] = {
        {{stageEnd, pause}, stageEnd}, {{pause, stageEnd}, stageEnd},  {{gameEnd, pause}, gameEnd},
        {{pause, gameEnd}, gameEnd},   {{stageEnd, gameEnd}, gameEnd}, {{gameEnd, stageEnd}, gameEnd},
        {{pause, pause}, pause},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The requests are only collected here; the step that follows picks one of them to open.
        for (const auto& request : cases[i].requests) play->openSubState(request);
        step();
        EXPECT_EQ(play->subState, cases[i].opened) << i;
        play->closeSubState();
        step();
        // Nothing may be open now: the request that lost is dropped rather than opened later, and
        // the next case starts clean.
        ASSERT_EQ(play->subState, nullptr);
    }
}

}  // namespace

TEST_F(PlayStateTest, BlowingUpARobotShakesTheCameraThenSetsOffFiveExplosionsAtItsCentreEveryFifteenHundredths) {
    auto play = startGame();
    auto pool = play->get_explosionSpawner();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->length, 3);
    EXPECT_NE(std::find(play->members->begin(), play->members->end(), pool), play->members->end())
        << "the pool is on the stage";
    auto*        robot = robots(*play)[0];
    // The centre is noted before the call, since the blasts must appear where the robot was at
    // that moment.
    const double centreX = robot->get_centerX();
    const double centreY = robot->get_centerY();

    play->blowUpEnemy(*robot);
    EXPECT_EQ(arc::test::ArcCameraAccess::shakeIntensity(*ArcG::camera), 0.01);
    EXPECT_EQ(arc::test::ArcCameraAccess::shakeDuration(*ArcG::camera), 0.1);
    // 75 steps are 1.25 s. The fifth blast is due at 0.75 s, step 45, which leaves about 30 steps
    // for it to play out.
    const auto blasts = blastsIn(membersOf(*pool), 75);

    ASSERT_EQ(blasts.size(), 5u);
    for (size_t k = 0; k < blasts.size(); ++k) {
        SCOPED_TRACE(k);
        // The blasts are due at steps 9, 18, 27, 36 and 45, and each may be off by one step.
        EXPECT_NEAR(blasts[k].step / 60.0, 0.15 * double(k + 1), 1 / 60.0 + 1e-9);
        // Five blasts from three members give 0, 1, 2, 0, 1. Member 0 goes off near step 9 and
        // again near 36, so it must have died in between to be seen twice.
        EXPECT_EQ(blasts[k].member, int(k % 3)) << "the pool's members in turn";
        EXPECT_EQ(blasts[k].x, centreX) << "where the robot was when it blew up";
        EXPECT_EQ(blasts[k].y, centreY);
    }
    for (const auto& explosion : membersOf(*pool)) EXPECT_FALSE(explosion->get_alive()) << "each played out";
}

TEST_F(PlayStateTest, AStageLeftWhileARobotBlowsUpSetsOffNothingMore) {
    auto       play = startGame();
    // Held by the test, so the old stage's explosions can be watched after the restart.
    const auto explosions = membersOf(*play->get_explosionSpawner());
    play->blowUpEnemy(*robots(*play)[0]);
    // The first blast is due at step 9 and the second at 18, so ten steps leave four still to come
    // when the stage is left.
    ASSERT_EQ(blastsIn(explosions, 10).size(), 1u);
    play->restartCurrentStage();
    step();
    ASSERT_NE(current(), play);
    // The last of the four would have come about 35 steps after the restart, well within these 60.
    EXPECT_TRUE(blastsIn(explosions, 60).empty());
    // The new stage's own pool must stay quiet too, in case a pending blast were carried over to
    // it.
    EXPECT_TRUE(blastsIn(membersOf(*current()->get_explosionSpawner()), 60).empty());
}
