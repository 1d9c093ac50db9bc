#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <utility>

#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/addons/display/ArcBackdrop.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/tile/ArcDrawQuadsItem.h"
#include "arc/graphics/tile/ArcGraphicsShader.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/HeadlessStage.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "support/CameraRenderFixture.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

constexpr uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF, YELLOW = 0xFFFFFF00;

/// A 32 x 32 game at zoom 2 in a 64 x 64 hidden window; `show` runs one draw pass of the camera.
/// A shader whose fragment program differs from the standard one only in its text.
class OwnSourceShader : public ArcGraphicsShader {
public:
    OwnSourceShader() { glFragmentSource = std::string(ArcGraphicsShader::FRAGMENT_SOURCE) + "\n"; }
};

class SpriteRenderTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
        view = lang::make<ArcCamera>(0, 0, 32, 32, 2);
        useDefaultCameras({view});
        ArcG::camera = view;
        window.stage->addChild(view->flashSprite);
    }
    void TearDown() override {
        for (auto& sprite : sprites) sprite->destroy();
        view->destroy();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
    /// A 4 x 2 picture: top row red, green, blue, white; bottom row yellow.
    std::shared_ptr<ArcGraphic> strip() {
        auto     bitmap = lang::make<dais::BitmapData>(4, 2, true, YELLOW);
        uint32_t top[] = {RED, GREEN, BLUE, WHITE};
        for (int x = 0; x < 4; ++x) bitmap->setPixel32(x, 0, top[x]);
        return ArcGraphic::fromBitmapData(bitmap, false, std::string("strip"));
    }
    std::shared_ptr<ArcSprite> sprite(const ArcGraphicSource& source, double x, double y) {
        auto s = lang::make<ArcSprite>(x, y, source);
        sprites.push_back(s);
        return s;
    }
    void                  pass(std::initializer_list<ArcBasic*> objects) { test::drawCameraPass(*view, objects); }
    std::vector<uint32_t> show(std::initializer_list<ArcBasic*> objects) {
        pass(objects);
        return window.frame();
    }
    static bool near(uint32_t pixel, uint32_t expected, int tolerance = 3) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(int((pixel >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
        }
        return true;
    }
    HeadlessStage                           window{64, 64};
    std::shared_ptr<ArcCamera>              view;
    std::vector<std::shared_ptr<ArcSprite>> sprites;
};

TEST_F(SpriteRenderTest, PlainSpriteLandsAtTwiceItsPositionAtZoomTwo) {
    auto s = sprite(strip(), 10, 10);
    auto px = show({s.get()});
    EXPECT_EQ(window.at(px, 20, 20), RED);
    EXPECT_EQ(window.at(px, 27, 21), WHITE);
    EXPECT_EQ(window.at(px, 21, 23), YELLOW);
    EXPECT_EQ(window.at(px, 19, 20), 0xFF000000u);
    EXPECT_EQ(window.at(px, 28, 20), 0xFF000000u);
}

TEST_F(SpriteRenderTest, TheCamerasBackgroundFillsTheWholeViewUnderItsSprites) {
    window.stage->set_color(0x204060);
    const struct {
        const char* what;
        uint32_t    background;
        uint32_t    fill;
    } cases[] = {
        {"opaque", 0xFF0000FF, BLUE},
        {"translucent, over the stage colour", 0x80FF0000, 0xFF902030},
        {"transparent", 0x00FF0000, 0xFF204060},
    };
    auto s = sprite(strip(), 10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->bgColor = c.background;
        for (int frame = 0; frame < 2; ++frame) {
            auto px = show({s.get()});
            for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {19, 20}, {28, 23}, {20, 24}}) {
                EXPECT_TRUE(near(window.at(px, x, y), c.fill))
                    << x << ", " << y << ": " << std::hex << window.at(px, x, y);
            }
            EXPECT_EQ(window.at(px, 20, 20), RED);
            EXPECT_EQ(window.at(px, 27, 21), WHITE);
            EXPECT_EQ(window.at(px, 21, 23), YELLOW);
        }
    }
}

