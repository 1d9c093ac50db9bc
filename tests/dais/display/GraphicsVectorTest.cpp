/*
 * Checks vector drawings in two places, drawn into a BitmapData and drawn on a headless stage,
 * with some tests comparing the two. gradientRoundRect and circleOutline build shapes for the
 * bitmap tests, and channelsNear lets gradient pixels differ a little, while solid ones are mostly
 * compared exactly. Sample points follow from the geometry of each shape, so moving a shape means
 * working them out again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "dais/HeadlessStage.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Shape.h"
#include "dais/display/Sprite.h"

namespace dais {
namespace {

// Returns a signed int, so that two channels can be subtracted without the wrap of uint32_t.
int channel(uint32_t color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

/// Each channel of `actual` within `tolerance` of `expected`.
::testing::AssertionResult channelsNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift : {24, 16, 8, 0}) {
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

std::shared_ptr<Shape> gradientRoundRect() {
    auto   shape = lang::make<Shape>();
    Matrix box;
    box.createGradientBox(40, 20);  // left to right
    shape->get_graphics()->beginGradientFill(GradientType::LINEAR, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &box);
    shape->get_graphics()->drawRoundRect(0, 0, 40, 20, 10);
    shape->get_graphics()->endFill();
    return shape;
}

std::shared_ptr<Shape> circleOutline() {
    auto shape = lang::make<Shape>();
    // Two wide on a radius of 10, so the ring covers radii 9 to 11, and with no fill begun the
    // inside stays clear.
    shape->get_graphics()->lineStyle(2, 0x00FF00);
    shape->get_graphics()->drawCircle(20, 20, 10);
    return shape;
}

TEST(GraphicsVector, GradientRoundedRectangleDrawnIntoABitmap) {
    auto bitmap = lang::make<BitmapData>(40, 20, true, 0);
    bitmap->draw(*gradientRoundRect(), nullptr);
    EXPECT_EQ(bitmap->getPixel32(0, 0) >> 24, 0u);  // cut away by the rounded corner
    EXPECT_EQ(bitmap->getPixel32(39, 19) >> 24, 0u);
    EXPECT_TRUE(channelsNear(bitmap->getPixel32(0, 10), 0xFFFF0000, 8));
    EXPECT_TRUE(channelsNear(bitmap->getPixel32(39, 10), 0xFF0000FF, 8));
    // Pixel 20 has its centre at 20.5 of 40, so red is about 124 and blue 131: not exact halves,
    // but within 6 of 0x7F.
    EXPECT_TRUE(channelsNear(bitmap->getPixel32(20, 10), 0xFF7F007F, 6));
    for (int x = 1; x < 40; ++x) {
        uint32_t p = bitmap->getPixel32(x, 10), before = bitmap->getPixel32(x - 1, 10);
        EXPECT_LE(channel(p, 16), channel(before, 16)) << x;  // red fades, blue grows
        EXPECT_GE(channel(p, 0), channel(before, 0)) << x;
    }
    // The same drawing on the stage at a whole-pixel position shows the same pixels.
    HeadlessStage headless(48, 32);
    auto          shape = gradientRoundRect();
    shape->set_x(4);
    shape->set_y(6);
    headless.stage->addChild(shape);
    auto px = headless.frame();
    // Row 10 becomes row 16 with the offset of 6. It meets no rounded corner, so its pixels are
    // opaque and the stage behind does not matter.
    for (int x = 0; x < 40; ++x) {
        uint32_t drawn = bitmap->getPixel32(x, 10);
        EXPECT_TRUE(channelsNear(headless.at(px, x + 4, 16), drawn, 2)) << x;
    }
}

TEST(GraphicsVector, CircleOutlineDrawnIntoABitmapThroughAMatrix) {
    auto   bitmap = lang::make<BitmapData>(48, 40, true, 0);
    Matrix moved(1, 0, 0, 1, 5, 0);
    bitmap->draw(*circleOutline(), &moved);
    // The matrix moves the centre from (20, 20) to (25, 20); these four lie about 10 from it, on
    // the ring. Their alpha depends on how much of the pixel is covered, so it is bounded loosely
    // while the colour must be pure green.
    for (auto [x, y] : {std::pair{35, 20}, {15, 20}, {25, 10}, {25, 30}}) {
        uint32_t p = bitmap->getPixel32(x, y);
        EXPECT_GT(channel(p, 24), 100) << x << "," << y;
        EXPECT_EQ(p & 0xFFFFFF, 0x00FF00u) << x << "," << y;
    }
    EXPECT_EQ(bitmap->getPixel32(25, 20), 0u);  // the inside is not filled
    EXPECT_EQ(bitmap->getPixel32(6, 2), 0u);
    EXPECT_EQ(bitmap->getPixel32(3, 20), 0u);
}

TEST(GraphicsVector, ShapesOnTheStageAreCrispAtWholePixelsAndFollowScale) {
    HeadlessStage headless(64, 64);
    auto          shape = lang::make<Shape>();
    // Without caps the line ends at x 10, so from x 3 it fills columns 3 to 12 and leaves 13
    // black.
    shape->get_graphics()->lineStyle(1, 0xFFFFFF, 1, false, LineScaleMode::NORMAL, CapsStyle::NONE);
    shape->get_graphics()->moveTo(0, 0.5);
    shape->get_graphics()->lineTo(10, 0.5);  // covers exactly one row of pixels
    shape->set_x(3);
    shape->set_y(7);
    headless.stage->addChild(shape);
    auto px = headless.frame();
    for (int x = 3; x < 13; ++x) EXPECT_EQ(headless.at(px, x, 7), 0xFFFFFFFFu) << x;
    EXPECT_EQ(headless.at(px, 2, 7), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 13, 7), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 5, 6), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 5, 8), 0xFF000000u);
    // Scaled up, the drawing is rasterised again at its new size, not stretched.
    shape->set_scaleX(2);
    shape->set_scaleY(2);
    px = headless.frame();
    // At scale 2 the line runs from x 3 to 23 and from y 7 to 9, so column 22 and row 8 are its
    // last.
    EXPECT_EQ(headless.at(px, 22, 7), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 22, 8), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 22, 9), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 23, 7), 0xFF000000u);
}

TEST(GraphicsVector, ConcavePathsAreFilledByTheirOutline) {
    HeadlessStage headless(32, 32);
    auto          shape = lang::make<Shape>();
    Graphics&     g = *shape->get_graphics();
    g.beginFill(0xFFFFFF);
    g.moveTo(20, 0);  // an arrow head pointing left, its notch at (10, 10)
    g.lineTo(10, 10);
    g.lineTo(20, 20);
    // The last side, back to (20, 0), is not drawn here; ending the fill closes the outline.
    g.lineTo(0, 10);
    g.endFill();
    headless.stage->addChild(shape);
    auto px = headless.frame();
    EXPECT_EQ(headless.at(px, 4, 10), 0xFFFFFFFFu);
    EXPECT_EQ(headless.at(px, 17, 10), 0xFF000000u);  // inside the notch
    // At x 12 the upper arm runs from y 4 to y 8, so y 6 is inside.
    EXPECT_EQ(headless.at(px, 12, 6), 0xFFFFFFFFu);
}

TEST(GraphicsVector, GpuRectanglesAndVectorShapesKeepTheirOrder) {
    HeadlessStage headless(32, 32);
    auto          shape = lang::make<Shape>();
    Graphics&     g = *shape->get_graphics();
    g.beginFill(0xFF0000);
    g.drawRect(0, 0, 10, 10);
    g.beginFill(0x0000FF);
    g.drawCircle(10, 10, 5);
    g.beginFill(0x00FF00);
    g.drawRect(8, 8, 4, 4);
    g.endFill();
    EXPECT_EQ(g.bounds(), Rectangle(0, 0, 15, 15));
    headless.stage->addChild(shape);
    auto px = headless.frame();
    EXPECT_EQ(headless.at(px, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(headless.at(px, 7, 10), 0xFF0000FFu);
    // The three shapes overlap here: drawing both rectangles before the circle would leave it
    // blue.
    EXPECT_EQ(headless.at(px, 9, 9), 0xFF00FF00u);
    EXPECT_EQ(headless.at(px, 11, 11), 0xFF00FF00u);
    // Drawn into a bitmap the same drawing replays in the same order.
    auto bitmap = lang::make<BitmapData>(32, 32, false, 0xFF000000);
    bitmap->draw(*shape, nullptr);
    for (auto [x, y] : {std::pair{2, 2}, {7, 10}, {9, 9}, {11, 11}}) {
        EXPECT_EQ(bitmap->getPixel32(x, y), headless.at(px, x, y)) << x << "," << y;
    }
}

TEST(GraphicsVector, ChildrenDrawIntoABitmapWithTheirOwnTransformsAndAlpha) {
    auto sprite = lang::make<Sprite>();
    sprite->set_x(100);  // the source's own position does not apply
    sprite->set_alpha(0.1);
    auto child = lang::make<Shape>();
    child->get_graphics()->beginFill(0xFF0000);
    child->get_graphics()->drawRect(0, 0, 4, 4);
    child->set_x(2);
    child->set_alpha(0.5);
    sprite->addChild(child);
    auto hidden = lang::make<Bitmap>(lang::make<BitmapData>(8, 8, true, 0xFFFFFFFF));
    hidden->set_visible(false);
    sprite->addChild(hidden);
    auto bitmap = lang::make<BitmapData>(8, 8, true, 0);
    bitmap->draw(*sprite, nullptr);
    EXPECT_EQ(bitmap->getPixel32(1, 1), 0u);
    // Half of 255 is 127.5, stored as 0x80; the sprite's own alpha of 0.1 would have made it far
    // fainter.
    EXPECT_EQ(bitmap->getPixel32(3, 1), 0x80FF0000u);
    // Right of the child, which covers columns 2 to 5; white here would mean the hidden bitmap was
    // drawn.
    EXPECT_EQ(bitmap->getPixel32(6, 3), 0u);
}

}  // namespace
}  // namespace dais
