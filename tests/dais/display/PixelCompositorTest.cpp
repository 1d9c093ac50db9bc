/*
 * Checks the compositor's per-pixel arithmetic against exact values, then image drawing, then the
 * mapping between blend modes and names. Pixels are 32-bit words with alpha in the top byte, then
 * red, green and blue; blend takes the pixel below first and the new one second. The drawing test
 * wraps plain vectors in a PixelSpan, so results are read straight from the vector.
 */
#include "dais/display/PixelCompositor.h"

#include <gtest/gtest.h>

#include <vector>

#include "lang/Error.h"

namespace dais {
namespace {

struct BlendCase {
    BlendMode mode;
    uint32_t  dst, src, expected;
};

TEST(PixelCompositorTest, BlendModesOnOpaquePixels) {
    const uint32_t  dst = 0xFF4080C0, src = 0xFFC08040;
    // SUBTRACT stops at 0: red 0x40 - 0xC0 gives 0, blue 0xC0 - 0x40 gives 0x80. ALPHA and ERASE
    // keep the colour below and only scale its alpha, by 0x80 and by 0xFF - 0x40.
    const BlendCase cases[] = {
        {BlendMode::NORMAL, dst, src, 0xFFC08040},       {BlendMode::LAYER, dst, src, 0xFFC08040},
        {BlendMode::ADD, dst, src, 0xFFFFFFFF},          {BlendMode::SUBTRACT, dst, src, 0xFF000080},
        {BlendMode::MULTIPLY, dst, src, 0xFF304030},     {BlendMode::SCREEN, dst, src, 0xFFD0C0D0},
        {BlendMode::LIGHTEN, dst, src, 0xFFC080C0},      {BlendMode::DARKEN, dst, src, 0xFF408040},
        {BlendMode::DIFFERENCE, dst, src, 0xFF800080},   {BlendMode::OVERLAY, dst, src, 0xFF6080A1},
        {BlendMode::HARDLIGHT, dst, src, 0xFFA18060},    {BlendMode::INVERT, dst, src, 0xFFBF7F3F},
        {BlendMode::ALPHA, dst, 0x80FFFFFF, 0x804080C0}, {BlendMode::ERASE, dst, 0x40000000, 0xBF4080C0},
    };
    for (const BlendCase& c : cases) {
        EXPECT_EQ(PixelCompositor::blend(c.dst, c.src, c.mode), c.expected)
            << blendModeName(c.mode) << std::hex << " got " << PixelCompositor::blend(c.dst, c.src, c.mode);
    }
}

TEST(PixelCompositorTest, TranslucentSourceOver) {
    EXPECT_EQ(PixelCompositor::blend(0x00000000, 0x80FF0000, BlendMode::NORMAL), 0x80FF0000u)
        << "over nothing the source keeps its colour";
    EXPECT_EQ(PixelCompositor::blend(0xFF0000FF, 0x00FF0000, BlendMode::NORMAL), 0xFF0000FFu);
    // Alpha is 128 + 128 * 127 / 255 = 191.75, rounded to 0xC0; white's share is 128 / 191.75, so
    // each channel becomes 170 (0xAA).
    EXPECT_EQ(PixelCompositor::blend(0x80000000, 0x80FFFFFF, BlendMode::NORMAL), 0xC0AAAAAAu);
    EXPECT_EQ(PixelCompositor::blend(0x00000000, 0x80FF0000, BlendMode::MULTIPLY), 0x80FF0000u)
        << "a blend mode only acts where there is something below";
}

TEST(PixelCompositorTest, ColorTransformAndPremultiplication) {
    // Four multipliers come first, then four offsets: red doubles to 0x20, green halves to 0x10,
    // blue 48 + 300 is capped at 255, alpha 128 - 10 is 0x76.
    EXPECT_EQ(PixelCompositor::transform(0x80102030, ColorTransform(2, 0.5, 1, 1, 0, 0, 300, -10)), 0x762010FFu);
    for (uint32_t c : {0xFF123456u, 0x80FF8000u, 0x01FFFFFFu, 0x00000000u}) {
        EXPECT_EQ(PixelCompositor::unpremultiply(PixelCompositor::premultiply(c)) >> 24, c >> 24);
    }
    EXPECT_EQ(PixelCompositor::premultiply(0x80FF8000), 0x80804000u);
    // Green 0x40 * 255 / 128 is 127.5 and has to round up to give 0x80 back.
    EXPECT_EQ(PixelCompositor::unpremultiply(0x80804000), 0x80FF8000u);
}

TEST(PixelCompositorTest, DrawImageTranslatesScalesAndClips) {
    std::vector<uint32_t> source{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    PixelSpan             image{source.data(), 2, 2, 2};
    std::vector<uint32_t> pixels(8 * 8, 0);
    PixelSpan             target{pixels.data(), 8, 8, 8};

    DrawSettings moved;
    moved.matrix.translate(3, 1);
    PixelCompositor::drawImage(target, image, moved);
    EXPECT_EQ(pixels[1 * 8 + 3], 0xFFFF0000u);
    EXPECT_EQ(pixels[2 * 8 + 4], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1 * 8 + 2], 0u);

    // The first draw would otherwise still show in the pixels checked below.
    std::fill(pixels.begin(), pixels.end(), 0);
    DrawSettings scaled;
    scaled.matrix.scale(3, 3);
    scaled.clipRect = Rectangle(0, 0, 4, 8);
    PixelCompositor::drawImage(target, image, scaled);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[2 * 8 + 2], 0xFFFF0000u);
    // Scaled by 3 the image spans 6 x 6 pixels, so x = 3 and x = 4 both fall in the white source
    // pixel; only the clip, ending before x = 4, separates them.
    EXPECT_EQ(pixels[5 * 8 + 3], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[5 * 8 + 4], 0u) << "clipped";
    EXPECT_EQ(pixels[6 * 8 + 0], 0u);

    EXPECT_THROW(PixelCompositor::drawImage(PixelSpan{}, image, {}), lang::Error);
}

TEST(PixelCompositorTest, BlendModeNamesRoundTrip) {
    for (BlendMode mode : {BlendMode::NORMAL, BlendMode::SCREEN, BlendMode::OVERLAY, BlendMode::HARDLIGHT}) {
        EXPECT_EQ(blendModeFromName(blendModeName(mode)), mode);
    }
    EXPECT_EQ(blendModeName(BlendMode::SCREEN), "screen");
    EXPECT_EQ(blendModeFromName("SCREEN"), std::nullopt);
}

}  // namespace
}  // namespace dais
