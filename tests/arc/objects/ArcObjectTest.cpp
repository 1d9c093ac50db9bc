/*
 * Exercises ArcObject one behaviour at a time: motion and turning over an update, contact flags,
 * health, placement against the camera and world, paths, reset and the return of pooled values.
 * Each test builds its own objects, sets public fields or calls setters, usually runs update with
 * a chosen elapsed time, and compares exact results worked out by hand. The fixture supplies the
 * camera and a view and world of 416 x 240, which the edge and centring numbers rest on. Objects
 * are destroyed explicitly at the end of each test, since destroy is what hands their pooled
 * points back.
 */
#include "arc/ArcObject.h"

#include <gtest/gtest.h>

#include "arc/ArcCamera.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/util/IArcPath.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

class ArcObjectTest : public test::EngineFixture {};

class FakePath : public IArcPath {
public:
    bool       get_active() const override { return active; }
    void       set_object(ArcObject* value) override { object = value; }
    void       update(double) override { object->velocity->set(30, 0); }
    bool       active = true;
    ArcObject* object = nullptr;
};

// The default limit of 10000 checked here is also what the over-the-limit motion case below
// depends on, as that case sets no maximum itself.
TEST_F(ArcObjectTest, NewObjectDefaults) {
    auto object = lang::make<ArcObject>();
    EXPECT_EQ(object->get_x(), 0);
    EXPECT_EQ(object->get_width(), 0);
    EXPECT_EQ(object->last->get_x(), 0);
    EXPECT_EQ(object->scrollFactor->get_x(), 1);
    EXPECT_EQ(object->maxVelocity->get_y(), 10000);
    EXPECT_EQ(object->mass, 1);
    EXPECT_EQ(object->health, 1);
    EXPECT_EQ(object->get_allowCollisions(), 0x1111);
    EXPECT_TRUE(object->get_solid());
    EXPECT_TRUE(object->get_moves());
    EXPECT_EQ(object->arcType, ArcType::OBJECT);
    EXPECT_FALSE(object->pixelPerfectPosition);
    object->destroy();
}

struct MotionCase {
    double velocity, acceleration, drag, elapsed, expectedX, expectedVelocity;
};

TEST_F(ArcObjectTest, MotionMovesByTheMeanOfOldAndNewVelocity) {
    // The drag row traces as 100 - 100 * 0.5 = 50 for the new velocity, then (100 + 50) / 2 * 0.5
    // = 37.5 for the distance. In the last row only the new velocity is cut to the limit; the old
    // 20000 still counts in the mean.
    const MotionCase cases[] = {
        {100, 0, 0, 0.5, 50, 100},       // steady speed
        {0, 100, 0, 1, 50, 100},         // from rest: half the final speed on average
        {100, 0, 100, 0.5, 37.5, 50},    // drag: mean of 100 and 50 for half a second
        {20000, 0, 0, 1, 15000, 10000},  // over the limit: mean of 20000 and 10000
    };
    // Position and velocity carry over between updates, so each case needs a fresh object starting
    // at 0.
    for (const auto& c : cases) {
        auto object = lang::make<ArcObject>();
        object->velocity->set_x(c.velocity);
        object->acceleration->set_x(c.acceleration);
        object->drag->set_x(c.drag);
        object->update(c.elapsed);
        EXPECT_DOUBLE_EQ(object->get_x(), c.expectedX) << c.velocity << " " << c.acceleration;
        EXPECT_DOUBLE_EQ(object->velocity->get_x(), c.expectedVelocity);
        object->destroy();
    }
}

// Speed grows from 0 to 90 in one second, so the mean of 45 is the angle reached.
TEST_F(ArcObjectTest, AngleIntegratesTheSameWay) {
    auto object = lang::make<ArcObject>();
    object->angularAcceleration = 90;
    object->update(1);
    EXPECT_DOUBLE_EQ(object->get_angle(), 45);
    EXPECT_DOUBLE_EQ(object->angularVelocity, 90);
    object->destroy();
}

TEST_F(ArcObjectTest, OnlyAnObjectAtRestWithoutTurnKeepsItsAngle) {
    // The angular step is skipped when it could change nothing; each case must turn (or not) as the full step does.
    struct Case {
        const char* name;
        double      velocity, acceleration, drag, expectedAngle, expectedVelocity;
    };
    // Negative drag is the case a shortcut could miss: velocity and acceleration are both 0, yet
    // the step gives 0 + 20 = 20, and the mean of 10 turns the object from 30 to 40. Skipping is
    // therefore right only when drag cannot start a turn either.
    const Case cases[] = {
        {"at rest", 0, 0, 0, 30, 0},
        {"at rest with drag", 0, 0, 50, 30, 0},
        {"negative drag starts a turn", 0, 0, -20, 40, 20},
        {"turning", 10, 0, 0, 40, 10},
        {"accelerating", 0, 20, 0, 40, 20},
    };
    for (const Case& c : cases) {
        auto object = lang::make<ArcObject>();
        object->set_angle(30);
        object->angularVelocity = c.velocity;
        object->angularAcceleration = c.acceleration;
        object->angularDrag = c.drag;
        object->update(1);
        EXPECT_DOUBLE_EQ(object->get_angle(), c.expectedAngle) << c.name;
        EXPECT_DOUBLE_EQ(object->angularVelocity, c.expectedVelocity) << c.name;
        object->destroy();
    }
}

