/*
 * Flies robots through an empty level and checks the diagonal patrol, the pull that slides and
 * stuns them, and what happens at the edges of the screen. Most tests step a few frames so that
 * the patrol has begun, pull with pullAndWatch, which reports the speed per frame and the frames
 * in which the robot turned harmless and stopped, then wait for the patrol to return.
 */
#include "game/entities/magnetics/enemies/FlyerEnemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arc/animation/ArcAnimationController.h"
#include "game/entities/EnemyLoop.h"
#include "game/entities/magnetics/enemies/HardFlyerEnemy.h"

using game::entities::magnetics::enemies::FlyerEnemy;
using game::entities::magnetics::enemies::HardFlyerEnemy;

namespace {

class FlyerEnemyTest : public gametest::EnemyLoop {
protected:
    void SetUp() override {
        EnemyLoop::SetUp();
        // With no tiles at all, only the screen edges and the robot's own states change its
        // flight.
        level({});
    }
};

}  // namespace

TEST_F(FlyerEnemyTest, PatrolsBackAndForthAlongOneDiagonal) {
    auto flyer = robot<FlyerEnemy>(200, 16);
    frames(1);
    EXPECT_EQ(stateOf(*flyer), "Patrol");
    EXPECT_EQ(flyer->velocity->get_x(), 40);
    EXPECT_EQ(flyer->velocity->get_y(), -40);
    EXPECT_EQ(flyer->flightDir.x, -1) << "against the horizontal motion";
    EXPECT_EQ(flyer->flightDir.y, -1);
    EXPECT_TRUE(flyer->get_flipX()) << "mirrored while it moves right";
    int frame = 0;
    // At 40 pixels a second the climb from y = 16 takes about 24 frames; the cap of 120 ends the
    // loop if the flyer never turns.
    while (flyer->velocity->get_y() < 0 && frame < 120) {
        frames(1);
        ++frame;
    }
    EXPECT_NEAR(flyer->get_y(), 40 / 60.0, 1e-9) << "put at the top edge and flown down one frame";
    EXPECT_EQ(flyer->velocity->get_x(), -40) << "back along the same line";
    EXPECT_EQ(flyer->velocity->get_y(), 40);
}

TEST_F(FlyerEnemyTest, AFlyerPulledAt150IsHarmlessInFrame65AndStunnedInFrame75ThenFliesAway) {
    auto flyer = robot<FlyerEnemy>(300, 64);
    frames(5);
    told.clear();
    Slide slide = pullAndWatch(*flyer, -150);
    // The slide loses 2 a frame: 148 after the first, 20 after frame 65, when it turns harmless,
    // and 0 after frame 75.
    EXPECT_EQ(slide.speeds[0], -148);
    EXPECT_EQ(slide.harmless, 65);
    EXPECT_EQ(slide.stopped, 75);
    EXPECT_GT(flyer->velocity->get_y(), 0) << "falling while it slid";
    EXPECT_EQ(flyer->get_width(), 16);
    EXPECT_EQ(framesUntil(*flyer, "Patrol"), stunFrames());
    EXPECT_EQ(flyer->acceleration->get_y(), 0);
    EXPECT_EQ(flyer->velocity->get_x(), 40) << "away from the side it was pulled to";
    // Only the size is checked, since the patrol may resume upwards or downwards.
    EXPECT_EQ(std::abs(flyer->velocity->get_y()), 40);
    EXPECT_EQ(flyer->get_width(), 12);
}

TEST_F(FlyerEnemyTest, APullOfZeroStopsItAtOnce) {
    auto flyer = robot<FlyerEnemy>(300, 64);
    frames(5);
    EXPECT_EQ(pullAndWatch(*flyer, 0).stopped, 1);
}

TEST_F(FlyerEnemyTest, OnlyAPulledOrStunnedFlyerWrapsAtTheScreenEdges) {
    auto patrolling = robot<FlyerEnemy>(400, 120);
    frames(60);
    // 60 frames at 40 pixels a second take it from 400 to about 440, past the screen's width of
    // 416.
    EXPECT_GT(patrolling->get_x(), 416) << "a patrolling flyer flies off the side";
    auto pulled = robot<FlyerEnemy>(16, 120);
    frames(1);
    pulled->affect(-200);
    frames(20);
    // The pull covers about 60 pixels in 20 frames, far more than the 16 to the left edge, so a
    // large x can only come from wrapping.
    EXPECT_GT(pulled->get_x(), 300) << "wrapped to the other side";
}

TEST_F(FlyerEnemyTest, AFlyerEnteringPatrolBelowTheScreenIsPutBackAtTheBottomEdge) {
    auto flyer = robot<FlyerEnemy>(200, 240);
    frames(1);
    // The 12-pixel body is first set on the bottom edge at 228, then climbs one frame's 40 / 60.
    EXPECT_NEAR(flyer->get_y(), 240 - 12 - 40 / 60.0, 1e-9);
}

TEST_F(FlyerEnemyTest, AHardFlyerIsARedSquareThatSinksThroughOneWayPlatformsOnlyWhilePatrolling) {
    auto hard = robot<HardFlyerEnemy>(200, 120);
    EXPECT_EQ(hard->get_width(), 16);
    EXPECT_EQ(hard->get_height(), 16);
    EXPECT_EQ(hard->animation->getByName("patrol"), nullptr);
    EXPECT_TRUE(hard->passesThroughOneway);
    frames(2);
    pullAndWatch(*hard, 30);
    EXPECT_FALSE(hard->passesThroughOneway);
    EXPECT_EQ(hard->get_width(), 16);
    EXPECT_EQ(hard->get_height(), 12);
    framesUntil(*hard, "Patrol");
    EXPECT_TRUE(hard->passesThroughOneway);
    EXPECT_EQ(hard->get_width(), 12);
}