TEST_F(SpriteRenderTest, OriginScaleRotationAndFlipPlaceEachTexel) {
    auto s = sprite(strip(), 10, 10);
    s->scale->set(2, 1);
    s->set_angle(90);
    s->set_flipX(true);
    auto px = show({s.get()});
    // Texel (u, v) of the flipped frame lands, in game pixels, at R90 * S * ((3.5 - u, v + 0.5) - origin) + (12, 11),
    // origin (2, 1): red (0, 0) at (12.5, 14), white (3, 0) at (12.5, 8), the yellow row v = 1 at x = 11.5.
    EXPECT_EQ(window.at(px, 25, 28), RED);
    EXPECT_EQ(window.at(px, 25, 16), WHITE);
    EXPECT_EQ(window.at(px, 23, 24), YELLOW);
    EXPECT_EQ(window.at(px, 25, 31), 0xFF000000u);
    EXPECT_EQ(window.at(px, 26, 28), 0xFF000000u);
}

TEST_F(SpriteRenderTest, CommonSpritesLookTheSameOnTheFastAndTheGeneralPath) {
    // Unscaled, unrotated, untinted sprites take the fast path and the lean shader. A red multiplier a hair above 1
    // (1 once it is a float) sends a sprite down the general path and the coloured shader instead, with the same
    // pixels expected: mirrored or not, translucent, at fractional positions, with an offset, showing a frame cut
    // from inside a sheet. Alone, together, and mixed in one scene with the batches they split into.
    auto sheet = lang::make<dais::BitmapData>(8, 4, true, YELLOW);
    for (int x = 0; x < 8; ++x) sheet->setPixel32(x, 0, (x % 2 ? GREEN : BLUE));
    sheet->setPixel32(5, 1, RED);
    auto sheetGraphic = ArcGraphic::fromBitmapData(sheet, false, std::string("sheet"));
    struct Setup {
        double x, y, alpha;
        bool   flipX, flipY, fromSheet;
    };
    const Setup setups[] = {
        {1, 1, 1, false, false, false},       {6.3, 1.7, 1, true, false, false},      {12, 3, 0.5, true, true, false},
        {20.75, 10.4, 1, false, true, false}, {3.5, 14.25, 0.75, false, false, true}, {9.2, 20.6, 1, true, false, true},
    };
    auto scene = [&](auto general, const std::shared_ptr<ArcGraphicsShader>& own = nullptr) {
        std::vector<std::shared_ptr<ArcSprite>> shown;
        for (size_t i = 0; i < std::size(setups); ++i) {
            const Setup& set = setups[i];
            auto         s = sprite(strip(), set.x, set.y);
            if (set.fromSheet) {
                s->loadGraphic(sheetGraphic, true, 4, 2);
                s->animation->set_frameIndex(3);  // the lower right 4 x 2 of the sheet
            }
            if (i == 5) s->offset->set(1, 0.5);
            s->set_flipX(set.flipX);
            s->set_flipY(set.flipY);
            s->setColorTransform(general(i) ? 1 + 1e-12 : 1, 1, 1, set.alpha);
            s->set_shader(own);
            shown.push_back(s);
        }
        std::vector<ArcBasic*> objects;
        for (auto& s : shown) objects.push_back(s.get());
        view->clearDrawStack();
        view->canvas->get_graphics()->clear();
        view->fill(view->bgColor & 0xFFFFFF, view->useBgAlphaBlending, 1);
        for (ArcBasic* object : objects) object->draw();
        view->render();
        return window.frame();
    };
    auto fast = scene([](size_t) { return false; });
    EXPECT_EQ(window.at(fast, 2, 2), RED);
    EXPECT_EQ(window.at(fast, 26, 2), 0xFF000000u);
    EXPECT_EQ(scene([](size_t) { return true; }), fast) << "every sprite on the general path";
    EXPECT_EQ(scene([](size_t i) { return i % 2 == 1; }), fast) << "odd sprites on the general path";
    EXPECT_EQ(scene([](size_t i) { return i % 2 == 0; }), fast) << "even sprites on the general path";
    // A shader of other sources than the standard one takes the full vertex layout even without colour.
    auto own = lang::make<OwnSourceShader>();
    ASSERT_FALSE(own->isStandard());
    EXPECT_EQ(scene([](size_t) { return false; }, own), fast) << "a shader of its own";
}

