/*
 * Checks the gradient builder from its ratio and alpha tables up to a rendered sprite. The tests
 * build gradients through static calls and read back rows, pixels or thrown errors, with expected
 * values that follow from the sizes and colours passed in. The last test also draws a sprite
 * through the camera fixture and saves the picture, so it covers the path from colour list to
 * screen.
 */
#include "arc/graphics/ArcGradient.h"

#include <gtest/gtest.h>

#include <vector>

#include "arc/ArcSprite.h"
#include "dais/display/BitmapData.h"
#include "lang/Error.h"
#include "support/CameraRenderFixture.h"
#include "support/PngFile.h"

namespace arc {
namespace {

using GradientTest = test::CameraRenderFixture;

constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF;

// The step is 255 / (count - 1), cut to a whole number before it is multiplied, and the last ratio
// is pinned to 255. Five colours give a step of 63, hence 0, 63, 126, 189 and then 255 instead of
// 252.
TEST_F(GradientTest, RatiosSpreadTheColoursEvenly) {
    struct Case {
        size_t           colors;
        std::vector<int> ratio;
    };
    const Case cases[] = {
        {0, {0, 255}},
        {1, {0, 255}},
        {2, {0, 255}},
        {3, {0, 127, 255}},
        {4, {0, 85, 170, 255}},
        {5, {0, 63, 126, 189, 255}},
        {7, {0, 42, 84, 126, 168, 210, 255}},
    };
    for (const Case& c : cases) {
        // The top byte is the alpha: 0x80 is 128, which must come back as the fraction 128 / 255.
        std::vector<uint32_t> colors(c.colors, 0x80FFFFFF);
        ArcGradientMatrix     gradient = ArcGradient::createGradientMatrix(10, 10, colors);
        EXPECT_EQ(gradient.ratio, c.ratio) << c.colors << " colours";
        // With no colour or one colour there are still two ratios, but alpha keeps one entry per
        // colour, so the two lists differ in length there.
        ASSERT_EQ(gradient.alpha.size(), c.colors);
        for (double alpha : gradient.alpha) EXPECT_DOUBLE_EQ(alpha, 128 / 255.0);
    }
}

TEST_F(GradientTest, TheDefaultRotationRunsTopDown) {
    std::vector<uint32_t> rows = ArcGradient::createGradientArray(4, 3, {BLACK, WHITE});
    ASSERT_EQ(rows.size(), 3u);
    // The colours run through greys, so the low byte alone is enough to order the rows from dark
    // to light.
    EXPECT_LT(rows[0] & 0xFF, rows[1] & 0xFF);
    EXPECT_LT(rows[1] & 0xFF, rows[2] & 0xFF);
    auto bitmap = ArcGradient::createGradientBitmapData(4, 3, {BLACK, WHITE});
    EXPECT_EQ(bitmap->getPixel32(0, 1), bitmap->getPixel32(3, 1)) << "one colour per row";
}

TEST_F(GradientTest, ZeroSizesBecomeOnePixel) {
    auto bitmap = ArcGradient::createGradientBitmapData(0, 0, {BLACK, WHITE});
    EXPECT_EQ(bitmap->get_width(), 1);
    EXPECT_EQ(bitmap->get_height(), 1);
}

// A size of 0 is raised to 1, but a negative size throws, so the clamping does not reach below
// zero.
TEST_F(GradientTest, NegativeSizesAndChunkSizesBelowOneAreRefused) {
    EXPECT_THROW(ArcGradient::createGradientBitmapData(-1, 10, {BLACK}), lang::Error);
    EXPECT_THROW(ArcGradient::createGradientBitmapData(10, -1, {BLACK}), lang::Error);
    try {
        ArcGradient::createGradientBitmapData(10, 10, {BLACK, WHITE}, 0);
        FAIL() << "chunk size 0 accepted";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "ArcGradient: chunk size must be at least 1");
    }
    EXPECT_THROW(ArcGradient::createGradientArray(10, 10, {BLACK, WHITE}, -3), lang::Error);
}

TEST_F(GradientTest, ChunksBandTheRowsAndLeaveTheRemainderTransparent) {
    // Ten rows in chunks of 4 give 10 / 4 = 2 whole bands, rows 0 to 3 and 4 to 7. Rows 8 and 9
    // are the remainder.
    auto bitmap = ArcGradient::createGradientBitmapData(2, 10, {BLACK, WHITE}, 4);
    for (int y = 1; y < 4; ++y) EXPECT_EQ(bitmap->getPixel32(0, y), bitmap->getPixel32(0, 0)) << y;
    for (int y = 5; y < 8; ++y) EXPECT_EQ(bitmap->getPixel32(0, y), bitmap->getPixel32(0, 4)) << y;
    EXPECT_NE(bitmap->getPixel32(0, 0), bitmap->getPixel32(0, 4));
    EXPECT_EQ(bitmap->getPixel32(0, 8), 0u);
    EXPECT_EQ(bitmap->getPixel32(1, 9), 0u);
    auto tooCoarse = ArcGradient::createGradientBitmapData(2, 3, {BLACK, WHITE}, 4);
    EXPECT_EQ(tooCoarse->getPixel32(0, 0), 0u) << "a chunk taller than the bitmap leaves no row";
}

TEST_F(GradientTest, AnOverlayIsCutToTheBitmapAndKeepsWhatShowsThrough) {
    auto dest = lang::make<dais::BitmapData>(6, 4, true, 0xFF00FF00);
    // The overlay is 20 x 2 at (0, 1), so it can touch only rows 1 and 2 of the 6 x 4 bitmap.
    // Transparent colours must blend and leave the green as it was, not replace it.
    ArcGradient::overlayGradientOnBitmapData(*dest, 20, 2, {0x00000000, 0x00000000}, 0, 1);
    EXPECT_EQ(dest->getPixel32(5, 2), 0xFF00FF00u);
    ArcGradient::overlayGradientOnBitmapData(*dest, 20, 2, {0xFFFF0000, 0xFFFF0000}, 0, 1);
    EXPECT_EQ(dest->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(dest->getPixel32(5, 1), 0xFFFF0000u) << "the whole width of the bitmap is covered";
    EXPECT_EQ(dest->getPixel32(5, 2), 0xFFFF0000u);
    EXPECT_EQ(dest->getPixel32(5, 3), 0xFF00FF00u);
}

TEST_F(GradientTest, AnOverlayOnASpriteStampsIntoItsGraphic) {
    auto sprite = lang::make<ArcSprite>();
    sprite->makeGraphic(8, 8, 0xFF0000FF, true);
    // A 4 x 4 stamp at (2, 2) ends at (5, 5), so (1, 1) and (6, 6) are its diagonal neighbours
    // outside.
    ArcGradient::overlayGradientOnArcSprite(sprite.get(), 4, 4, {0xFFFFFF00, 0xFFFFFF00}, 2, 2);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(2, 2), 0xFFFFFF00u);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(5, 5), 0xFFFFFF00u);
    EXPECT_EQ(sprite->get_pixels()->getPixel32(6, 6), 0xFF0000FFu);
    sprite->destroy();
}

