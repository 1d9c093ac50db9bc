/*
 * Sends movers round a square of path points and checks speed, facing and the end of the path. A
 * plain mover waits for startMoving, while a platform given points sets off by itself and one
 * without points stays put. The points come from a pool: the fixture keeps the list, lends it to
 * the mover and puts the points back at the end.
 */
#include "game/entities/virtual/PathMover.h"

#include <gtest/gtest.h>

#include <memory>

#include "arc/math/ArcPoint.h"
#include "arc/tweens/ArcPath.h"
#include "game/GameFixture.h"
#include "game/entities/platforms/MovingPlatform.h"
#include "game/entities/virtual/PathMoverTestAccess.h"

using game::entities::platforms::MovingPlatform;
using game::entities::virtual_::PathMover;
using game::entities::virtual_::PathMoverTestAccess;

namespace {

class PathMoverTest : public gametest::GameFixture {
protected:
    void TearDown() override {
        // The movers are locals of the tests, so the points are handed back after the test body is
        // done with them.
        for (arc::ArcPoint* point : points) point->put();
        GameFixture::TearDown();
    }
    /// A square of 64 pixels, corners clockwise from the top left; the mover's centre follows them.
    PathMover::Points square() {
        // The first corner is where a 16 x 16 mover placed at (32, 32) has its centre, 32 + 8 =
        // 40, so it starts on its path.
        points = {arc::ArcPoint::get(40, 40), arc::ArcPoint::get(104, 40), arc::ArcPoint::get(104, 104),
                  arc::ArcPoint::get(40, 104)};
        return points;
    }
    static void step(PathMover& mover, int frames) {
        for (int i = 0; i < frames; ++i) mover.update(1.0 / 60);
    }

    PathMover::Points points;
};

}  // namespace

TEST_F(PathMoverTest, KeepsStillUntilStarted) {
    auto mover = lang::make<PathMover>(32, 32, square());
    mover->makeGraphic(16, 16);
    step(*mover, 30);
    EXPECT_EQ(mover->get_x(), 32);
    EXPECT_EQ(mover->get_y(), 32);
    EXPECT_FALSE(mover->get_flipX());
    EXPECT_FALSE(mover->get_flipY());
    // The last index is 3 for four points, and it is known before the mover starts.
    EXPECT_EQ(PathMoverTestAccess::lastNodeIndex(*mover), 3);
}

TEST_F(PathMoverTest, AMoverThatItsPathsCompletionDestroysStopsThere) {
    auto mover = lang::make<PathMover>(32, 32, square());
    mover->makeGraphic(16, 16);
    // The callback holds a plain pointer, not a shared one, so the path does not keep its own
    // mover alive.
    mover->get_movePath()->onComplete =
        arc::ArcPath::Callback::of(mover.get(), [ended = mover.get()](arc::ArcPath*) { ended->destroy(); });
    mover->startMoving();
    // One round is 256 pixels at 30 px/s, about 512 frames, so 1200 leaves room and still ends the
    // loop if the path never completes. Stepping singly stops right after the destroy.
    for (int i = 0; i < 1200 && !mover->isDestroyed(); ++i) step(*mover, 1);
    ASSERT_TRUE(mover->isDestroyed()) << "the path came round";
    EXPECT_EQ(mover->get_movePath(), nullptr) << "as its destroy left it";
}

TEST_F(PathMoverTest, LoopsThroughItsPointsFacingTheWayItMoves) {
    auto mover = lang::make<PathMover>(32, 32, square());
    mover->makeGraphic(16, 16);
    mover->startMoving();
    step(*mover, 1);
    EXPECT_NE(PathMoverTestAccess::prevNodeIndex(*mover), 4)
        << "the first frame after starting counts as passing a point";
    // Along the top edge to the right at 30 px/s, then down, left and up again.
    step(*mover, 10);
    EXPECT_DOUBLE_EQ(mover->velocity->get_x(), 30);
    EXPECT_FALSE(mover->get_flipX());
    // A side takes 64 / 30 s, about 128 frames. The checks fall at frames 11, 151, 281, 411 and
    // 541, each well inside the next side, so a frame more or less at a corner does not matter.
    step(*mover, 140);
    EXPECT_DOUBLE_EQ(mover->velocity->get_y(), 30);
    EXPECT_TRUE(mover->get_flipY()) << "moving down";
    EXPECT_FALSE(mover->get_flipX()) << "a speed of 0 leaves the flip";
    step(*mover, 130);
    EXPECT_DOUBLE_EQ(mover->velocity->get_x(), -30);
    EXPECT_TRUE(mover->get_flipX());
    step(*mover, 130);
    EXPECT_DOUBLE_EQ(mover->velocity->get_y(), -30);
    EXPECT_FALSE(mover->get_flipY());
    step(*mover, 130);
    EXPECT_DOUBLE_EQ(mover->velocity->get_x(), 30) << "back to the first point and on";
    EXPECT_EQ(mover->prevVelocity->get_x(), 30);
}

TEST_F(PathMoverTest, APlatformRidesAtTwiceTheSpeedAndHoldsFromAboveOnly) {
    auto platform = lang::make<MovingPlatform>(32, 32, square());
    EXPECT_EQ(platform->get_allowCollisions(), arc::ArcObject::UP);
    EXPECT_EQ(platform->get_width(), 16);
    EXPECT_EQ(platform->get_height(), 8);
    EXPECT_TRUE(platform->get_immovable());
    EXPECT_TRUE(platform->collidesWithPlayer);
    // No startMoving is called here; the constructor has started the path because it was given
    // points.
    step(*platform, 10);
    EXPECT_DOUBLE_EQ(platform->velocity->get_x(), 60);
}

TEST_F(PathMoverTest, APlatformWithoutPointsStartsNoPath) {
    auto platform = lang::make<MovingPlatform>(32, 32);
    EXPECT_FALSE(platform->get_movePath()->active);
    // The last index is the number of points less one, so an empty path gives -1, and there is no
    // point to head for.
    EXPECT_EQ(PathMoverTestAccess::lastNodeIndex(*platform), -1);
    EXPECT_EQ(PathMoverTestAccess::headPosition(*platform), nullptr);
    step(*platform, 30);
    EXPECT_EQ(platform->get_x(), 32);
    EXPECT_EQ(platform->get_y(), 32);
}