TEST_F(SpriteRenderTest, TheStandardShadersAliveShareOneLeanShaderThatGoesWithTheLastOfThem) {
    auto first = lang::make<ArcGraphicsShader>(), second = lang::make<ArcGraphicsShader>();
    const std::weak_ptr<ArcGraphicsShader> lean = first->lean();
    ASSERT_FALSE(lean.expired());
    EXPECT_EQ(second->lean(), lean.lock()) << "one for all";
    EXPECT_FALSE(lean.lock()->isStandard());
    first = nullptr;
    EXPECT_FALSE(lean.expired()) << "the second still holds it";
    second = nullptr;
    EXPECT_TRUE(lean.expired());
    auto again = lang::make<ArcGraphicsShader>();
    EXPECT_TRUE(again->lean()) << "a new one once the last went";
}

TEST_F(SpriteRenderTest, PlainSpritesDrawThroughTheLeanShaderOfTheirGraphicsShader) {
    auto                                   s = sprite(strip(), 1, 1);
    const std::weak_ptr<ArcGraphicsShader> standard = s->get_graphic()->shader;
    auto                                   pixels = show({s.get()});
    EXPECT_EQ(window.at(pixels, 2, 2), RED);
    const std::weak_ptr<ArcGraphicsShader> lean = standard.lock()->lean();
    // Both the sprite and its graphic let go: the graphic's shader and its lean one go once nothing drawn
    // holds them (the spent batches keep neither).
    sprites.clear();
    s->destroy();
    s = nullptr;
    ArcG::bitmap->reset();
    pass({});
    EXPECT_TRUE(standard.expired());
    EXPECT_TRUE(lean.expired());
}

TEST_F(SpriteRenderTest, SpentBatchesKeepNoShaderOfASpriteThatLetItGo) {
    auto                                   own = lang::make<OwnSourceShader>();
    const std::weak_ptr<ArcGraphicsShader> gone = own;
    auto                                   s = sprite(strip(), 1, 1);
    s->set_shader(own);
    own = nullptr;
    pass({s.get()});
    s->set_shader(nullptr);
    pass({});  // the last pass's batch went back to the free list, where nothing takes it
    EXPECT_TRUE(gone.expired());
}

TEST_F(SpriteRenderTest, ClippingOrRepaintingOneSpriteLeavesTheOthersOfItsGraphicAlone) {
    // The three sprites show the same frame of one graphic: one draws it as it is, one clips it to the top left
    // 2 x 1 texels, one repaints it into pixels of its own. Rows of sprites at game y = 2, 8 and 14.
    auto graphic = strip();
    auto plain = sprite(graphic, 2, 2);
    auto clipped = sprite(graphic, 2, 8);
    auto painted = sprite(graphic, 2, 14);
    EXPECT_EQ(plain->get_frame(), clipped->get_frame());
    ArcRect* clip = ArcRect::get(0, 0, 2, 1);
    clipped->set_clipRect(clip);
    painted->set_useFramePixels(true);
    auto expectWholeStrip = [&](const std::vector<uint32_t>& px, int row, const char* which) {
        EXPECT_EQ(window.at(px, 4, 2 * row), RED) << which;
        EXPECT_EQ(window.at(px, 10, 2 * row), WHITE) << which;
        EXPECT_EQ(window.at(px, 4, 2 * row + 2), YELLOW) << which;
    };
    auto px = show({plain.get(), clipped.get(), painted.get()});
    expectWholeStrip(px, 2, "plain");
    expectWholeStrip(px, 14, "painted");
    EXPECT_EQ(window.at(px, 4, 16), RED);
    EXPECT_EQ(window.at(px, 6, 16), GREEN);
    EXPECT_EQ(window.at(px, 8, 16), 0xFF000000u) << "clipped away";
    EXPECT_EQ(window.at(px, 4, 18), 0xFF000000u) << "clipped away";
    EXPECT_EQ(plain->get_frame()->get_frame()->width, 4) << "the shared frame keeps its region";

    clipped->set_clipRect(nullptr);
    clip->put();
    px = show({plain.get(), clipped.get(), painted.get()});
    expectWholeStrip(px, 2, "plain");
    expectWholeStrip(px, 8, "no longer clipped");
}