TEST_F(GradientTest, AGradientSpriteRendersFromItsFirstColourToItsLast) {
    // Rotation 0 runs left to right, unlike the default. At (8, 8) the sprite covers columns 8 to
    // 55 and rows 8 to 15.
    auto sprite = ArcGradient::createGradientArcSprite(48, 8, {0xFFFF0000, 0xFF0000FF}, 1, 0);
    sprite->set_x(8);
    sprite->set_y(8);
    auto px = show({sprite.get()});
    EXPECT_TRUE(::test::saveRender("gradient", viewWidth, viewHeight, px));
    EXPECT_TRUE(near(at(px, 8, 10), 0xFFFF0000, 12)) << std::hex << at(px, 8, 10);
    EXPECT_TRUE(near(at(px, 55, 10), 0xFF0000FF, 12)) << std::hex << at(px, 55, 10);
    // Column 32 is 24 of 48 pixels in, where red and blue are both near 0x80.
    uint32_t middle = at(px, 32, 10);
    EXPECT_TRUE(near(middle, 0xFF800080, 12)) << std::hex << middle;
    // One more than the largest byte, so the first column passes whatever its red is.
    int lastRed = 256;
    for (int x = 8; x < 56; ++x) {
        int red = int((at(px, x, 12) >> 16) & 0xFF);
        EXPECT_LE(red, lastRed) << "red fades steadily, x " << x;
        lastRed = red;
    }
    // Column 7 and row 16 lie one pixel outside the sprite and must stay black.
    EXPECT_EQ(at(px, 7, 10), 0xFF000000u);
    EXPECT_EQ(at(px, 32, 16), 0xFF000000u);
    sprite->destroy();
}

}  // namespace
}  // namespace arc
