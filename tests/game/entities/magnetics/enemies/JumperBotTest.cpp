/*
 * Runs the robot through a small tile level frame by frame and checks what it does when its
 * four-second patrol countdown ends: jump up, drop down or walk on. The outcome hangs on a random
 * draw, so a test that needs a given outcome picks a seed first, then places the robot and runs
 * decisionFrames() frames to land exactly on the decision. Level rows are 16 pixels high, which
 * gives the expected heights: an 18-pixel body on row 12 stands at 12 * 16 - 18 = 174.
 */
#include "game/entities/magnetics/enemies/JumperBot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/math/ArcRandom.h"
#include "game/entities/EnemyLoop.h"
#include "game/entities/virtual/enemies/JumperEnemyTestAccess.h"

using game::entities::magnetics::enemies::JumperBot;
using game::entities::virtual_::enemies::JumperEnemyTestAccess;

namespace {

class JumperBotTest : public gametest::EnemyLoop {
protected:
    /// Seeds the game's generator so that its first draw of 0 to 100 is below 50 (`low`) or not.
    static void seedFirstDraw(bool low) {
        // The search has no upper bound and ends at the first seed whose draw falls on the wanted
        // side of 50. The probe has used that draw up, so the game gets a fresh generator from the
        // same seed. Another draw before the decision would shift the outcome.
        for (int seed = 1;; ++seed) {
            auto probe = lang::make<arc::ArcRandom>(seed);
            if ((probe->float_(0, 100) < 50) == low) {
                arc::ArcG::random = lang::make<arc::ArcRandom>(seed);
                return;
            }
        }
    }
    /// Frames from the robot's placing to its first decision: the step that enters patrol, then the patrol steps
    /// that count 4 s down as the robot counts them.
    static int decisionFrames() {
        // Repeats the robot's subtraction instead of dividing 4 by STEP, since rounding can leave
        // a tiny rest above 0 that costs one more step.
        double counter = 4.0;
        int    steps = 0;
        while (counter > 0) {
            counter -= STEP;
            ++steps;
        }
        return 1 + steps;
    }
};

}  // namespace

TEST_F(JumperBotTest, WithoutPlatformsItOnlyWalksAndDecidesAgainEvery4Seconds) {
    level({"", "", "", "", "", "", "", "", "", "", "", "", "##########################"});
    arc::ArcG::random = lang::make<arc::ArcRandom>(7);
    auto jumper = robot<JumperBot>(64, 176);
    auto draws = lang::make<arc::ArcRandom>(7);
    frames(decisionFrames());
    EXPECT_EQ(JumperEnemyTestAccess::jumpCheckCounter(*jumper), 4.0) << "restarted after the decision";
    // The comma operator drops the twin generator's first draw and compares its second, so both
    // sides agree when the robot has used exactly one number since the seeding.
    EXPECT_EQ(arc::ArcG::random->float_(0, 100), (draws->float_(0, 100), draws->float_(0, 100)))
        << "exactly one draw per decision";
    EXPECT_FALSE(JumperEnemyTestAccess::movingToPlatform(*jumper));
    EXPECT_NEAR(jumper->get_y(), 174, 1e-6) << "its 18-pixel body on the floor";
    EXPECT_EQ(std::abs(jumper->velocity->get_x()), 40);
}

