/*
 * Checks pixel-exact overlap between two sprites, between a point and a sprite, and the walls
 * built around a camera. Sprites are plain filled rectangles, so each expected hit follows from
 * box edges and one alpha value. A hit needs an overlap of whole pixels in which both sprites
 * reach the alpha tolerance. The bitmap front end and the scratch bitmap pool are shared static
 * state, so the fixture renews them around every test.
 */
#include "arc/collision/ArcCollision.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcPoint.h"
#include "arc/tile/ArcTileblock.h"
#include "arc/util/ArcBitmapDataPool.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

// Alpha is the top byte of a colour, so this is alpha 255, the highest a tolerance can ask for and
// still be met.
constexpr uint32_t OPAQUE = 0xFFFFFFFF;

class ArcCollisionTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
        ArcBitmapDataPool::clear();
    }
    void TearDown() override {
        // Sprites are destroyed while the bitmap front end still exists; it is reset and dropped
        // only after them.
        for (auto& s : sprites) s->destroy();
        ArcBitmapDataPool::clear();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
    // The returned pointer is not owning: the fixture's list keeps the sprite alive until the test
    // is torn down.
    ArcSprite* sprite(double x, double y, int width = 16, int height = 16, uint32_t color = OPAQUE) {
        auto s = lang::make<ArcSprite>(x, y);
        s->makeGraphic(width, height, color, true);
        sprites.push_back(s);
        return s.get();
    }
    std::vector<std::shared_ptr<ArcSprite>> sprites;
};

TEST_F(ArcCollisionTest, BoxesMustOverlapByAWholePixel) {
    struct Case {
        double bx;
        bool   hit;
    };
    // Both boxes are 16 wide, so b at 15 shares one column with a and b at 16 shares none. At 15.5
    // the shared strip is half a pixel wide and does not count.
    for (Case c : {Case{15, true}, Case{16, false}, Case{15.5, false}, Case{-15, true}, Case{-16, false}}) {
        ArcSprite* a = sprite(0, 0);
        ArcSprite* b = sprite(c.bx, 0);
        EXPECT_EQ(ArcCollision::pixelPerfectCheck(a, b), c.hit) << "b at x " << c.bx;
    }
}

TEST_F(ArcCollisionTest, BothPixelsMustReachTheTolerance) {
    ArcSprite* faint = sprite(0, 0, 16, 16, 0x01FFFFFF);
    ArcSprite* clear = sprite(4, 4, 16, 16, 0x00000000);
    ArcSprite* solid = sprite(8, 8);
    EXPECT_TRUE(ArcCollision::pixelPerfectCheck(faint, solid, 1));
    // The solid sprite's 255 cannot make up for the faint one's alpha of 1; each pixel is held to
    // the tolerance separately.
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(faint, solid, 2));
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(clear, solid, 1));
    EXPECT_TRUE(ArcCollision::pixelPerfectCheck(clear, solid, 0)) << "tolerance 0 counts any overlap";
    // No alpha exceeds 255, so a tolerance of 256 fails even for a solid sprite against itself.
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(solid, solid, 256));
}

TEST_F(ArcCollisionTest, OnlyTheOpaquePixelsOfAFrameCount) {
    ArcSprite* ring = sprite(0, 0, 16, 16, 0);
    // This is the sprite's only visible pixel. The dot at 10 covers 10 to 13 and misses it
    // although the boxes overlap; at 12 it covers 12 to 15 and reaches it.
    ring->get_pixels()->setPixel32(15, 15, OPAQUE);
    ArcSprite* dot = sprite(10, 10, 4, 4);
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(ring, dot));
    dot->set_x(12);
    dot->set_y(12);
    EXPECT_TRUE(ArcCollision::pixelPerfectCheck(ring, dot));
}

TEST_F(ArcCollisionTest, ScaleIsNotConsidered) {
    ArcSprite* big = sprite(0, 0);
    big->scale->set(2, 2);
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(big, sprite(20, 0)));
}

TEST_F(ArcCollisionTest, TheCameraScrollMovesSpritesByTheirScrollFactor) {
    camera->scroll->set(100.7, 0);
    ArcSprite* world = sprite(100, 0);
    ArcSprite* hud = sprite(20, 0);
    hud->scrollFactor->set(0, 0);
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(world, hud)) << "world at 0, hud at 20";
    // World lies at 100 - 100.7 = -0.7. Left like that it would end at 15.3 and share less than a
    // pixel with hud at 15, so the hit shows that the fraction is dropped.
    hud->set_x(15);
    EXPECT_TRUE(ArcCollision::pixelPerfectCheck(world, hud));
    auto other = lang::make<ArcCamera>(0, 0, 100, 100);
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(world, hud, 1, other.get())) << "unscrolled: 100 against 15";
    other->destroy();
}

