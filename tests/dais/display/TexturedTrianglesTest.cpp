/*
 * Draws a square made of two bitmap-filled triangles through BitmapData::draw and checks single
 * pixels of the 16 x 16 result. The fixture's two-pixel bitmap, red then green, shows in a pixel's
 * colour which part of the texture was sampled there. The tests cover the shared edge, repeating
 * against stretching, and culling. Graphics commands add up on the sprite, so a test that draws a
 * second square clears the first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "dais/geom/ColorTransform.h"
#include "dais/geom/Matrix.h"
#include "lang/Object.h"

namespace dais {
namespace {

constexpr uint32_t RED = 0xFFFF0000u, GREEN = 0xFF00FF00u;

/// Bitmap-filled triangles of a sprite drawn into a bitmap on the CPU.
struct TexturedTriangles : testing::Test {
    std::shared_ptr<BitmapData> target = lang::make<BitmapData>(16, 16, true, 0);
    std::shared_ptr<BitmapData> halves = lang::make<BitmapData>(2, 1, true, RED);  // left red, right green
    std::shared_ptr<Sprite>     sprite = lang::make<Sprite>();

    void SetUp() override { halves->setPixel32(1, 0, GREEN); }
    /// The square (0, 0)-(8, 8) as two triangles with texture coordinates 0 .. `uvEnd`.
    void square(bool repeat, double uvEnd = 1, TriangleCulling culling = TriangleCulling::NONE) {
        std::vector<double> corners{0, 0, 8, 0, 8, 8, 0, 8};
        // Corners run from top left to top right, bottom right and bottom left; the two triangles
        // share the diagonal from corner 0 to corner 2.
        std::vector<int>    indices{0, 1, 2, 0, 2, 3};
        std::vector<double> uv{0, 0, uvEnd, 0, uvEnd, uvEnd, 0, uvEnd};
        Graphics&           g = *sprite->get_graphics();
        g.beginBitmapFill(halves, nullptr, repeat, false);
        g.drawTriangles(corners, &indices, &uv, culling);
        g.endFill();
    }
};

TEST_F(TexturedTriangles, SharedEdgesAreCoveredOnceAndTheMatrixPlacesTheMesh) {
    square(false);
    Matrix m;
    m.translate(4, 2);
    ColorTransform half;
    half.alphaMultiplier = 0.5;
    target->draw(*sprite, &m, &half);
    EXPECT_EQ(target->getPixel32(5, 3), 0x80FF0000u);
    EXPECT_EQ(target->getPixel32(11, 9), 0x8000FF00u);
    // Half alpha makes double coverage visible: a pixel painted twice would reach alpha 0xC0
    // instead of 0x80.
    EXPECT_EQ(target->getPixel32(8, 6), 0x8000FF00u) << "on the diagonal: drawn once, not twice";
    EXPECT_EQ(target->getPixel32(3, 3), 0u);
    // The moved square spans x = 4 up to but not including 12, so this is the first column outside
    // it.
    EXPECT_EQ(target->getPixel32(12, 3), 0u);
}

TEST_F(TexturedTriangles, CoordinatesBeyondTheBitmapRepeatOrStretch) {
    const struct {
        bool     repeat;
        uint32_t thirdQuarter;
    } cases[] = {{true, RED}, {false, GREEN}};
    for (const auto& c : cases) {
        target->fillRect(target->get_rect(), 0);
        sprite->get_graphics()->clear();
        square(c.repeat, 2);  // twice across the bitmap
        target->draw(*sprite, nullptr);
        EXPECT_EQ(target->getPixel32(1, 1), RED) << c.repeat;
        EXPECT_EQ(target->getPixel32(3, 1), GREEN) << c.repeat;
        // The centre of pixel 5 has u = 5.5 / 8 * 2 = 1.375. Repeating turns that into 0.375, the
        // red half; otherwise the edge pixel, green, is held.
        EXPECT_EQ(target->getPixel32(5, 1), c.thirdQuarter) << c.repeat;
        EXPECT_EQ(target->getPixel32(7, 1), GREEN) << c.repeat;
    }
}

TEST_F(TexturedTriangles, CullingLeavesOutOneWinding) {
    // Both triangles of the square run clockwise on the screen (the y axis points down).
    square(false, 1, TriangleCulling::POSITIVE);
    // The first triangle's edges (8, 0) and (0, 8) have the cross product 8 * 8 - 0 * 0 = 64,
    // which is positive, so POSITIVE drops it.
    target->draw(*sprite, nullptr);
    EXPECT_EQ(target->getPixel32(2, 2), 0u);
    sprite->get_graphics()->clear();
    square(false, 1, TriangleCulling::NEGATIVE);
    target->draw(*sprite, nullptr);
    EXPECT_EQ(target->getPixel32(2, 2), RED);
}

}  // namespace
}  // namespace dais
