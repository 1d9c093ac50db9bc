/*
 * Steps a robot through its Patrol, Affected, Stun and Defeat states and checks which transition
 * wins when several are due. Calls such as affect, defeat, stun and recover act on the robot
 * between frames, and the machine changes state when it is next updated. Most tests therefore make
 * a request, run a counted number of frames and compare the states or the messages collected in
 * told. The row numbers in the messages refer to the order in which transitions are tried. The
 * last test leaves the machine aside and places the robot by hand to check its floor and wall
 * probes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arc/animation/ArcAnimationController.h"
#include "game/entities/EnemyLoop.h"
#include "game/entities/magnetics/enemies/BasicEnemy.h"
#include "game/entities/virtual/enemies/EnemyBaseTestAccess.h"
#include "game/helpers/effects/DizzyStars.h"
#include "game/helpers/effects/Flasher.h"

using game::entities::magnetics::enemies::BasicEnemy;
using game::entities::virtual_::enemies::EnemyBaseTestAccess;
using game::helpers::effects::FlasherState;

namespace {

class EnemyStateMachineTest : public gametest::EnemyLoop {
protected:
    void SetUp() override {
        EnemyLoop::SetUp();
        // Thirteen rows with floor only in row 12, whose top is at 12 * 16 = 192.
        level({"", "", "", "", "", "", "", "", "", "", "", "", "##########################"});
        enemy = robot<BasicEnemy>(200, 176);
        frames(10);
        // Drops anything reported during setup, because tests compare told as a whole.
        told.clear();
    }
    /// The state after each of the next `count` frames.
    std::vector<std::string> states(int count) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            frames(1);
            seen.push_back(stateOf(*enemy));
        }
        return seen;
    }
    /// Stunned by a pull of 0, with `steps` stun steps run.
    void stunnedFor(int steps) {
        pullAndWatch(*enemy, 0);
        // A failed ASSERT returns from this helper only, which is why it must be void; the calling
        // test carries on.
        ASSERT_TRUE(enemy->get_isStunned());
        frames(steps);
    }

    std::shared_ptr<BasicEnemy> enemy;
};

}  // namespace

TEST_F(EnemyStateMachineTest, APullWinsOverADefeatInPatrolAndTheDefeatWaitsForTheStun) {
    // At the 1.5 a frame measured in a later test, a pull of 6 lasts four frames: three end in
    // Affected, the fourth in Stun, and the waiting defeat takes the fifth.
    enemy->affect(-6);
    enemy->defeat();
    EXPECT_EQ(states(5), (std::vector<std::string>{"Affected", "Affected", "Affected", "Stun", "Defeat"}))
        << "row 1 before row 4; no row leads from Affected to Defeat";
    EXPECT_EQ(enemy->get_allowCollisions(), 0) << "it slid with its collisions off";
    EXPECT_EQ(told, (std::vector<std::string>{"attracted", "defeated while alive", "stopped"}));
    EXPECT_EQ(states(30), std::vector<std::string>(30, "Defeat")) << "no row leaves Defeat";
}

TEST_F(EnemyStateMachineTest, ADefeatDuringTheStunExitsItBeforeTheDefeatBegins) {
    stunnedFor(30);
    enemy->defeat();
    frames(1);
    EXPECT_EQ(stateOf(*enemy), "Defeat");
    EXPECT_TRUE(enemy->isDangerous) << "the stun's exit made it dangerous again, to no effect";
    EXPECT_EQ(enemy->get_flasher()->get__state(), FlasherState::flashing) << "stopped on exit, flashing again";
    // The defeat throws the robot upwards at 90, and one step of downward acceleration at 300 has
    // already been applied; with a step of 1/60 second that gives -85.
    EXPECT_EQ(enemy->velocity->get_y(), -90 + 300 * arc::ArcG::elapsed);
}

TEST_F(EnemyStateMachineTest, ADefeatInTheStepTheStunRunsOutPassesThroughOnePatrolStep) {
    // Stops one frame short, so the timer runs out in the same step that first sees the defeat.
    stunnedFor(stunFrames() - 1);
    ASSERT_EQ(stateOf(*enemy), "Stun");
    enemy->defeat();
    // Cleared after defeat, which reports at the call itself and not on entering the state; only
    // what the two frames add is compared.
    told.clear();
    EXPECT_EQ(states(2), (std::vector<std::string>{"Patrol", "Defeat"})) << "row 3 before row 6, then row 4";
    EXPECT_EQ(told, (std::vector<std::string>{"stopped"}));
}

TEST_F(EnemyStateMachineTest, StunnedAndIsStunnedDifferWithinTheStep) {
    enemy->affect(-2);
    frames(1);
    ASSERT_EQ(stateOf(*enemy), "Affected");
    // The pulled step that stops the robot sets `stunned`; the machine follows at the end of that step.
    enemy->fsm->update(arc::ArcG::elapsed);
    EXPECT_TRUE(enemy->stunned);
    EXPECT_TRUE(enemy->get_isStunned());
    EXPECT_EQ(enemy->get_stars()->animation->get_name(), "spin3");
    // recover clears the flag at once, while get_isStunned follows the machine and changes only
    // with the next update.
    enemy->recover();
    EXPECT_FALSE(enemy->stunned);
    EXPECT_TRUE(enemy->get_isStunned()) << "until the machine has left the stun";
    enemy->fsm->update(arc::ArcG::elapsed);
    EXPECT_EQ(stateOf(*enemy), "Patrol");
    EXPECT_FALSE(enemy->get_isStunned());
}

TEST_F(EnemyStateMachineTest, ARepeatedStunRestartsTheTimerAndTheStars) {
    // With steps of 1/60 second, 90 of them use up 1.5 of the 3.0 seconds, which leaves two stars
    // spinning. The checks after stun run without another frame, so the restart happens within the
    // call.
    stunnedFor(90);
    EXPECT_EQ(enemy->get_stars()->animation->get_name(), "spin2");
    enemy->stun();
    EXPECT_EQ(EnemyBaseTestAccess::stunTimer(*enemy), 3.0);
    EXPECT_EQ(enemy->get_stars()->animation->get_name(), "spin3");
    EXPECT_EQ(EnemyBaseTestAccess::starCounter(*enemy), 3);
}

TEST_F(EnemyStateMachineTest, APullDuringTheStunSlidesTheRobotButKeepsItStunnedAndHarmless) {
    stunnedFor(30);
    double timer = EnemyBaseTestAccess::stunTimer(*enemy);
    enemy->affect(60);
    frames(1);
    EXPECT_EQ(stateOf(*enemy), "Stun");
    EXPECT_EQ(enemy->velocity->get_x(), 58.5) << "slowing by 1.5 a frame";
    EXPECT_FALSE(enemy->isDangerous);
    EXPECT_LT(EnemyBaseTestAccess::stunTimer(*enemy), timer) << "the pull does not restart the stun";
}

TEST_F(EnemyStateMachineTest, TheTerrainProbesReadTheTileOfTheCentreAhead) {
    // Standing on the floor of row 12 with its centre in column 6.
    frames(20);
    ASSERT_TRUE(EnemyBaseTestAccess::onGround(*enemy)) << "read before the engine clears the contacts";
    // The robot is 12 wide, so its centre is at 103, in column 6, which spans 96 to 112; lining up
    // its right side gives 112 - 12 = 100.
    enemy->setPosition(97, 180);
    enemy->pushOutOfWalls();
    EXPECT_EQ(enemy->get_x(), 100) << "the right side to its column's right boundary";
    enemy->setPosition(97, 150);
    enemy->pushOutOfWalls();
    EXPECT_EQ(enemy->get_x(), 97) << "in the air nothing changes";

    // The floor now covers columns 6 to 15 only, so at x = 96 a robot facing left has no ground in
    // the next column.
    level({"", "", "", "", "", "", "", "", "", "", "", "", "      ##########"});
    enemy->setPosition(96, 180);
    enemy->set__dir(-1);
    EXPECT_TRUE(enemy->isAtLeftEdge()) << "x at the left boundary of its own column, the floor ending below";
    EXPECT_FALSE(enemy->isAtRightEdge()) << "facing left";
    enemy->setPosition(97, 180);
    EXPECT_FALSE(enemy->isAtLeftEdge());
    // Clears the contact by hand, then returns to the position that counted as an edge above, so
    // only the contact differs.
    EnemyBaseTestAccess::onGround(*enemy) = false;
    enemy->setPosition(96, 180);
    EXPECT_FALSE(enemy->isAtLeftEdge()) << "only on the ground";
}