TEST_F(ArcCollisionTest, TurnedSpritesAreTestedAsTheyAppear) {
    ArcSprite* bar = sprite(0, 0, 16, 4);
    // The bar turns about its centre (8, 2), so it now spans about x 6 to 10 and y -6 to 10. That
    // leaves (0, 0) but covers the dot at (7, -5).
    bar->set_angle(90);
    ArcSprite* dot = sprite(0, 0, 2, 2);
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(bar, dot)) << "the upright bar no longer covers (0, 0)";
    dot->set_x(7);
    dot->set_y(-5);
    EXPECT_TRUE(ArcCollision::pixelPerfectCheck(bar, dot));
    // SetUp emptied the pool, so this count comes from this test's checks alone.
    EXPECT_EQ(ArcBitmapDataPool::get_length(), 2) << "both scratch bitmaps went back";
    bar->origin->set(0, 0);
    EXPECT_FALSE(ArcCollision::pixelPerfectCheck(bar, dot)) << "an origin in the corner leaves an empty box";
}

TEST_F(ArcCollisionTest, APointMustLieOnAnOpaqueEnoughPixel) {
    ArcSprite* s = sprite(10, 20);
    EXPECT_TRUE(ArcCollision::pixelPerfectPointCheck(10, 20, s));
    EXPECT_FALSE(ArcCollision::pixelPerfectPointCheck(9, 20, s));
    // The right edge, 10 + 16 = 26, still counts as inside the box, but the frame has no pixel
    // there. Only a tolerance of 0, which asks for no pixel, accepts it.
    EXPECT_FALSE(ArcCollision::pixelPerfectPointCheck(26, 20, s)) << "inside the box, past the frame";
    EXPECT_TRUE(ArcCollision::pixelPerfectPointCheck(26, 20, s, 0));
    EXPECT_TRUE(ArcCollision::pixelPerfectPointCheck(12, 22, s, 255));
    // Half transparent: about 127, counted once (not 63).
    s->set_alpha(0.5);
    EXPECT_TRUE(ArcCollision::pixelPerfectPointCheck(12, 22, s, 120));
    EXPECT_FALSE(ArcCollision::pixelPerfectPointCheck(12, 22, s, 129));
}

TEST_F(ArcCollisionTest, TheFacadeAsksForFullyOpaquePixelsByDefault) {
    // Alpha is 254 here, one short of the default tolerance of 255.
    ArcSprite* a = sprite(0, 0, 16, 16, 0xFEFFFFFF);
    ArcSprite* b = sprite(8, 0);
    EXPECT_FALSE(ArcG::pixelPerfectOverlap(a, b));
    EXPECT_TRUE(ArcG::pixelPerfectOverlap(a, b, 254));
    ArcSprite* c = sprite(4, 4);
    EXPECT_TRUE(ArcG::pixelPerfectOverlap(c, b));
}

TEST_F(ArcCollisionTest, CameraWallsRingTheCameraOutsideOrInside) {
    struct Case {
        bool                            outside;
        std::vector<std::array<int, 4>> walls;
        std::array<double, 4>           world;
    };
    // Walls come as left, right, top, bottom, and corners belong to the top and bottom ones.
    // Outside, those are 416 + 2 * 10 = 436 wide; inside, the side walls shrink to 240 - 2 * 10 =
    // 220 so that no walls overlap.
    const Case cases[] = {
        {true, {{-10, 0, 10, 240}, {416, 0, 10, 240}, {-10, -10, 436, 10}, {-10, 240, 436, 10}}, {-10, -10, 436, 260}},
        {false, {{0, 10, 10, 220}, {406, 10, 10, 220}, {0, 0, 416, 10}, {0, 230, 416, 10}}, {0, 0, 416, 240}},
    };
    auto view = lang::make<ArcCamera>(0, 0, 416, 240, 1);
    for (const Case& c : cases) {
        // Values unlike either expected world, so an unwanted change would show.
        ArcG::worldBounds->set(1, 2, 3, 4);
        auto group = ArcCollision::createCameraWall(view.get(), c.outside, 10);
        EXPECT_EQ(ArcG::worldBounds->x, 1) << "the world is left alone unless asked";
        // An assertion that stops the test, because the loop below indexes four members.
        ASSERT_EQ(group->length, 4);
        for (int i = 0; i < 4; ++i) {
            auto wall = std::dynamic_pointer_cast<ArcTileblock>((*group->members)[i]);
            ASSERT_TRUE(wall);
            std::array<int, 4> box = {int(wall->get_x()), int(wall->get_y()), int(wall->get_width()),
                                      int(wall->get_height())};
            EXPECT_EQ(box, c.walls[i]) << (c.outside ? "outside" : "inside") << " wall " << i;
        }
        group->destroy();
        // The group is destroyed at once, yet the new world bounds must remain; outside walls
        // widen the world to include them, inside walls leave it at the camera's size.
        ArcCollision::createCameraWall(view.get(), c.outside, 10, true)->destroy();
        EXPECT_EQ(ArcG::worldBounds->x, c.world[0]);
        EXPECT_EQ(ArcG::worldBounds->y, c.world[1]);
        EXPECT_EQ(ArcG::worldBounds->width, c.world[2]);
        EXPECT_EQ(ArcG::worldBounds->height, c.world[3]);
    }
    view->destroy();
}

}  // namespace
}  // namespace arc
