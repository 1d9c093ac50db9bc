/*
 * Checks how a pointer turns a global position into screen and world positions through a camera's
 * place, zoom and scroll, and how it tests for overlap with objects and groups. The tests set the
 * global position directly instead of sending events. The getters compute from that position on
 * each call, while the whole-number fields screenX, screenY, x and y are caches, refreshed by
 * updatePositions(). Overlap tests read the caches, so they need that refresh first.
 */
#include "arc/input/ArcPointer.h"

#include "arc/ArcObject.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/input/InputFixture.h"
#include "arc/input/InputTestAccess.h"
#include "arc/math/ArcPoint.h"

namespace {

using arc::ArcCamera;
using arc::ArcGroup;
using arc::ArcObject;
using arc::ArcPoint;
using arc::ArcPointer;
using lang::make;

/// A pointer under the running game's default camera (416 x 240 at (0, 0), zoom 1).
struct PointerTest : InputFixture {
    // This member hides the fixture's pointer() function, so inside these tests the name means the
    // object and not the sending of an event.
    std::shared_ptr<ArcPointer> pointer = make<ArcPointer>();
};

TEST_F(PointerTest, ZoomedCameraCentresTheView) {
    camera->set_zoom(2);  // made at zoom 1, so its initial zoom stays 1
    ArcPoint* p = pointer->getScreenPosition();
    EXPECT_DOUBLE_EQ(p->get_x(), 104);  // (0 + 0.5 * 416 * (2 - 1)) / 2
    EXPECT_DOUBLE_EQ(p->get_y(), 60);
    p->put();
    pointer->updatePositions();
    EXPECT_EQ(pointer->screenX, 104);
    EXPECT_EQ(pointer->screenY, 60);
}

TEST_F(PointerTest, ScreenAndWorldThroughAZoomedScrolledCamera) {
    camera->set_zoom(2);
    camera->scroll->set(50, 20.5);
    doubleTheWindow();
    pointer->setGlobalScreenPositionUnsafe(417, 241);  // game pixels (208, 120)
    EXPECT_EQ(pointer->globalScreenX(), 208);
    EXPECT_EQ(pointer->globalScreenY(), 120);
    EXPECT_EQ(pointer->screenX, 208);  // (208 + 0.5 * 416 * (2 - 1)) / 2
    EXPECT_EQ(pointer->screenY, 120);
    // The caches add the scroll and cut the sum: 208 + 50 = 258, and 120 + 20.5 = 140.5 becomes
    // 140. getWorldPosition() below keeps the fraction.
    EXPECT_EQ(pointer->x, 258);
    EXPECT_EQ(pointer->y, 140);
    ArcPoint* world = pointer->getWorldPosition();
    EXPECT_DOUBLE_EQ(world->get_x(), 258);
    EXPECT_DOUBLE_EQ(world->get_y(), 140.5);
    world->put();
    ArcPoint* own = ArcPoint::get();
    // A point passed in is filled and returned, so the caller still owns it and puts it back once.
    EXPECT_EQ(pointer->getPosition(own), own);
    EXPECT_EQ(own->get_x(), 258);
    EXPECT_EQ(own->get_y(), 140);
    own->put();
    EXPECT_EQ(pointer->toString(), "(x: 258 | y: 140)");
}

TEST_F(PointerTest, WorldPositionIsTruncatedAfterTheScrollIsAdded) {
    camera->scroll->set_x(10.5);
    camera->set_x(-0.3);  // a global x of 3 gives the screen x 3.3
    arc::ArcPointerTestAccess::setGlobalScreenX(*pointer, 3);
    pointer->updatePositions();
    EXPECT_EQ(pointer->screenX, 3);
    EXPECT_EQ(pointer->x, 13);  // truncate(13.8)
    camera->set_x(-0.7);
    pointer->updatePositions();
    EXPECT_EQ(pointer->x, 14);  // truncate(14.2), not 3 + 10
    // Toward zero, not down.
    const std::pair<double, int> table[] = {{-0.7, 0}, {-1.2, -1}, {3.9, 3}};
    for (const auto& [world, expected] : table) {
        camera->set_x(0);
        camera->scroll->set_x(world);
        arc::ArcPointerTestAccess::setGlobalScreenX(*pointer, 0);
        pointer->updatePositions();
        EXPECT_EQ(pointer->x, expected) << world;
    }
}

TEST_F(PointerTest, GivenCamerasAndTheCameraView) {
    auto other = make<ArcCamera>(100, 40, 200, 100, 2);
    other->set_zoom(4);
    other->scroll->set_x(7);
    ASSERT_DOUBLE_EQ(other->viewOffsetX, 50);  // 0.5 * 200 * (4 - 2) / 4
    ASSERT_DOUBLE_EQ(other->viewOffsetY, 25);
    arc::ArcPointerTestAccess::setGlobalScreen(*pointer, 140, 60);
    ArcPoint* screen = pointer->getScreenPosition(other.get());
    // The zoom went from 2 to 4, so half the view size times that difference is added before
    // dividing: (40 + 200) / 4 = 60 and (20 + 100) / 4 = 30.
    EXPECT_DOUBLE_EQ(screen->get_x(), (140 - 100 + 0.5 * 200 * 2) / 4.0);
    EXPECT_DOUBLE_EQ(screen->get_y(), (60 - 40 + 0.5 * 100 * 2) / 4.0);
    // The screen point is reused for the result, so its old values are overwritten and one put
    // covers both names. World x is 7 + 60 = 67.
    ArcPoint* world = pointer->getWorldPosition(other.get(), screen);
    EXPECT_EQ(world, screen);
    EXPECT_DOUBLE_EQ(world->get_x(), 7 + (140 - 100 + 200) / 4.0);
    ArcPoint* inView = pointer->getPositionInCameraView(other.get());
    // The view offset leads to the same place as the screen position: 10 + 50 = 60 and 5 + 25 =
    // 30.
    EXPECT_DOUBLE_EQ(inView->get_x(), 40 / 4.0 + 50);
    EXPECT_DOUBLE_EQ(inView->get_y(), 20 / 4.0 + 25);
    screen->put();
    inView->put();
    // The caches always follow the default camera.
    pointer->updatePositions();
    EXPECT_EQ(pointer->screenX, 140);
    other->destroy();
}

TEST_F(PointerTest, PositionsFollowTheDefaultCameraOfTheMoment) {
    arc::ArcPointerTestAccess::setGlobalScreenX(*pointer, 40);
    ArcPoint* before = pointer->getScreenPosition();
    EXPECT_DOUBLE_EQ(before->get_x(), 40);
    arc::ArcG::cameras->reset(make<ArcCamera>(20, 0, 416, 240, 1));  // as a state switch does
    // The new default camera starts at x 20, so the unchanged global x of 40 now gives 40 - 20 =
    // 20. A pointer that held on to the old camera would still give 40.
    ArcPoint* after = pointer->getScreenPosition(nullptr, before);
    EXPECT_DOUBLE_EQ(after->get_x(), 20);
    after->put();
}

TEST_F(PointerTest, OverlapsObjectsAndGroupsAtTheCachedPosition) {
    auto box = make<ArcObject>(100, 50, 10, 10);
    auto inner = make<ArcGroup>();
    auto outer = make<ArcGroup>();
    auto empty = make<ArcGroup>();
    inner->add(box);
    // This member lies far from the pointer, so a hit on the outer group can only come from the
    // box inside the inner one.
    outer->add(make<ArcObject>(0, 0, 4, 4));
    outer->add(inner);
    arc::ArcPointerTestAccess::setGlobalScreen(*pointer, 105, 55);
    EXPECT_FALSE(pointer->overlaps(box.get())) << "not before the caches are refreshed";
    pointer->updatePositions();
    EXPECT_TRUE(pointer->overlaps(box.get()));
    EXPECT_TRUE(pointer->overlaps(outer.get())) << "a group within a group";
    EXPECT_FALSE(pointer->overlaps(empty.get()));
    inner->set_exists(false);
    EXPECT_FALSE(pointer->overlaps(outer.get())) << "members that do not exist are skipped";
    inner->set_exists(true);
    camera->scroll->set_x(200);  // the box leaves the view; the pointer stays on the screen
    // The pointer's world x becomes 105 + 200 = 305, past the box's right edge at 110.
    pointer->updatePositions();
    EXPECT_FALSE(pointer->overlaps(box.get()));
    auto plain = make<arc::ArcBasic>();
    EXPECT_FALSE(pointer->overlaps(plain.get())) << "neither a group nor an object";
    outer->destroy();
    empty->destroy();
}

}  // namespace