TEST_F(ArcObjectTest, ObjectThatDoesNotMoveStillRefreshesLastAndTouching) {
    auto object = lang::make<ArcObject>(5, 6);
    object->set_moves(false);
    // A velocity is set on purpose: if moves were ignored, x would end at 107 instead of 7.
    object->velocity->set(100, 100);
    object->touching = ArcObject::FLOOR;
    object->set_x(7);
    object->update(1);
    EXPECT_EQ(object->get_x(), 7);
    // last takes the position held when update starts, so a direct set_x before it leaves no
    // difference between the two.
    EXPECT_EQ(object->last->get_x(), 7);
    EXPECT_EQ(object->wasTouching, ArcObject::FLOOR);
    EXPECT_EQ(object->touching, ArcObject::NONE);
    object->destroy();
}

TEST_F(ArcObjectTest, JustTouchedOnlyInTheFirstFrame) {
    auto object = lang::make<ArcObject>();
    object->touching = ArcObject::FLOOR;
    EXPECT_TRUE(object->justTouched(ArcObject::FLOOR));
    // The update shifts touching into wasTouching and clears it; an elapsed time of 0 is enough.
    // Setting FLOOR again then makes it a continued contact rather than a new one.
    object->update(0);
    object->touching = ArcObject::FLOOR;
    EXPECT_FALSE(object->justTouched(ArcObject::FLOOR));
    EXPECT_TRUE(object->isTouching(ArcObject::ANY));
    object->destroy();
}

TEST_F(ArcObjectTest, HurtKillsAtZeroAndNegativeDamageHeals) {
    auto object = lang::make<ArcObject>();
    // Health starts at 1, so -5 raises it to 6 and the next 6 brings it to exactly 0, which
    // already kills.
    object->hurt(-5);
    EXPECT_EQ(object->health, 6);
    object->hurt(6);
    EXPECT_FALSE(object->get_alive());
    EXPECT_FALSE(object->get_exists());
    object->destroy();
}

TEST_F(ArcObjectTest, SolidFollowsAllowCollisions) {
    auto object = lang::make<ArcObject>();
    object->set_solid(false);
    EXPECT_EQ(object->get_allowCollisions(), 0);
    EXPECT_FALSE(object->get_solid());
    // Solid is derived from the collision sides: one open side is enough to make it true, and none
    // makes it false.
    object->set_allowCollisions(ArcObject::UP);
    EXPECT_TRUE(object->get_solid());
    object->destroy();
}

TEST_F(ArcObjectTest, ScreenPositionFloorsBeforeTheScroll) {
    auto object = lang::make<ArcObject>(-0.5, 10.25);
    object->pixelPerfectPosition = true;
    object->scrollFactor->set(0, 0.5);
    camera->scroll->set(100, 0.5);
    ArcPoint* p = object->getScreenPosition();
    // x is floor(-0.5) - 100 * 0 = -1 and y is floor(10.25) - 0.5 * 0.5 = 9.75. Flooring after the
    // scroll would give 10 for y, so the order shows.
    EXPECT_EQ(p->get_x(), -1);
    EXPECT_EQ(p->get_y(), 9.75);
    p->put();
    object->destroy();
}

TEST_F(ArcObjectTest, OnScreenIsStrictAtTheViewEdges) {
    auto object = lang::make<ArcObject>(-16, 0, 16, 16);
    // At -16 the right edge lies exactly on 0 and only touches the view. At -15.5 half a pixel is
    // inside, and at 416 the left edge touches the far side.
    EXPECT_FALSE(object->isOnScreen());
    object->set_x(-15.5);
    EXPECT_TRUE(object->isOnScreen());
    object->set_x(416);
    EXPECT_FALSE(object->isOnScreen());
    object->destroy();
}

TEST_F(ArcObjectTest, InWorldBoundsIsStrict) {
    auto object = lang::make<ArcObject>(416, 0, 10, 10);
    EXPECT_FALSE(object->inWorldBounds());
    object->set_x(415);
    EXPECT_TRUE(object->inWorldBounds());
    object->destroy();
}

TEST_F(ArcObjectTest, ScreenCenterOnOneAxis) {
    auto object = lang::make<ArcObject>(3, 4, 16, 16);
    EXPECT_EQ(object->screenCenter(ArcAxes::X), object.get());
    // (416 - 16) / 2 = 200, with y left alone. The call without an axis centres both, giving (240
    // - 16) / 2 = 112.
    EXPECT_EQ(object->get_x(), 200);
    EXPECT_EQ(object->get_y(), 4);
    object->screenCenter();
    EXPECT_EQ(object->get_y(), 112);
    object->destroy();
}

