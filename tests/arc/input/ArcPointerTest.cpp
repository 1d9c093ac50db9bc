#include "arc/input/ArcPointer.h"

#include "arc/input/InputHostFixture.h"
#include "arc/math/ArcPoint.h"

namespace {

using arc::ArcPoint;
using arc::ArcPointer;
using arc::make;

struct PointerTest : InputHostFixture {
    std::shared_ptr<ArcPointer> pointer = make<ArcPointer>();
};

TEST_F(PointerTest, ZoomedCameraCentresTheView) {
    view.zoom = 2;
    view.initialZoom = 1;
    ArcPoint* p = pointer->getScreenPosition();
    EXPECT_DOUBLE_EQ(p->get_x(), 104);
    EXPECT_DOUBLE_EQ(p->get_y(), 60);
    p->put();
    pointer->updatePositions();
    EXPECT_EQ(pointer->screenX, 104);
    EXPECT_EQ(pointer->screenY, 60);
}

TEST_F(PointerTest, ScreenAndWorldThroughAZoomedScrolledCamera) {
    view.zoom = 2;
    view.initialZoom = 1;
    view.scrollX = 50;
    view.scrollY = 20.5;
    scale = 2;                                         // the window shows the game at twice its size
    pointer->setGlobalScreenPositionUnsafe(417, 241);  // game pixels (208, 120)
    EXPECT_EQ(pointer->_globalScreenX, 208);
    EXPECT_EQ(pointer->_globalScreenY, 120);
    EXPECT_EQ(pointer->screenX, 208);  // (208 + 0.5 * 416 * (2 - 1)) / 2
    EXPECT_EQ(pointer->screenY, 120);
    EXPECT_EQ(pointer->x, 258);
    EXPECT_EQ(pointer->y, 140);
    ArcPoint* world = pointer->getWorldPosition();
    EXPECT_DOUBLE_EQ(world->get_x(), 258);
    EXPECT_DOUBLE_EQ(world->get_y(), 140.5);
    world->put();
    ArcPoint* own = ArcPoint::get();
    EXPECT_EQ(pointer->getPosition(own), own);
    EXPECT_EQ(own->get_x(), 258);
    EXPECT_EQ(own->get_y(), 140);
    own->put();
    EXPECT_EQ(pointer->toString(), "(x: 258 | y: 140)");
}

TEST_F(PointerTest, WorldPositionIsTruncatedAfterTheScrollIsAdded) {
    view.scrollX = 10.5;
    view.x = -0.3;  // a global x of 3 gives the screen x 3.3
    pointer->_globalScreenX = 3;
    pointer->updatePositions();
    EXPECT_EQ(pointer->screenX, 3);
    EXPECT_EQ(pointer->x, 13);  // truncate(13.8)
    view.x = -0.7;
    pointer->updatePositions();
    EXPECT_EQ(pointer->x, 14);  // truncate(14.2), not 3 + 10
    // Toward zero, not down.
    const std::pair<double, int> table[] = {{-0.7, 0}, {-1.2, -1}, {3.9, 3}};
    for (const auto& [world, expected] : table) {
        view.x = 0;
        view.scrollX = world;
        pointer->_globalScreenX = 0;
        pointer->updatePositions();
        EXPECT_EQ(pointer->x, expected) << world;
    }
}

TEST_F(PointerTest, GivenCamerasAndTheCameraView) {
    arc::ArcInputHost::CameraView other;
    other.x = 100;
    other.y = 40;
    other.width = 200;
    other.height = 100;
    other.zoom = 4;
    other.initialZoom = 2;
    other.viewOffsetX = 25;
    other.viewOffsetY = 12.5;
    other.scrollX = 7;
    const auto* camera = reinterpret_cast<const arc::ArcCamera*>(&other);
    cameras[camera] = other;
    pointer->_globalScreenX = 140;
    pointer->_globalScreenY = 60;
    ArcPoint* screen = pointer->getScreenPosition(camera);
    EXPECT_DOUBLE_EQ(screen->get_x(), (140 - 100 + 0.5 * 200 * 2) / 4.0);
    EXPECT_DOUBLE_EQ(screen->get_y(), (60 - 40 + 0.5 * 100 * 2) / 4.0);
    ArcPoint* world = pointer->getWorldPosition(camera, screen);
    EXPECT_EQ(world, screen);
    EXPECT_DOUBLE_EQ(world->get_x(), 7 + (140 - 100 + 200) / 4.0);
    ArcPoint* inView = pointer->getPositionInCameraView(camera);
    EXPECT_DOUBLE_EQ(inView->get_x(), 40 / 4.0 + 25);
    EXPECT_DOUBLE_EQ(inView->get_y(), 20 / 4.0 + 12.5);
    screen->put();
    inView->put();
    // The caches always follow the default camera.
    pointer->updatePositions();
    EXPECT_EQ(pointer->screenX, 140);
}

}  // namespace
