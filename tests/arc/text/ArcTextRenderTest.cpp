/*
 * Renders texts through a zoomed camera into a headless window and compares the window's pixels
 * with the texts' own bitmaps. `show` runs one complete frame and returns what the window holds;
 * `picture` from the fixture supplies the bitmap to compare with. One test demands exact pixel
 * doubling in each border style, the other checks the blending of a half-transparent text.
 */
#include <gtest/gtest.h>

#include <set>

#include "TextFixture.h"
#include "arc/ArcCamera.h"
#include "arc/text/ArcTextFormatMarkerPair.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "support/PngFile.h"

namespace arc::test {
namespace {

// These are 0xAARRGGBB values with full alpha, so they can be compared directly with bitmap and
// window pixels.
constexpr uint32_t BACKGROUND = 0xFF203040, RENDER_WHITE = 0xFFFFFFFF, YELLOW = 0xFFFFFF00, RENDER_RED = 0xFFFF0000,
                   BLUE = 0xFF0000FF;

/// The game's zoom: a 208 x 120 camera at zoom 2 fills a 416 x 240 hidden window.
class ArcTextRenderTest : public TextFixture {
protected:
    // The base set-up comes first because it prepares the engine's statics that the camera is then
    // entered into. The camera's sprite must be on the stage, or the window would show nothing of
    // it.
    void SetUp() override {
        TextFixture::SetUp();
        view = lang::make<ArcCamera>(0, 0, 208, 120, 2);
        view->bgColor = BACKGROUND;
        useDefaultCameras({view});
        ArcG::camera = view;
        window.stage->addChild(view->flashSprite);
    }
    void TearDown() override {
        // The camera goes before the base class takes down the engine's statics.
        view->destroy();
        TextFixture::TearDown();
    }
    // The order matters: what the last frame queued and painted is cleared, the background is
    // filled, the texts queue themselves in `draw`, and `render` paints them over it. Only then is
    // the window read.
    std::vector<uint32_t> show(const std::vector<std::shared_ptr<ArcText>>& drawn) {
        view->clearDrawStack();
        view->canvas->get_graphics()->clear();
        view->fill(view->bgColor & 0xFFFFFF, view->useBgAlphaBlending, 1);
        for (const auto& t : drawn) t->draw();
        view->render();
        view->drawFX();
        return window.frame();
    }
    /// "SC" and "E" white, "OR" yellow: two colours by markup, each bordered in its own colour.
    std::shared_ptr<ArcText> scoreText(int size, ArcTextBorderStyle style, double x, double y) {
        auto t = arcade("SC$OR$E", size);
        t->setBorderStyle(style, RENDER_RED);
        // The format sets a text colour and a border colour, so "OR" is yellow with a blue border,
        // while "SC" and "E" keep the white and the red of the whole text.
        t->applyMarkup("SC$OR$E", {ArcTextFormatMarkerPair(
                                      lang::make<ArcTextFormat>(YELLOW, std::nullopt, std::nullopt, BLUE), "$")});
        t->setPosition(x, y);
        return t;
    }

    HeadlessStage              window{416, 240};
    std::shared_ptr<ArcCamera> view;
};

TEST_F(ArcTextRenderTest, PixelFontTextsStayCrispAtZoomTwoInEveryBorderStyle) {
    const ArcTextBorderStyle              styles[] = {ArcTextBorderStyle::NONE, ArcTextBorderStyle::SHADOW,
                                                      ArcTextBorderStyle::OUTLINE, ArcTextBorderStyle::OUTLINE_FAST};
    std::vector<std::shared_ptr<ArcText>> shown;
    for (int row = 0; row < 4; ++row) {
        // Rows start at y 4, 30, 56 and 82. The larger text is 20 high without a border, so the
        // last row ends near 102, inside the camera's 120.
        shown.push_back(scoreText(8, styles[row], 4, 4 + row * 26));
        shown.push_back(scoreText(16, styles[row], 70, 4 + row * 26));
    }
    auto pixels = show(shown);
    ASSERT_TRUE(::test::saveRender("arc-text-styles", window.width, window.height, pixels));

    for (const auto& t : shown) {
        Picture bitmap = picture(*t);
        // The pixel font is rasterised without antialiasing: only the four colours of the text and its borders.
        std::set<uint32_t> colours(bitmap.pixels.begin(), bitmap.pixels.end());
        // 0 is the fully transparent pixel, not one of the text's colours.
        colours.erase(0);
        for (uint32_t c : colours)
            EXPECT_TRUE(c == RENDER_WHITE || c == YELLOW || c == RENDER_RED || c == BLUE) << std::hex << c;
        EXPECT_TRUE(colours.count(RENDER_WHITE) && colours.count(YELLOW));
        if (t->get_borderStyle() != ArcTextBorderStyle::NONE) {
            EXPECT_TRUE(colours.count(RENDER_RED) && colours.count(BLUE));
        }

        // At zoom 2 every bitmap pixel is a 2 x 2 block of exactly its colour: no filtering, no blur.
        int left = 2 * static_cast<int>(t->get_x()), top = 2 * static_cast<int>(t->get_y()), wrong = 0;
        for (int y = 0; y < 2 * bitmap.height; ++y) {
            for (int x = 0; x < 2 * bitmap.width; ++x) {
                // Halving maps two window columns and rows to one bitmap pixel. A text at (4, 30)
                // starts at window pixel (8, 60), and where its bitmap is transparent the
                // background must show.
                uint32_t texel = bitmap.at(x / 2, y / 2);
                wrong += window.at(pixels, left + x, top + y) != (texel ? texel : BACKGROUND);
            }
        }
        EXPECT_EQ(wrong, 0) << "text at (" << t->get_x() << ", " << t->get_y() << ")";
    }
}

TEST_F(ArcTextRenderTest, AFadedTextBlendsItsPixelsWithTheBackground) {
    auto t = arcade("I", 8);
    t->set_alpha(0.5);
    auto    pixels = show({t});
    Picture bitmap = picture(*t);
    int     checked = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (!bitmap.inked(x, y)) continue;
            // The text stands at (0, 0), so bitmap pixel (x, y) begins at window pixel (2x, 2y).
            uint32_t shown = window.at(pixels, 2 * x, 2 * y);
            // Half of white over 0x203040.
            EXPECT_NEAR(int((shown >> 16) & 0xFF), 0x8F, 2);
            // Red is 127.5 + 16 = 143.5, near 0x8F; blue is 127.5 + 32 = 159.5, near 0xA0. The
            // tolerance of 2 absorbs rounding.
            EXPECT_NEAR(int(shown & 0xFF), 0xA0, 2);
            ++checked;
        }
    }
    // Without any inked pixel the loop would pass having compared nothing.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace arc::test
