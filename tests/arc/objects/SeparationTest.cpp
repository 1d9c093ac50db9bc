/*
 * Exercises pairwise separation of boxes: the overlap depth along an axis, the push apart, the
 * exchange of velocities, the touching flags and the tile-by-tile handling of a map. Tests get
 * their boxes from the fixture's box(), which sets the previous as well as the current position,
 * because the difference between the two is the movement that separation works from. They then
 * call the static functions of ArcObject directly, and one test also goes through ArcG::collide.
 * SEPARATE_BIAS is static state shared by all tests, so it has to be back at 4 when a test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "arc/ArcObject.h"
#include "arc/IArcTileOverlap.h"
#include "arc/math/ArcPoint.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

class SeparationTest : public test::EngineFixture {
protected:
    // Boxes go before the engine state of the base fixture does. The bias is reset here because a
    // value left over from one test would change the depth limit in the next.
    void TearDown() override {
        for (auto& object : made) object->destroy();
        ArcObject::SEPARATE_BIAS = 4.0;
        EngineFixture::TearDown();
    }
    /// A box that moved from (lastX, lastY) to (x, y) in this frame.
    std::shared_ptr<ArcObject> box(double lastX, double lastY, double x, double y, double size = 10) {
        auto object = lang::make<ArcObject>(x, y, size, size);
        // Overwriting last after construction gives the box a movement of (x - lastX, y - lastY)
        // without running an update.
        object->last->set(lastX, lastY);
        made.push_back(object);
        return object;
    }
    // Holds a share of each box until TearDown, which destroys them even when a test stops early
    // at a failed ASSERT.
    std::vector<std::shared_ptr<ArcObject>> made;
};

// Both pairs overlap by 5 px, yet the relative movement is zero: a and b stood still, c and d each
// moved 3 px right. With no difference in movement there is no side to push towards, so no flag is
// set either.
TEST_F(SeparationTest, ObjectsThatMovedAlikeNeverSeparate) {
    auto a = box(0, 0, 0, 0);
    auto b = box(5, 5, 5, 5);
    EXPECT_FALSE(ArcObject::separate(a.get(), b.get()));
    auto c = box(0, 0, 3, 0);
    auto d = box(5, 0, 8, 0);
    EXPECT_FALSE(ArcObject::separateX(c.get(), d.get()));
    EXPECT_EQ(c->touching | d->touching | a->touching | b->touching, 0);
}

TEST_F(SeparationTest, DepthIsBoundedByTheMovementsAndTheBias) {
    struct Case {
        double depth;
        bool   separated;
    };
    // The limit is inclusive: depth 7 equals 3 + 0 + 4 and still separates, while depth 8 counts
    // as no overlap.
    for (Case c : {Case{5, true}, Case{7, true}, Case{8, false}}) {
        // Object 1 moved 3 px right into still object 2; maxOverlap = 3 + 0 + 4.
        auto mover = box(c.depth - 3, 0, c.depth, 0);
        auto wall = box(10, 0, 10, 0);
        // mover spans [depth, depth + 10]; wall starts at 10: overlap = depth.
        EXPECT_EQ(ArcObject::computeOverlapX(mover.get(), wall.get()) != 0, c.separated) << c.depth;
        // Passing false lifts the limit, so even the rejected depth of 8 comes back whole.
        EXPECT_EQ(ArcObject::computeOverlapX(mover.get(), wall.get(), false), c.depth);
    }
}

TEST_F(SeparationTest, ABiasTheProgramSetsBoundsTheDepthOfEverySeparation) {
    struct Case {
        double bias, depth;
        bool   separated;
    };
    // Cases sit on both sides of each limit: bias 6 allows 3 + 6 = 9 but not 10, and bias 0 leaves
    // the movement alone, so 3 passes and 4 does not.
    for (Case c : {Case{4, 8, false}, Case{6, 9, true}, Case{6, 10, false}, Case{0, 3, true}, Case{0, 4, false}}) {
        SCOPED_TRACE(testing::Message() << "bias " << c.bias << ", depth " << c.depth);
        ArcObject::SEPARATE_BIAS = c.bias;
        // Object 1 moved 3 px right into still object 2; maxOverlap = 3 + 0 + bias.
        auto mover = box(c.depth - 3, 0, c.depth, 0);
        auto wall = box(10, 0, 10, 0);
        // The overlap has to be measured before collide, which moves the mover when it separates
        // the pair.
        EXPECT_EQ(ArcObject::computeOverlapX(mover.get(), wall.get()) != 0, c.separated);
        // The engine's collision pass takes the same bias.
        EXPECT_EQ(ArcG::collide(mover.get(), wall.get()), c.separated);
        EXPECT_EQ(mover->get_x() != c.depth, c.separated);
    }
}

// The mover went 8 px right and spans 5 to 15, so it overlaps the wall by 5, within 8 + 0 + 4. The
// immovable wall takes no share, and the mover goes back the whole 5 px to 0. Neither box moved
// vertically, so only the horizontal flags appear.
TEST_F(SeparationTest, MovableObjectIsPushedOutOfAnImmovableOneWithFlags) {
    auto mover = box(-3, 0, 5, 0);
    auto wall = box(10, 0, 10, 0);
    wall->set_immovable(true);
    mover->velocity->set_x(480);
    EXPECT_TRUE(ArcObject::separate(mover.get(), wall.get()));
    EXPECT_EQ(mover->get_x(), 0);
    EXPECT_EQ(mover->velocity->get_x(), 0);
    EXPECT_EQ(mover->touching, ArcObject::RIGHT);
    EXPECT_EQ(wall->touching, ArcObject::LEFT);
}

struct ExchangeCase {
    double vel1, vel2, elasticity, expected1, expected2;
};

// Equal masses swap velocities, and elasticity then blends between their mean (0) and the full
// swap (1). For 100 and 0 the swap is 0 and 100 with mean 50, so at elasticity 0 both end at 50.
TEST_F(SeparationTest, EqualMassesExchangeVelocitiesByElasticity) {
    const ExchangeCase cases[] = {
        {100, -100, 0, 0, 0},
        {100, -100, 1, -100, 100},
        {100, 0, 0, 50, 50},
    };
    for (const auto& c : cases) {
        auto a = box(-2, 0, 0, 0);
        auto b = box(9, 0, 9, 0);
        // A box with leftward velocity also gets a leftward movement, from 11 to 9, so its
        // position history agrees with its speed.
        if (c.vel2 != 0) b->last->set_x(11);
        a->velocity->set_x(c.vel1);
        b->velocity->set_x(c.vel2);
        a->elasticity = b->elasticity = c.elasticity;
        ASSERT_TRUE(ArcObject::separateX(a.get(), b.get()));
        EXPECT_DOUBLE_EQ(a->velocity->get_x(), c.expected1) << c.vel1 << " " << c.vel2 << " " << c.elasticity;
        EXPECT_DOUBLE_EQ(b->velocity->get_x(), c.expected2);
        // Each moved half the 1 px overlap.
        EXPECT_DOUBLE_EQ(a->get_x(), -0.5);
        EXPECT_DOUBLE_EQ(b->get_x(), 9.5);
    }
}

TEST_F(SeparationTest, HeavierObjectKeepsMoreOfItsSpeed) {
    auto heavy = box(-2, 0, 0, 0);
    auto light = box(9, 0, 9, 0);
    heavy->mass = 4;
    heavy->velocity->set_x(100);
    ArcObject::separateX(heavy.get(), light.get());
    // Light gets sqrt(100^2 * 4 / 1) = 200, heavy -0; mean 100 at elasticity 0.
    EXPECT_DOUBLE_EQ(heavy->velocity->get_x(), 100);
    EXPECT_DOUBLE_EQ(light->velocity->get_x(), 100);
}

// The exchange takes the square root of a mass ratio, as in the test above. Put in directly, mass
// 0 would divide by zero and mass -2 would give the root of a negative number. Only finite results
// are required here, not particular speeds.
TEST_F(SeparationTest, ZeroOrNegativeMassGivesNoNaN) {
    for (double mass : {0.0, -2.0}) {
        auto a = box(-2, 0, 0, 0);
        auto b = box(9, 0, 9, 0);
        a->mass = mass;
        a->velocity->set_x(100);
        b->velocity->set_x(-50);
        ASSERT_TRUE(ArcObject::separateX(a.get(), b.get()));
        EXPECT_TRUE(std::isfinite(a->velocity->get_x())) << mass;
        EXPECT_TRUE(std::isfinite(b->velocity->get_x())) << mass;
    }
}

// The faller's bottom reaches 13 against a floor top of 12, so it is lifted 1 px to 2. Its speed
// is reversed and halved by the elasticity: -200 * 0.5 = -100.
TEST_F(SeparationTest, BouncingOffAnImmovableFloor) {
    auto faller = box(0, -5, 0, 3);
    auto floor = box(-50, 12, -50, 12, 100);
    floor->set_immovable(true);
    faller->velocity->set_y(200);
    faller->elasticity = 0.5;
    EXPECT_TRUE(ArcObject::separate(faller.get(), floor.get()));
    EXPECT_EQ(faller->get_y(), 2);
    EXPECT_DOUBLE_EQ(faller->velocity->get_y(), -100);
    EXPECT_EQ(faller->touching, ArcObject::FLOOR);
    EXPECT_EQ(floor->touching, ArcObject::UP);
}

TEST_F(SeparationTest, OneWayPlatformStopsFallersAndLetsRisersThrough) {
    auto platform = box(0, 20, 0, 20, 40);
    platform->set_immovable(true);
    // Only the top side collides. The faller meets it with its bottom at 22, 2 px deep; the
    // riser's top at 58 is 2 px inside the platform's bottom edge at 60, but that side is switched
    // off.
    platform->set_allowCollisions(ArcObject::UP);
    auto faller = box(5, 8, 5, 12);
    EXPECT_TRUE(ArcObject::separateY(faller.get(), platform.get()));
    EXPECT_TRUE(faller->isTouching(ArcObject::DOWN));
    auto riser = box(5, 62, 5, 58);
    EXPECT_FALSE(ArcObject::separateY(riser.get(), platform.get()));
    EXPECT_EQ(riser->touching, 0);
}

TEST_F(SeparationTest, TwoImmovableObjectsAreNotSeparatedButTouchingFlagsStillWork) {
    auto a = box(-2, 0, 0, 0);
    auto b = box(9, 0, 9, 0);
    a->set_immovable(true);
    b->set_immovable(true);
    EXPECT_FALSE(ArcObject::separate(a.get(), b.get()));
    EXPECT_EQ(a->touching | b->touching, 0);
    // Flags can be updated for a pair that separate() refuses, and a stays at 0 because this call
    // moves nothing.
    EXPECT_TRUE(ArcObject::updateTouchingFlags(a.get(), b.get()));
    EXPECT_EQ(a->touching, ArcObject::RIGHT);
    EXPECT_EQ(a->get_x(), 0);
}

TEST_F(SeparationTest, LandingOnAMovingPlatformCarriesTheObjectAlong) {
    struct Case {
        bool   platformMoves, drag;
        double expectedX;
    };
    // The platform moved 2 px right this frame. A faller that lands on it goes from x 5 to 7 only
    // if the platform's moves and its own collisonXDrag are both on; the landing at y 10 does not
    // depend on either.
    for (Case c : {Case{true, true, 7}, Case{false, true, 5}, Case{true, false, 5}}) {
        auto faller = box(5, 8, 5, 12);
        auto platform = box(0, 20, 2, 20, 40);
        platform->set_immovable(true);
        platform->set_moves(c.platformMoves);
        faller->collisonXDrag = c.drag;
        EXPECT_TRUE(ArcObject::separateY(faller.get(), platform.get()));
        EXPECT_EQ(faller->get_y(), 10);
        EXPECT_EQ(faller->get_x(), c.expectedX) << c.platformMoves << c.drag;
    }
}

// A two-tile floor standing in for a tile map: it hands each tile to the pair callback, flipped as asked.
class FakeTilemap : public ArcObject, public IArcTileOverlap {
public:
    // The type is set after the base call so that the base cannot overwrite it. It marks the
    // object as one whose pairs go through overlapsWithCallback. The tiles cover x 0 to 32 with
    // their tops at y 20.
    void initVars() override {
        ArcObject::initVars();
        arcType = ArcType::TILEMAP;
        set_immovable(true);
        for (int i = 0; i < 2; ++i) tiles.push_back(lang::make<ArcObject>(i * 16.0, 20, 16, 16));
        for (auto& tile : tiles) tile->set_immovable(true);
    }
    // The loop does not stop at the first hit: the callback itself may move the object, so each
    // tile needs its turn. Flip puts the object first, which keeps the pair order of the original
    // call.
    bool overlapsWithCallback(ArcObject* object, const PairCallback& callback, bool flip, ArcPoint*) override {
        bool result = false;
        for (auto& tile : tiles) {
            if (flip ? callback(object, tile.get()) : callback(tile.get(), object)) result = true;
        }
        return result;
    }
    // The tiles belong to the map and are not in the fixture's list, so they are destroyed with
    // it.
    void onDestroy() override {
        for (auto& tile : tiles) tile->destroy();
        ArcObject::onDestroy();
    }
    std::vector<std::shared_ptr<ArcObject>> tiles;
};

TEST_F(SeparationTest, TilemapSeparatesTileByTile) {
    auto map = lang::make<FakeTilemap>();
    // The faller spans x 10 to 20 and so lies over both tiles, 2 px deep. Once it is lifted to y
    // 10 its bottom only touches y 20.
    auto faller = box(10, 8, 10, 12);
    EXPECT_TRUE(ArcObject::separate(faller.get(), map.get()));
    EXPECT_EQ(faller->get_y(), 10);
    EXPECT_TRUE(faller->isTouching(ArcObject::FLOOR));
    EXPECT_TRUE(map->tiles[0]->isTouching(ArcObject::UP));
    auto still = box(10, 12, 10, 12);
    still->set_immovable(true);
    EXPECT_FALSE(ArcObject::separate(still.get(), map.get()));
    map->destroy();
}

}  // namespace
}  // namespace arc