TEST_F(JumperBotTest, AHighDrawDropsItThroughTheOneWayPlatformItStandsOn) {
    level({"", "", "", "", "", "", "", "", "  ======================", "", "", "", "##########################"});
    seedFirstDraw(false);
    auto jumper = robot<JumperBot>(96, 112);
    // Stops one frame short of the decision, so the stance at 8 * 16 - 18 = 110 is checked before
    // anything is decided.
    frames(decisionFrames() - 1);
    ASSERT_NEAR(jumper->get_y(), 110, 1e-6) << "standing on the platform";
    frames(1);
    EXPECT_TRUE(JumperEnemyTestAccess::movingToPlatform(*jumper));
    EXPECT_TRUE(jumper->get_isDroppingDown());
    EXPECT_EQ(jumper->velocity->get_x(), 0);
    EXPECT_EQ(jumper->get_allowCollisions(), 0x0111) << "the bottom side is open";
    EXPECT_EQ(JumperEnemyTestAccess::dropThroughTimer(*jumper), 5);
    // The timer counts frames: after four of the five the bottom is still open, and the fifth
    // closes it.
    frames(4);
    EXPECT_TRUE(jumper->get_isDroppingDown());
    frames(1);
    EXPECT_FALSE(jumper->get_isDroppingDown());
    EXPECT_EQ(jumper->get_allowCollisions(), 0x1111);
    frames(90);
    EXPECT_NEAR(jumper->get_y(), 174, 1e-6) << "on the floor below";
    EXPECT_FALSE(JumperEnemyTestAccess::movingToPlatform(*jumper));
    EXPECT_EQ(std::abs(jumper->velocity->get_x()), 40) << "walking on at its old speed";
}

TEST_F(JumperBotTest, ALowDrawJumpsItUpToAPlatformTwoRowsAboveItsCentreRow) {
    level({"", "", "", "", "", "", "", "", "", "==========================", "", "", "##########################"});
    seedFirstDraw(true);
    auto jumper = robot<JumperBot>(96, 176);
    frames(decisionFrames());
    EXPECT_TRUE(JumperEnemyTestAccess::movingToPlatform(*jumper));
    EXPECT_EQ(JumperEnemyTestAccess::distanceToNextPlatform(*jumper), 3);
    // A start at 173.21 under a pull of 300 rises 173.21 * 173.21 / 600, about 50 pixels, 2 more
    // than the 48 from 174 up to 126. One step of gravity is already in the speed.
    EXPECT_NEAR(jumper->velocity->get_y(), -173.21 + 300 * STEP, 0.01);
    EXPECT_EQ(jumper->velocity->get_x(), 0) << "straight up";
    frames(90);
    EXPECT_NEAR(jumper->get_y(), 144 - 18, 1e-6) << "standing on the platform";
    EXPECT_FALSE(JumperEnemyTestAccess::movingToPlatform(*jumper));
    EXPECT_EQ(std::abs(jumper->velocity->get_x()), 40);
}

TEST_F(JumperBotTest, ALowDrawWithoutAPlatformAboveDoesNotDrop) {
    level({"", "", "", "", "", "", "", "", "  ======================", "", "", "", "##########################"});
    seedFirstDraw(true);
    auto jumper = robot<JumperBot>(96, 112);
    frames(decisionFrames() + 1);
    EXPECT_FALSE(JumperEnemyTestAccess::movingToPlatform(*jumper));
    EXPECT_NEAR(jumper->get_y(), 110, 1e-6);
}

TEST_F(JumperBotTest, TheDecisionTimerStandsStillWhileTheRobotIsPulledOrStunned) {
    level({"", "", "", "", "", "", "", "", "", "", "", "", "##########################"});
    auto jumper = robot<JumperBot>(200, 176);
    frames(60);
    double left = JumperEnemyTestAccess::jumpCheckCounter(*jumper);
    pullAndWatch(*jumper, 30);
    // Exact equality holds because the expected value comes from the same single subtraction.
    EXPECT_EQ(JumperEnemyTestAccess::jumpCheckCounter(*jumper), left - STEP) << "one more patrol step, the pull's";
    EXPECT_EQ(jumper->get_height(), 18) << "the body never changes";
}

TEST_F(JumperBotTest, ARobotDefeatedWhileDroppingKeepsItsCollisionsOff) {
    level({"", "", "", "", "", "", "", "", "  ======================", "", "", "", "##########################"});
    seedFirstDraw(false);
    auto jumper = robot<JumperBot>(96, 112);
    frames(decisionFrames());
    ASSERT_TRUE(jumper->get_isDroppingDown());
    jumper->defeat();
    // Ten frames outlast the five of the drop, whose end must not switch the collisions back on
    // for a defeated robot.
    frames(10);
    EXPECT_EQ(jumper->get_allowCollisions(), 0) << "so the body still falls out of play";
}
