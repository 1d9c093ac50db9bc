/*
 * Checks the built-in transition images pixel by pixel: their sizes, the ramp of the diagonal
 * gradient and how much of a tile each strip covers from frame to frame. The strip tests rely on
 * 17 frames of 32 x 32 laid side by side, so pixel (x, y) of frame f is read at (f * 32 + x, y).
 * The images are made and read directly, without the engine or a fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "arc/addons/transition/TransitionGraphics.h"
#include "lang/Object.h"

namespace {

// The value is unsigned, so the shift brings in zeros and leaves the top byte as 0 to 255.
uint32_t alphaOf(uint32_t argb) {
    return argb >> 24;
}

TEST(TransitionGraphics, EachBuiltInImageLoadsAtItsSize) {
    // A missing built-in image would load as 1 x 1.
    struct Case {
        std::shared_ptr<dais::BitmapData> image;
        int                               width, height;
    };
    for (const Case& c : {Case{lang::make<arc::GraphicDiagonalGradient>(), 128, 128},
                          Case{lang::make<arc::GraphicTransTileSquare>(), 544, 32},
                          Case{lang::make<arc::GraphicTransTileCircle>(), 544, 32},
                          Case{lang::make<arc::GraphicTransTileDiamond>(), 544, 32}}) {
        EXPECT_EQ(c.image->get_width(), c.width);
        EXPECT_EQ(c.image->get_height(), c.height);
    }
}

TEST(TransitionGraphics, TheGradientDependsOnXPlusYFromWhiteToBlack) {
    auto gradient = lang::make<arc::GraphicDiagonalGradient>();
    EXPECT_EQ(gradient->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(gradient->getPixel32(84, 0), 0xFFFFFFFFu);
    EXPECT_EQ(gradient->getPixel32(60, 68), gradient->getPixel32(100, 28)) << "x + y alone decides";
    // The sum here is 128. A straight ramp from white at 84 to black at 170 gives 255 * 42 / 86,
    // about 125; the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(int(gradient->getPixel32(64, 64) & 0xFF), 125, 2);
    EXPECT_EQ(gradient->getPixel32(85, 85), 0xFF000000u);
    EXPECT_EQ(gradient->getPixel32(127, 127), 0xFF000000u);
}

TEST(TransitionGraphics, TheStripsGrowFromNothingToTheWholeFrame) {
    for (const auto& strip : {std::shared_ptr<dais::BitmapData>(lang::make<arc::GraphicTransTileSquare>()),
                              std::shared_ptr<dais::BitmapData>(lang::make<arc::GraphicTransTileCircle>()),
                              std::shared_ptr<dais::BitmapData>(lang::make<arc::GraphicTransTileDiamond>())}) {
        // Starting at -1 lets the empty frame 0 pass the strict growth check.
        int previous = -1;
        for (int frame = 0; frame < 17; ++frame) {
            int covered = 0;
            for (int y = 0; y < 32; ++y) {
                // Only fully opaque pixels count, so a partly transparent edge pixel would not add
                // to the coverage.
                for (int x = 0; x < 32; ++x) covered += alphaOf(strip->getPixel32(frame * 32 + x, y)) == 255;
            }
            EXPECT_GT(covered, previous) << "frame " << frame;
            previous = covered;
            if (frame == 0) {
                EXPECT_EQ(covered, 0);
            }
            if (frame == 16) {
                EXPECT_EQ(covered, 32 * 32);
            }
        }
        EXPECT_EQ(strip->getPixel32(8 * 32 + 16, 16), 0xFFFFFFFFu) << "white";
    }
    auto square = lang::make<arc::GraphicTransTileSquare>();
    EXPECT_EQ(alphaOf(square->getPixel32(5 * 32 + 11, 11)), 255u) << "frame 5: side 10 from 11 to 20";
    EXPECT_EQ(alphaOf(square->getPixel32(5 * 32 + 10, 16)), 0u);
    EXPECT_EQ(alphaOf(square->getPixel32(5 * 32 + 20, 20)), 255u);
    EXPECT_EQ(alphaOf(square->getPixel32(5 * 32 + 21, 16)), 0u);
    auto diamond = lang::make<arc::GraphicTransTileDiamond>();
    EXPECT_EQ(alphaOf(diamond->getPixel32(8 * 32 + 16, 1)), 255u) << "half way the tips reach the edges";
    EXPECT_EQ(alphaOf(diamond->getPixel32(8 * 32 + 2, 2)), 0u) << "and the corners stay clear";
}

}  // namespace
