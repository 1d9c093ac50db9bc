#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "arc/input/keyboard/ArcKey.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRandom.h"
#include "game/GameLoopFixture.h"
#include "game/PlayState.h"
#include "game/entities/virtual/Player.h"
#include "game/entities/virtual/enemies/EnemyBase.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "game/substates/SummarySubState.h"
#include "support/FolderWrites.h"

using arc::ArcG;
using arc::ArcKey;
using game::PlayState;
using game::Reg;
using EnemyBase = game::entities::virtual_::enemies::EnemyBase;

namespace {

/// A key edge before the step of that frame (counted from the end of the count-down).
struct Input {
    int  frame;
    int  key;
    bool down;
};

/// Level 1 with the default character: the two robots walk right, the second turns at the wall and meets the first
/// near x 332 around frame 184. A shot fired at frame 130 reaches them as they overlap: the hit robot is pulled
/// into the other, which is defeated, and comes to rest stunned. Walking right from frame 200 kicks it.
const Input SCRIPT[] = {
    {130, ArcKey::X, true},
    {131, ArcKey::X, false},
    {200, ArcKey::RIGHT, true},
    {420, ArcKey::RIGHT, false},
};
constexpr int PLAYED_FRAMES = 900;

/// The real loop on level 1 from a new game, with key edges as the stage's key events apply them.
class PlayLevelOne : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        game::helpers::ControlBox::setupManager();
        step();
    }

    std::shared_ptr<PlayState> startGame() {
        ArcG::random->set_currentSeed(20261217);
        ArcG::switchState(lang::make<PlayState>(game::PlayerTypes::Health, true));
        step();
        auto play = current();
        while (play->subState) step();
        return play;
    }
    static std::shared_ptr<PlayState> current() { return std::dynamic_pointer_cast<PlayState>(ArcG::get_state()); }

    /// What the run did, frame by frame.
    struct Run {
        std::vector<uint64_t> hashes;
        int                   pulledInto = -1;  // frame of the first defeat
        int                   kicked = -1;      // frame of the second
        int                   summaryOpened = -1;
        int                   nextStage = -1;
        int                   livesLost = 0;
    };

    Run play() {
        Run    run;
        auto   stage = startGame();
        auto   first = stage;
        size_t next = 0;
        for (int frame = 0; frame < PLAYED_FRAMES; ++frame) {
            for (; next < std::size(SCRIPT) && SCRIPT[next].frame == frame; ++next)
                key(SCRIPT[next].key, SCRIPT[next].down);
            step();
            auto now = current();
            if (now != first && run.nextStage < 0) run.nextStage = frame;
            if (now == first) {
                if (Reg::totalScore >= 100 && run.pulledInto < 0) run.pulledInto = frame;
                if (now->enemiesLeft == 0 && run.kicked < 0) run.kicked = frame;
                if (now->subState == now->get_levelEnd() && run.summaryOpened < 0) run.summaryOpened = frame;
            }
            run.hashes.push_back(hashOf(*now, frame));
        }
        run.livesLost = 3 - PlayState::lives;
        return run;
    }

    /// Positions and velocities of the player and the robots, score, lives and the random state.
    static uint64_t hashOf(PlayState& play, int frame) {
        uint64_t hash = 1469598103934665603ull;
        auto     mix = [&](double value) {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        };
        mix(frame);
        if (auto player = play.get_player()) {
            mix(player->get_x());
            mix(player->get_y());
            mix(player->vel->get_x());
            mix(player->vel->get_y());
        }
        play.mgrpHazardVictims->forEach(lang::detached([&](const std::shared_ptr<arc::ArcBasic>& member) {
            auto* robot = dynamic_cast<EnemyBase*>(member.get());
            mix(robot->get_x());
            mix(robot->get_y());
            mix(robot->velocity->get_x());
            mix(robot->velocity->get_y());
            mix(robot->get_alive());
        }));
        mix(Reg::totalScore);
        mix(PlayState::lives);
        mix(ArcG::random->get_currentSeed());
        return hash;
    }
};

TEST_F(PlayLevelOne, PullARobotIntoAnotherKickTheStunnedOneAndReachLevelTwoTheSameWayTwice) {
    const Run first = play();
    EXPECT_GT(first.pulledInto, 130) << "the pulled robot defeats the other";
    EXPECT_GT(first.kicked, first.pulledInto) << "the stunned robot is kicked";
    EXPECT_EQ(Reg::totalScore, 200) << "two defeats more than 2.6 s apart: 100 each";
    EXPECT_EQ(first.livesLost, 0);
    EXPECT_GT(first.summaryOpened, first.kicked) << "the level-end summary follows the last robot's removal";
    EXPECT_GT(first.nextStage, first.summaryOpened + 300) << "5.2 s of summary";
    EXPECT_EQ(game::helpers::levelstuff::LevelManager::get_instance()->currentLevel.path,
              "assets/data/levels/level2.tmx");
    ASSERT_NE(current(), nullptr);

    // A new game from the title: everything a game starts from is reset by the play state itself.
    const Run second = play();
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (size_t i = 0; i < first.hashes.size(); ++i) {
        ASSERT_EQ(first.hashes[i], second.hashes[i]) << "the runs part at frame " << i;
    }
}

}  // namespace

TEST_F(PlayLevelOne, AStageIsPlayedWithoutWritingASaveFile) {
    // The first start writes its slots while the stage is set up; from the end of the count-down on, two
    // knock-outs, a new session best and the level-end summary must not write anything.
    auto stage = startGame();
    ASSERT_TRUE(storage.exists("game.sol"));
    FolderWrites writes(storage.dir);
    ASSERT_TRUE(writes.watching());
    size_t next = 0;
    for (int frame = 0; frame < PLAYED_FRAMES && current() == stage; ++frame) {
        for (; next < std::size(SCRIPT) && SCRIPT[next].frame == frame; ++next)
            key(SCRIPT[next].key, SCRIPT[next].down);
        step();
    }
    EXPECT_EQ(Reg::totalScore, 200) << "the script played the stage through";
    EXPECT_EQ(Reg::highScore, 200);
    EXPECT_EQ(writes.take(), std::vector<std::string>{}) << "files written during play";
}
