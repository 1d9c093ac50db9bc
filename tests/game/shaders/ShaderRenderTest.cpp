/*
 * Renders small striped sprites through the game's shaders and compares single pixels of the
 * resulting frame with colours worked out by hand. The fixture builds the sprites and keeps them
 * until teardown; each test attaches a shader or filter, draws with show, saves the picture
 * through saveRender and then samples the returned pixels. The shader tests sample in game
 * coordinates through at, while the filter test reads window pixels, because its pattern is
 * counted in window rows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/ArcGame.h"
#include "dais/display/BitmapData.h"
#include "dais/filters/ShaderFilter.h"
#include "game/RenderFixture.h"
#include "game/helpers/effects/Flasher.h"
#include "game/shaders/First.h"
#include "game/shaders/Flash.h"
#include "game/shaders/Invert.h"
#include "game/shaders/Scanline.h"

using game::helpers::effects::Flasher;

namespace gametest {
namespace {

// Colours are 0xAARRGGBB, so HALF_BLUE has full blue with alpha 0x80, 128 of 255 or about one
// half.
constexpr uint32_t BLUE = 0xFF0000FF, HALF_BLUE = 0x800000FF, GREY = 0xFF808080, ORANGE = 0xFFFFA500;

/// A sprite of four 2-pixel columns: opaque blue, half-transparent blue, transparent, opaque grey.
class ShaderRenderTest : public RenderFixture {
protected:
    // Each sprite is also stored in sprites so that TearDown can destroy it before the base
    // fixture is torn down. For a sprite at x = 10 the stripes start at x = 10, 12, 14 and 16,
    // which are the columns the tests sample.
    std::shared_ptr<arc::ArcSprite> columns(double x, double y) {
        auto bitmap = lang::make<dais::BitmapData>(8, 2, true, 0);
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 8; ++col) {
                uint32_t colours[] = {BLUE, HALF_BLUE, 0, GREY};
                // Integer division gives two neighbouring columns the same colour: col 4 and col 5
                // both pick index 2, the transparent stripe.
                bitmap->setPixel32(col, row, colours[col / 2]);
            }
        }
        auto sprite = lang::make<arc::ArcSprite>(x, y, bitmap);
        sprites.push_back(sprite);
        return sprite;
    }
    void TearDown() override {
        for (auto& s : sprites) s->destroy();
        RenderFixture::TearDown();
    }

    std::vector<std::shared_ptr<arc::ArcSprite>> sprites;
};

TEST_F(ShaderRenderTest, PlayerOrangeFlashAtStrengthPointSixMixesInsideTheSilhouetteOnly) {
    auto plain = columns(10, 10);
    auto flashed = columns(10, 20);
    auto flasher = lang::make<Flasher>(flashed.get());
    // Constructing the flasher has already put its shader on the sprite, so nothing is assigned by
    // hand here. Without this link the colour set below would not reach the drawn sprite.
    ASSERT_EQ(flashed->get_shader(), flasher->get__shader());
    flasher->setColor(ORANGE, 0.6);
    flasher->startFlashing(0.05, 0.02, ORANGE, 0.6);
    flasher->update(1 / 60.0);  // lit: the shader now mixes at 0.6
    auto pixels = show(std::vector{plain, flashed});
    ASSERT_TRUE(::test::saveRender("flash-orange", window.width, window.height, pixels));

    EXPECT_TRUE(near(at(pixels, 10, 10), BLUE)) << "the unflashed sprite draws through the default shader";
    // Opaque blue: 0.4 x blue + 0.6 x orange, alpha 1 - 0.6 x (1 - 0.6) = 0.76, over the black background.
    EXPECT_TRUE(near(at(pixels, 10, 20), 0xFF996366));
    // Half-transparent blue (premultiplied 0, 0, 0.5, 0.5) is tinted half as much: k = 0.3.
    EXPECT_TRUE(near(at(pixels, 12, 20), 0xFF4D3159, 3));
    // A transparent texel is never painted.
    EXPECT_EQ(at(pixels, 14, 20), BACKGROUND);
    // Grey (0.5): 0.4 x 0.5 + 0.6 x orange.
    EXPECT_TRUE(near(at(pixels, 16, 20), 0xFFCC9633));

    flasher->stop();
    // Drawn again with no flasher update after stop, so the plain blue proves that stopping alone
    // resets the mix.
    pixels = show(std::vector{flashed});
    EXPECT_TRUE(near(at(pixels, 10, 20), BLUE)) << "stopped: mix 0 from the next draw";
}

TEST_F(ShaderRenderTest, SilhouetteAndInvertShadersWorkOnAnyQuad) {
    auto white = columns(10, 10);
    white->set_shader(lang::make<game::shaders::First>());
    auto inverted = columns(10, 20);
    inverted->set_shader(lang::make<game::shaders::Invert>());
    auto pixels = show(std::vector{white, inverted});
    ASSERT_TRUE(::test::saveRender("silhouette-invert", window.width, window.height, pixels));

    EXPECT_EQ(at(pixels, 10, 10), 0xFFFFFFFFu);
    // Half coverage over black leaves 255 x 128 / 255 = 128, or 0x80, in each channel.
    EXPECT_TRUE(near(at(pixels, 12, 10), 0xFF808080)) << "white at half coverage";
    EXPECT_EQ(at(pixels, 14, 10), BACKGROUND);
    EXPECT_EQ(at(pixels, 10, 20), 0xFFFFFF00u) << "blue inverts to yellow";
    // Inverting 0x80 gives 255 - 128 = 127, or 0x7F; the opaque stripe keeps its full alpha.
    EXPECT_TRUE(near(at(pixels, 16, 20), 0xFF7F7F7F));
    EXPECT_EQ(at(pixels, 14, 20), BACKGROUND);
}

TEST_F(ShaderRenderTest, TheScanLineFilterBlanksEveryFourthRowOfTheWholeFrame) {
    // A white background makes a blanked row stand out in the columns that no sprite covers, such
    // as x = 300.
    view->bgColor = 0xFFFFFFFF;
    auto sprite = columns(10, 10);
    auto filter = lang::make<dais::ShaderFilter>(lang::make<game::shaders::Scanline>());
    root->set_filters({filter});
    auto pixels = show(std::vector{sprite});
    ASSERT_TRUE(::test::saveRender("scanlines", window.width, window.height, pixels));

    // Rows are counted in the filter's input texture, whose row 0 is the window's bottom row; the blanked rows
    // are nearly transparent and show the black behind the game.
    for (int y = 0; y < window.height; ++y) {
        // The bottom row, y = height - 1, gives 0 and is blank; the next blank row is four higher,
        // at y = height - 5.
        bool blank = (window.height - 1 - y) % 4 == 0;
        EXPECT_TRUE(near(window.at(pixels, 300, y), blank ? 0xFF000000 : 0xFFFFFFFF, 3)) << y;
        // The frame is shown at two window pixels per game pixel, so the sprite's two rows at y =
        // 10 fill window rows 20 to 23 and its blue stripe starts at x = 20. Four successive rows
        // hold exactly one blank row, so both outcomes are checked on the sprite too.
        if (y >= 20 && y < 24) {
            EXPECT_TRUE(near(window.at(pixels, 20, y), blank ? 0xFF000000 : BLUE, 3)) << y;
        }
    }

    root->set_filters({});
    pixels = show(std::vector{sprite});
    // The bottom row is sampled because it was blank in the filtered frame.
    EXPECT_EQ(window.at(pixels, 300, window.height - 1), 0xFFFFFFFFu) << "without the filter no row is blanked";
}

}  // namespace
}  // namespace gametest