TEST_F(SpriteRenderTest, AlphaAndColourTintThePixels) {
    auto bitmap = lang::make<dais::BitmapData>(4, 4, true, WHITE);
    auto s = sprite(bitmap, 4, 4);
    s->set_color(0x00FF00);
    s->set_alpha(0.5);
    auto px = show({s.get()});
    EXPECT_TRUE(near(window.at(px, 10, 10), 0xFF008000)) << std::hex << window.at(px, 10, 10);
}

TEST_F(SpriteRenderTest, TintOutlastsFramesAndANewGraphicWhileAnUntintedNeighbourKeepsItsColours) {
    auto plain = sprite(lang::make<dais::BitmapData>(4, 4, true, WHITE), 0, 0);
    auto tinted = sprite(lang::make<dais::BitmapData>(4, 4, true, WHITE), 16, 0);
    tinted->set_color(0x00FF00);
    for (int frame = 0; frame < 2; ++frame) {
        auto px = show({plain.get(), tinted.get()});
        EXPECT_EQ(window.at(px, 2, 2), WHITE) << "frame " << frame;
        EXPECT_EQ(window.at(px, 34, 2), GREEN) << "frame " << frame;
    }
    tinted->loadGraphic(lang::make<dais::BitmapData>(4, 4, true, YELLOW));
    auto px = show({plain.get(), tinted.get()});
    EXPECT_EQ(window.at(px, 2, 2), WHITE);
    EXPECT_EQ(window.at(px, 34, 2), GREEN) << "yellow through a green tint";
}

TEST_F(SpriteRenderTest, CameraFlashAndFadePaintOverEverything) {
    view->bgColor = 0xFF0000FF;
    view->flash(WHITE, 1);
    view->update(0.5);
    auto px = show({});
    EXPECT_TRUE(near(window.at(px, 5, 5), 0xFF8080FF, 4)) << std::hex << window.at(px, 5, 5);
    view->stopFX();
    view->fade(0xFF000000, 1);
    for (int i = 0; i < 60; ++i) view->update(1.0 / 60);
    px = show({});
    EXPECT_EQ(window.at(px, 40, 40), 0xFF000000u);
}

TEST_F(SpriteRenderTest, RepeatingBackdropCoversTheView) {
    auto bitmap = lang::make<dais::BitmapData>(8, 8, true, RED);
    bitmap->fillRect(dais::Rectangle(0, 0, 4, 8), GREEN);
    auto backdrop = lang::make<ArcBackdrop>(bitmap, 0, 0);
    backdrop->useScaleHack = false;
    backdrop->set_x(2);
    auto px = show({backdrop.get()});
    // The pattern starts at 2 - 8 = -6: green from -6 to -2, red to 2, green to 6, ... in game pixels.
    for (int gx = 0; gx < 32; ++gx) {
        int      within = ((gx + 6) % 8 + 8) % 8;
        uint32_t expected = within < 4 ? GREEN : RED;
        EXPECT_EQ(window.at(px, 2 * gx, 2 * ((gx * 7) % 32)), expected) << gx;
    }
    // Covered: one step more than the game (416 x 240): 424 / 8 by 248 / 8 copies.
    EXPECT_EQ(backdrop->get_numTiles(), 53 * 31);
    backdrop->destroy();
}

}  // namespace
}  // namespace arc
