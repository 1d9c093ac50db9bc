/*
 * Draws bitmaps and shapes with filters or blend modes on a headless stage and compares the frame
 * with values worked out by hand or by PixelCompositor. solid supplies plain rectangles, shader
 * completes a fragment source with its declarations, and near allows for small rounding
 * differences. Each frame call draws the stage as it stands, so a test can change filters or
 * children and draw again on the same stage.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "dais/HeadlessStage.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/GraphicsShader.h"
#include "dais/display/PixelCompositor.h"
#include "dais/display/Shape.h"
#include "dais/display/Sprite.h"
#include "dais/filters/BlurFilter.h"
#include "dais/filters/ShaderFilter.h"
#include "keel/gl/GL.h"

namespace dais {
namespace {

::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance) {
    // Channels are compared one by one, because a small difference in a high channel is a huge one
    // in the whole number: 0x80 against 0x7F in red is 0x10000 apart.
    for (int shift : {24, 16, 8, 0}) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// Made with an alpha channel, so a colour such as 0x80FFFF00 stays half transparent.
std::shared_ptr<Bitmap> solid(int w, int h, uint32_t color, double x = 0, double y = 0) {
    auto bitmap = lang::make<Bitmap>(lang::make<BitmapData>(w, h, true, color));
    bitmap->set_x(x);
    bitmap->set_y(y);
    return bitmap;
}

// The caller passes just a main that reads the texture through the names declared here. The
// std::string makes the + a joining of text, since two character pointers cannot be added.
std::shared_ptr<GraphicsShader> shader(const char* fragmentMain) {
    return lang::make<GraphicsShader>("",
                                      std::string("varying vec2 dais_TextureCoordv;\nuniform vec2 dais_TextureSize;\n"
                                                  "uniform sampler2D bitmap;\n") +
                                          fragmentMain);
}

TEST(Filters, ShaderFilterDrawsTheSpritesPictureThroughTheShader) {
    HeadlessStage headless(32, 32);
    auto          sprite = lang::make<Sprite>();
    sprite->addChild(solid(8, 8, 0xFFFF0000, 4, 4));
    sprite->addChild(solid(8, 8, 0x80FFFF00, 20, 4));
    // bgra swaps red and blue and leaves alpha, so half yellow, 0x808000 over black, comes out as
    // 0x008080.
    auto swap = shader("void main(void) { gl_FragColor = texture2D(bitmap, dais_TextureCoordv).bgra; }");
    sprite->set_filters({lang::make<ShaderFilter>(swap)});
    headless.stage->addChild(sprite);
    int  errors = keel::gl::errorCount();
    auto px = headless.frame();
    EXPECT_EQ(keel::gl::errorCount(), errors);
    EXPECT_EQ(headless.at(px, 6, 6), 0xFF0000FFu);             // red became blue
    EXPECT_TRUE(near(headless.at(px, 22, 6), 0xFF008080, 1));  // half yellow became half cyan over black
    EXPECT_EQ(headless.at(px, 2, 2), 0xFF000000u);
    EXPECT_EQ(headless.at(px, 14, 6), 0xFF000000u);
}

TEST(Filters, ShaderFilterRowsFollowTheInputTextureAndFiltersChain) {
    // Every fourth row of the input texture (counted from texture coordinate 0, the stage's bottom row) is
    // blanked, as the game's scan-line shader does.
    HeadlessStage headless(16, 16);
    auto          sprite = lang::make<Sprite>();
    sprite->addChild(solid(16, 16, 0xFFFFFFFF));
    auto scanline = shader(
        "void main(void) {\n"
        "    float row = floor(dais_TextureCoordv.y * dais_TextureSize.y);\n"
        "    if (mod(row, 4.0) == 0.0) gl_FragColor = vec4(0.01, 0.01, 0.01, 0.001);\n"
        "    else gl_FragColor = texture2D(bitmap, dais_TextureCoordv);\n"
        "}\n");
    sprite->set_filters({lang::make<ShaderFilter>(scanline)});
    headless.stage->addChild(sprite);
    auto px = headless.frame();
    for (int y = 0; y < 16; ++y) {
        // Texture row 0 is the stage's row 15, so rows 15, 11, 7 and 3 are the blank ones. Their
        // 0.01 is about 2.6 of 255, within the tolerance of 3.
        bool blank = (15 - y) % 4 == 0;
        // The blanked rows are so nearly transparent that they show the black stage.
        EXPECT_TRUE(near(headless.at(px, 5, y), blank ? 0xFF000000 : 0xFFFFFFFF, 3)) << y;
    }
    // A blur after it softens the lines.
    sprite->set_filters({lang::make<ShaderFilter>(scanline), lang::make<BlurFilter>(1.0, 1.0)});
    px = headless.frame();
    // Row 11 is blank and row 10 white before the blur. With the 1:2:1 weights the next test
    // expects for a blur of 1, they come to about a half and three quarters of white.
    uint32_t line = headless.at(px, 5, 11), beside = headless.at(px, 5, 10);
    EXPECT_GT(line & 0xFF, 0x30u);
    EXPECT_LT(line & 0xFF, 0xD0u);
    EXPECT_LT(beside & 0xFF, 0xFFu);
}

TEST(Filters, BlurSpreadsOverItsBoxForEachPass) {
    struct Case {
        double blurX;
        int    quality;
        int    expected[5];  // columns 8..12 (a white column at 10), over black
    };
    // A blur of 1 weighs three columns 1:2:1, and a blur of 2 weighs them equally, 255 / 3 = 85. A
    // second pass of that gives 1:2:3:2:1 over 9, so the outer columns get 28 and the next ones
    // 57.
    for (const Case& c : {Case{0, 1, {0, 0, 255, 0, 0}}, Case{1, 1, {0, 64, 128, 64, 0}},
                          Case{2, 1, {0, 85, 85, 85, 0}}, Case{2, 2, {28, 57, 85, 57, 28}}}) {
        SCOPED_TRACE(testing::Message() << c.blurX << " x " << c.quality);
        HeadlessStage headless(24, 16);
        auto          sprite = lang::make<Sprite>();
        sprite->addChild(solid(1, 16, 0xFFFFFFFF, 10, 0));
        sprite->set_filters({lang::make<BlurFilter>(c.blurX, 0.0, c.quality)});
        headless.stage->addChild(sprite);
        auto px = headless.frame();
        for (int k = 0; k < 5; ++k) {
            uint32_t v = static_cast<uint32_t>(c.expected[k]);
            EXPECT_TRUE(near(headless.at(px, 8 + k, 8), 0xFF000000 | v << 16 | v << 8 | v, 2)) << 8 + k;
        }
        EXPECT_EQ(headless.at(px, 5, 8), 0xFF000000u);
    }
}

TEST(BlendModes, ClearOpaqueAndHalfSeenPixelsReachTheScreenWeighedByTheirAlpha) {
    HeadlessStage headless(4, 1);
    headless.stage->set_color(0x000000);
    auto           picture = lang::make<BitmapData>(4, 1, true, 0);
    // Colours with their alpha apart, not multiplied in: the first has a colour but no alpha and
    // must leave the black stage as it is, and the last adds 1 to each channel.
    const uint32_t colors[] = {0x00FF8040, 0xFF00FF00, 0x800000FF, 0x01FFFFFF};
    for (int x = 0; x < 4; ++x) picture->setPixel32(x, 0, colors[x]);
    headless.stage->addChild(lang::make<Bitmap>(picture));
    auto pixels = headless.frame();
    EXPECT_TRUE(near(headless.at(pixels, 0, 0), 0xFF000000, 0)) << "a clear pixel adds nothing of its colour";
    EXPECT_TRUE(near(headless.at(pixels, 1, 0), 0xFF00FF00, 0));
    EXPECT_TRUE(near(headless.at(pixels, 2, 0), 0xFF000080, 1));
    EXPECT_TRUE(near(headless.at(pixels, 3, 0), 0xFF010101, 1));
}

TEST(BlendModes, GpuBlendsMatchTheCpuCompositor) {
    const BlendMode modes[] = {BlendMode::NORMAL,   BlendMode::SCREEN,    BlendMode::OVERLAY,    BlendMode::ADD,
                               BlendMode::MULTIPLY, BlendMode::HARDLIGHT, BlendMode::DIFFERENCE, BlendMode::LIGHTEN,
                               BlendMode::DARKEN,   BlendMode::SUBTRACT};
    const uint32_t  below[] = {0xFF204080, 0xFFC0A060, 0xFF808080};
    const uint32_t  above[] = {0xFF60C020, 0x80FF4000, 0xFF30E0B0};
    // One cell of 8 x 8 pixels for each pair: the row picks the colour below, the column the one
    // above.
    HeadlessStage   headless(8 * 3, 8 * 3);
    for (BlendMode mode : modes) {
        SCOPED_TRACE(blendModeName(mode));
        while (headless.stage->get_numChildren() > 1) headless.stage->removeChildAt(1);
        // The removal above leaves the child at index 0 in place; the colours below are opaque and
        // cover the whole stage, so nothing of it shows.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                headless.stage->addChild(solid(8, 8, below[i], j * 8, i * 8));
                auto top = solid(8, 8, above[j], j * 8, i * 8);
                top->set_blendMode(mode);
                headless.stage->addChild(top);
            }
        }
        auto px = headless.frame();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // ADD and SUBTRACT add or take away the source weighted by its alpha, with a ceiling (floor);
                // the compositor's separable rule differs from that where a translucent source saturates.
                bool additive = mode == BlendMode::ADD || mode == BlendMode::SUBTRACT;
                // Skips the middle column, 0x80FF4000, for these two modes; the other six cells
                // are still compared.
                if (additive && (above[j] >> 24) != 0xFF) continue;
                uint32_t expected = PixelCompositor::blend(below[i], above[j], mode);
                EXPECT_TRUE(near(headless.at(px, j * 8 + 3, i * 8 + 3), expected, 2)) << i << "," << j;
            }
        }
    }
}

TEST(BlendModes, OverlayWithAlphaAndAsABatchBlendAndInsideAClip) {
    HeadlessStage headless(32, 16);
    headless.stage->set_color(0x6080A0);
    // The loading screen's scan lines: white and black rows laid over the picture at a quarter of their strength.
    auto lines = lang::make<BitmapData>(8, 8, false, 0xFFFFFFFF);
    for (int y = 0; y < 8; y += 2) lines->fillRect(Rectangle(0, y, 8, 1), 0xFF000000);
    auto overlay = lang::make<Bitmap>(lines);
    overlay->set_blendMode(BlendMode::OVERLAY);
    overlay->set_alpha(0.25);
    headless.stage->addChild(overlay);
    // The same blend asked for by one batch of a drawing, inside a scrolled window that shows half of it.
    auto holder = lang::make<Sprite>();
    holder->set_x(16);
    holder->set_scrollRect(Rectangle(0, 0, 4, 8));
    auto shape = lang::make<Shape>();
    // Set before beginFill, as the mode goes with the batch; the shape's own blend mode is not
    // set.
    shape->get_graphics()->overrideBlendMode(BlendMode::OVERLAY);
    shape->get_graphics()->beginFill(0x000000);
    shape->get_graphics()->drawRect(0, 0, 8, 8);
    holder->addChild(shape);
    headless.stage->addChild(holder);
    auto px = headless.frame();

    uint32_t background = 0xFF6080A0;
    // An alpha of 0.25 is 63.75 of 255, so the compositor gets the row's colour with an alpha of
    // 0x40.
    EXPECT_TRUE(near(headless.at(px, 3, 0), PixelCompositor::blend(background, 0x40000000, BlendMode::OVERLAY), 2));
    EXPECT_TRUE(near(headless.at(px, 3, 1), PixelCompositor::blend(background, 0x40FFFFFF, BlendMode::OVERLAY), 2));
    EXPECT_NE(headless.at(px, 3, 0), headless.at(px, 3, 1));
    EXPECT_EQ(headless.at(px, 12, 4), background);
    EXPECT_TRUE(near(headless.at(px, 17, 4), PixelCompositor::blend(background, 0xFF000000, BlendMode::OVERLAY), 2));
    // The shape covers columns 16 to 23 and the window ends after column 19.
    EXPECT_EQ(headless.at(px, 21, 4), background);  // cut by the clip
}

}  // namespace
}  // namespace dais
