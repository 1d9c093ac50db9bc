#include "game/PlayState.h"

#include <gtest/gtest.h>

#include "arc/ArcCamera.h"
#include "arc/input/keyboard/ArcKey.h"
#include "game/GameLoopFixture.h"
#include "game/entities/virtual/Player.h"
#include "game/entities/virtual/enemies/EnemyBase.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HUD.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "game/substates/CountDownSubState.h"

using arc::ArcG;
using game::PlayerTypes;
using game::PlayState;
using game::Reg;

namespace {

class PlayStateTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        game::helpers::ControlBox::setupManager();
        step();
    }
    /// A new game with the character, run until the count-down has closed.
    std::shared_ptr<PlayState> startGame(PlayerTypes type = PlayerTypes::Health) {
        ArcG::switchState(arc::make<PlayState>(type, true));
        step();
        auto play = current();
        for (int i = 0; i < 300 && play->subState; ++i) step();
        return play;
    }
    static std::shared_ptr<PlayState> current() { return std::dynamic_pointer_cast<PlayState>(ArcG::get_state()); }
};

TEST_F(PlayStateTest, ANewGameBuildsLevelOneAndPlaysAfterTheCountDown) {
    auto play = startGame();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->subState, nullptr);
    ASSERT_NE(play->get_player(), nullptr);
    EXPECT_EQ(play->totalEnemies, 2);
    EXPECT_EQ(play->enemiesLeft, 2);
    EXPECT_EQ(PlayState::lives, 3);
    EXPECT_EQ(play->palette, 1);
    steps(30);
}

}  // namespace
