/*
 * Checks walking robots, basic and heavy, on a flat floor: their patrol, the pull that slides and
 * stuns them, the stun's countdown and their defeat. The fixture records each signal as text in
 * told, which tests clear after the robot has settled so that only the later signals are compared.
 * The heavy robot goes through the same steps with its own numbers: half the speed, and weak pulls
 * refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/EnemyLoop.h"
#include "game/entities/magnetics/enemies/BasicEnemy.h"
#include "game/entities/magnetics/enemies/HeavyEnemy.h"
#include "game/helpers/effects/DizzyStars.h"
#include "game/helpers/effects/Flasher.h"

using game::entities::magnetics::enemies::BasicEnemy;
using game::entities::magnetics::enemies::HeavyEnemy;

namespace {

// The floor is row 12, with its top at y = 192. Robots are placed at 176, one tile above it.
const std::vector<std::string> FLAT_FLOOR = {
    "", "", "", "", "", "", "", "", "", "", "", "", "##########################",
};

class GroundEnemiesTest : public gametest::EnemyLoop {
protected:
    void SetUp() override {
        EnemyLoop::SetUp();
        level(FLAT_FLOOR);
    }
};

}  // namespace

TEST_F(GroundEnemiesTest, EveryGroundRobotPatrolsRightFromItsFirstFrame) {
    auto basic = robot<BasicEnemy>(64, 176);
    auto heavy = robot<HeavyEnemy>(160, 176);
    EXPECT_EQ(stateOf(*basic), "none");
    EXPECT_FALSE(basic->get_isStunned());
    EXPECT_FALSE(basic->isDangerous);
    EXPECT_EQ(heavy->get_y(), 170) << "a heavy robot stands 6 pixels up, its 22-pixel body ending on the tile's bottom";
    frames(1);
    EXPECT_EQ(stateOf(*basic), "Patrol");
    EXPECT_TRUE(basic->isDangerous);
    EXPECT_EQ(basic->velocity->get_x(), 40);
    EXPECT_EQ(heavy->velocity->get_x(), 20);
    // One entry from each robot, as both enter their patrol in the same frame.
    EXPECT_EQ(told, (std::vector<std::string>{"stopped", "stopped"})) << "entering patrol tells sigStopped";
    frames(20);
    EXPECT_EQ(basic->get_y(), 180) << "landed on the floor";
    EXPECT_EQ(basic->get_width(), 12);
    EXPECT_EQ(heavy->get_height(), 22);
}

TEST_F(GroundEnemiesTest, ABasicRobotPulledAt170IsHarmlessInFrame75AndStunnedInFrame85) {
    sounds();
    auto enemy = robot<BasicEnemy>(320, 176);
    frames(10);
    told.clear();
    Slide slide = pullAndWatch(*enemy, -170);
    EXPECT_EQ(told.front(), "attracted");
    EXPECT_EQ(slide.speeds.front(), -168);
    EXPECT_EQ(slide.harmless, 75);
    // The list counts from 0, so entry 74 is frame 75. The pull loses 2 a frame: 170 - 75 * 2 =
    // 20, the speed at which the robot turns harmless, and 170 / 2 = 85 frames bring it to 0.
    EXPECT_EQ(slide.speeds[74], -20);
    EXPECT_EQ(slide.stopped, 85);
    EXPECT_EQ(slide.speeds[84], 0);
    EXPECT_TRUE(enemy->stunned);
    EXPECT_FALSE(enemy->affected) << "leaving the pulled state clears the pull";
    EXPECT_EQ(enemy->get_width(), 16) << "the stunned body";
    EXPECT_TRUE(enemy->get_stars()->get_alive());
}

TEST_F(GroundEnemiesTest, AHeavyRobotTakesOnlyStrongPullsAtHalfTheirSpeed) {
    sounds();
    auto enemy = robot<HeavyEnemy>(320, 176);
    frames(10);
    told.clear();
    // 160 is itself refused in both directions while 170 is taken below, so the pull has to be
    // stronger than 160.
    for (double weak : {160.0, -160.0, 100.0, -1.0}) {
        enemy->affect(weak);
        EXPECT_FALSE(enemy->affected) << weak;
        EXPECT_FALSE(playing("pull")) << weak;
    }
    // A pull shows in the robot's state only when it is stepped, so one frame is run before
    // checking that the patrol goes on.
    frames(1);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(stateOf(*enemy), "Patrol");
    EXPECT_EQ(enemy->velocity->get_x(), 20) << "it walks on";

    Slide slide = pullAndWatch(*enemy, 170);
    EXPECT_EQ(told, (std::vector<std::string>{"attracted"}));
    // The pull is halved to 85 and then loses 3 a frame: 82, 79, down to 19 in frame 22, the first
    // at or below 20. Frame 28 leaves 1, and frame 29 ends the slide.
    EXPECT_EQ(slide.speeds[0], 82);
    EXPECT_EQ(slide.speeds[1], 79);
    EXPECT_EQ(slide.harmless, 22);
    EXPECT_EQ(slide.speeds[21], 19);
    EXPECT_EQ(slide.stopped, 29);
    EXPECT_EQ(slide.speeds[27], 1);
}

TEST_F(GroundEnemiesTest, APullOfZeroStunsAtOnce) {
    auto basic = robot<BasicEnemy>(64, 176);
    auto heavy = robot<HeavyEnemy>(160, 176);
    frames(10);
    EXPECT_EQ(pullAndWatch(*basic, 0).stopped, 1);
    // The loop steps both robots while the first is watched, so this shows that the pull reached
    // only the one it was called on.
    EXPECT_EQ(heavy->get_isStunned(), false);
    // Zero is the exception to the heavy robot's refusal of weak pulls: it stuns at once.
    EXPECT_EQ(pullAndWatch(*heavy, 0).stopped, 1);
}

TEST_F(GroundEnemiesTest, AStunCountsItsStarsDownAndTheRobotWalksOnInItsOldDirection) {
    auto enemy = robot<BasicEnemy>(320, 176);
    frames(10);
    pullAndWatch(*enemy, -30);
    ASSERT_TRUE(enemy->get_isStunned());
    told.clear();
    auto stars = enemy->get_stars();
    // Placed on the robot's top before the stunned frame's last slither of motion.
    EXPECT_NEAR(stars->get_x(), enemy->get_x() + 8 - 8, 1);
    EXPECT_NEAR(stars->get_y(), enemy->get_y() - 9, 1) << "resting on the robot's top";
    EXPECT_EQ(stars->animation->get_name(), "spin3");
    EXPECT_EQ(enemy->get_flasher()->get__state(), game::helpers::effects::FlasherState::flashing);
    int total = stunFrames();
    frames(60);
    EXPECT_EQ(stars->animation->get_name(), "spin2");
    frames(60);
    EXPECT_EQ(stars->animation->get_name(), "spin1");
    // Together with the two stretches of 60 this makes total - 1 frames, so the single frame after
    // it is the one that ends the stun.
    frames(total - 121);
    EXPECT_EQ(stateOf(*enemy), "Stun") << "one step before the stun runs out";
    frames(1);
    EXPECT_EQ(stateOf(*enemy), "Patrol");
    EXPECT_FALSE(stars->get_exists());
    EXPECT_FALSE(enemy->stunned);
    EXPECT_TRUE(enemy->isDangerous);
    EXPECT_EQ(enemy->get_width(), 12);
    EXPECT_EQ(enemy->velocity->get_x(), 40) << "walking right as before";
    // The lone stop comes from entering the patrol again; the end of the stun tells nothing else.
    EXPECT_EQ(told, (std::vector<std::string>{"stopped"}));
}

TEST_F(GroundEnemiesTest, ARobotTurnsAtTheEndOfItsFloor) {
    // The floor covers columns 4 to 9 only, so it ends at x = 160, and the robot walks right
    // towards that end from 120.
    level({"", "", "", "", "", "", "", "", "", "", "", "", "    ######"});
    auto enemy = robot<BasicEnemy>(120, 176);
    frames(20);
    ASSERT_EQ(enemy->velocity->get_x(), 40);
    int frame = 0;
    while (enemy->velocity->get_x() > 0 && frame < 200) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(enemy->velocity->get_x(), -40);
    EXPECT_EQ(enemy->get__dir(), -1);
    EXPECT_TRUE(enemy->get_flipX());
    EXPECT_NEAR(enemy->get_x() + enemy->fixWidth, 160, 1) << "at the left boundary of the column past the floor's end";
}

TEST_F(GroundEnemiesTest, ADefeatTellsItsSignalsInOrderAndSpinsTheBodyOffTheBottom) {
    sounds();
    auto enemy = robot<BasicEnemy>(200, 176);
    frames(10);
    told.clear();
    enemy->defeat();
    // The second call must add nothing to told and not start the defeat over.
    enemy->defeat();
    EXPECT_EQ(told, (std::vector<std::string>{"defeated while alive", "stopped"})) << "once per life";
    EXPECT_EQ(enemy->get_allowCollisions(), 0);
    // The throw and the defeat state show only after a step; the signals and the cleared
    // collisions were there as soon as defeat() returned.
    frames(1);
    EXPECT_EQ(stateOf(*enemy), "Defeat");
    EXPECT_EQ(enemy->velocity->get_x(), 120);
    EXPECT_TRUE(playing("hurt"));
    double lastY = enemy->get_y();
    double angle = enemy->get_angle();
    double before = lastY;
    int    spins = 0;
    while (enemy->get_exists() && spins < 300) {
        // Shifts the two heights along: lastY is where the coming step starts and before is where
        // the previous one started. When the robot vanishes, they are the starts of the killing
        // step and of the one ahead of it.
        before = lastY;
        lastY = enemy->get_y();
        frames(1);
        ++spins;
        if (enemy->get_exists()) {
            // Measured from the angle after the first defeated frame, at 20 degrees a step, so one
            // missed or doubled turn fails every later check.
            EXPECT_EQ(enemy->get_angle(), angle + 20 * spins);
        }
    }
    ASSERT_FALSE(enemy->get_exists());
    EXPECT_GT(lastY, 340) << "killed in the first step that starts below 340";
    EXPECT_LE(before, 340);
    EXPECT_EQ(told.back(), "killed");
}

TEST_F(GroundEnemiesTest, AHeavyRobotIsThrownHalfAsFar) {
    auto enemy = robot<HeavyEnemy>(200, 176);
    frames(10);
    // The throw follows the robot's direction, so turning it left makes the speed negative: -60,
    // against 120 for a basic robot walking right.
    enemy->set__dir(-1);
    enemy->defeat();
    frames(1);
    EXPECT_EQ(enemy->velocity->get_x(), -60);
    EXPECT_EQ(enemy->defeatForce.y, 45);
}