TEST_F(ArcObjectTest, PathSteersBeforeTheMotionStepAndDetachesOnReplace) {
    auto object = lang::make<ArcObject>();
    auto first = std::make_shared<FakePath>();
    auto second = std::make_shared<FakePath>();
    object->set_path(first);
    EXPECT_EQ(first->object, object.get());
    object->update(1);
    // x reaches 30 only if the path writes the velocity before the motion step; in the other order
    // the object would still be at 0.
    EXPECT_DOUBLE_EQ(object->get_x(), 30);
    // Setting the same path again must leave it attached, so any detaching has to come before the
    // attaching.
    object->set_path(first);
    EXPECT_EQ(first->object, object.get());
    object->set_path(second);
    EXPECT_EQ(first->object, nullptr);
    EXPECT_EQ(second->object, object.get());
    object->set_path(nullptr);
    object->destroy();
}

TEST_F(ArcObjectTest, ResetRevivesAtThePlaceAndKeepsAcceleration) {
    auto object = lang::make<ArcObject>();
    object->velocity->set(5, 5);
    object->acceleration->set(1, 2);
    object->touching = ArcObject::ANY;
    object->kill();
    object->reset(10, 20);
    EXPECT_EQ(object->get_x(), 10);
    EXPECT_EQ(object->last->get_y(), 20);
    EXPECT_EQ(object->velocity->get_x(), 0);
    // Acceleration outlives a reset, so a caller that reuses an object must clear it if the old
    // pull is unwanted.
    EXPECT_EQ(object->acceleration->get_y(), 2);
    EXPECT_EQ(object->touching, 0);
    EXPECT_TRUE(object->get_alive() && object->get_exists());
    object->destroy();
}

TEST_F(ArcObjectTest, DestroyReturnsItsPointsAndRectangle) {
    // Spare values in the pools, so everything taken below comes from them.
    ArcPoint::get_pool().preAllocate(64);
    ArcRect::get_pool().preAllocate(8);
    // The counts are taken before the object exists, so equality after destroy means that
    // everything it took has gone back.
    int points = ArcPoint::get_pool().get_length();
    int rects = ArcRect::get_pool().get_length();
    struct OpenObject : ArcObject {
        // Reads the cold block without making it, so the check itself cannot create the rectangle
        // it looks for.
        ArcRect* boxScratch() const { return coldIfMade() ? coldIfMade()->rect : nullptr; }
    };
    auto object = lang::make<OpenObject>();
    // Called for its side effect: it makes the cold block with its scratch rectangle, giving
    // destroy a rectangle to return.
    object->getBoundingBox(nullptr);
    ASSERT_NE(object->boxScratch(), nullptr);
    object->destroy();
    EXPECT_EQ(ArcPoint::get_pool().get_length(), points);
    EXPECT_EQ(ArcRect::get_pool().get_length(), rects);
    EXPECT_EQ(object->velocity, nullptr);
    EXPECT_EQ(object->boxScratch(), nullptr);
    EXPECT_FALSE(object->get_exists());
    // A repeated destroy runs with velocity already null and has to cope with that.
    object->destroy();
}

TEST_F(ArcObjectTest, OverlapsPointIncludesLeftAndTopEdgesOnly) {
    auto object = lang::make<ArcObject>(10, 10, 10, 10);
    EXPECT_TRUE(object->overlapsPoint(ArcPoint::weak(10, 10)));
    EXPECT_FALSE(object->overlapsPoint(ArcPoint::weak(20, 15)));
    EXPECT_FALSE(object->overlapsPoint(ArcPoint::weak(15, 20)));
    camera->scroll->set(5, 0);
    // Both sides are shifted by the scroll: the point becomes 15 - 5 = 10 and the object covers 5
    // to 15. An unshifted 15 would fall on the excluded right edge.
    EXPECT_TRUE(object->overlapsPoint(ArcPoint::weak(15, 10), true));
    object->destroy();
}

TEST_F(ArcObjectTest, OverlapsObjectsAndGroupsStrictly) {
    auto a = lang::make<ArcObject>(0, 0, 10, 10);
    auto b = lang::make<ArcObject>(10, 0, 10, 10);
    EXPECT_FALSE(a->overlaps(b.get()));
    // Tests a as if it stood at x = 1, where its right edge of 11 passes b's left edge of 10. At x
    // = 0 the edges only touch, which is no overlap.
    EXPECT_TRUE(a->overlapsAt(1, 0, b.get()));
    b->set_x(9.5);
    EXPECT_TRUE(a->overlaps(b.get()));
    a->destroy();
    b->destroy();
}

}  // namespace
}  // namespace arc
