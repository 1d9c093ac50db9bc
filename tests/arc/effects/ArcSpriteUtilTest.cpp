/*
 * Draws shapes into small sprites and reads single pixels back, then checks the helpers for masks,
 * wrapping, bounds, spacing, fades and flicker. The drawing calls go through one shared drawing
 * shape that depends on the bitmap front end and keeps its last shape between calls. Line styles
 * and draw options travel by pointer, and the calls write defaults into the caller's record. Fades
 * and flickers advance when a test updates the global tween or timer manager by hand. Points taken
 * from the pool are put back by the test that took them.
 */
#include "arc/effects/ArcSpriteUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcSprite.h"
#include "arc/SignalFrontEnd.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/math/ArcPoint.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Graphics.h"
#include "lang/Error.h"
#include "support/CameraRenderFixture.h"
#include "support/PngFile.h"

namespace arc {
namespace {

constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF;

/// Sprites with their own opaque black graphics on a 416 x 240 game; tweens and timers run on fresh managers.
class ArcSpriteUtilTest : public test::CameraRenderFixture {
protected:
    void SetUp() override {
        CameraRenderFixture::SetUp();
        ArcG::signals = lang::make<SignalFrontEnd>();
        // The running flickers belong to the engine's plugin list.
        ArcG::plugins = lang::make<PluginFrontEnd>();
        // The timer manager is built on a signal of ArcG::signals, so the signal front end has to
        // exist first.
        ArcTimer::globalManager = lang::make<ArcTimerManager>(ArcG::signals->preStateSwitch);
        ArcTween::globalManager = lang::make<ArcTweenManager>();
    }
    void TearDown() override {
        // Flickers go first, while their sprites, the timer manager and the plugin list are still
        // there. The signals are dropped after the timer manager that was built on one of them.
        ArcFlicker::clearAll();
        for (auto& s : sprites) s->destroy();
        ArcTween::globalManager->destroy();
        ArcTween::globalManager = nullptr;
        ArcTimer::globalManager->destroy();
        ArcG::plugins->destroyAll();
        ArcG::plugins = nullptr;
        ArcG::signals = nullptr;
        CameraRenderFixture::TearDown();
    }
    std::shared_ptr<ArcSprite> sprite(int width, int height, uint32_t color = BLACK, double x = 0, double y = 0) {
        auto s = lang::make<ArcSprite>(x, y);
        // The last argument asks for a graphic of its own; with a shared one, drawing into one
        // sprite would show in another of equal size and colour.
        s->makeGraphic(width, height, color, true);
        sprites.push_back(s);
        return s;
    }
    static uint32_t pixel(const std::shared_ptr<ArcSprite>& s, int x, int y) {
        return s->get_pixels()->getPixel32(x, y);
    }

    std::vector<std::shared_ptr<ArcSprite>> sprites;
};

TEST_F(ArcSpriteUtilTest, ALineWithoutAStyleIsWhiteAndOnePixelWide) {
    auto s = sprite(10, 10);
    // A line at y = 4.5 with thickness 1 covers 4.0 to 5.0, which is exactly pixel row 4, so rows
    // 3 and 5 must stay untouched.
    ArcSpriteUtil::drawLine(s.get(), 0, 4.5, 10, 4.5);
    EXPECT_TRUE(near(pixel(s, 5, 4), WHITE, 8)) << std::hex << pixel(s, 5, 4);
    EXPECT_EQ(pixel(s, 5, 3), BLACK);
    EXPECT_EQ(pixel(s, 5, 5), BLACK);
    EXPECT_TRUE(s->dirty);
}

TEST_F(ArcSpriteUtilTest, ARectangleIsFilledWithoutAnOutlineUnlessAStyleIsGiven) {
    auto s = sprite(12, 12);
    ArcSpriteUtil::drawRect(s.get(), 2, 2, 8, 8, 0xFFFF0000);
    EXPECT_EQ(pixel(s, 2, 2), 0xFFFF0000u);
    // The rectangle starts at 2 and is 8 wide, so it ends before 10 and pixel 9 is the last one
    // filled.
    EXPECT_EQ(pixel(s, 9, 9), 0xFFFF0000u);
    EXPECT_EQ(pixel(s, 1, 1), BLACK);
    auto      outlined = sprite(12, 12, WHITE);
    LineStyle style{.thickness = 2};
    // The outline is centred on the edge: with thickness 2 around x = 3 it covers 2 to 4, which
    // takes in pixel 3. The white ground makes a black outline visible.
    ArcSpriteUtil::drawRect(outlined.get(), 3, 3, 6, 6, 0xFF00FF00, &style);
    EXPECT_EQ(pixel(outlined, 3, 6), BLACK) << "an outline without a colour is opaque black";
    EXPECT_EQ(pixel(outlined, 6, 6), 0xFF00FF00u);
}

TEST_F(ArcSpriteUtilTest, ApplyingAStyleWritesItsDefaultsIntoTheCallersRecord) {
    auto      s = sprite(4, 4);
    LineStyle style;
    ArcSpriteUtil::drawRect(s.get(), 0, 0, 2, 2, 0xFFFFFFFF, &style);
    EXPECT_EQ(style.thickness, 1);
    EXPECT_EQ(style.pixelHinting, false);
    EXPECT_EQ(style.miterLimit, 3);
    EXPECT_FALSE(style.color) << "the colour stays left out";
    // Asked for directly, the default style does name a colour, white, unlike the record that
    // drawRect completed above.
    LineStyle defaults = ArcSpriteUtil::getDefaultLineStyle();
    EXPECT_EQ(defaults.thickness, 1);
    EXPECT_EQ(defaults.color, 0xFFFFFFFFu);
    LineStyle partial{.thickness = 3};
    // Passing a record fills just its gaps: the thickness of 3 survives and the missing colour
    // becomes white.
    ArcSpriteUtil::getDefaultLineStyle(&partial);
    EXPECT_EQ(partial.thickness, 3);
    EXPECT_EQ(partial.color, 0xFFFFFFFFu);
}

TEST_F(ArcSpriteUtilTest, ACurveWithTheDefaultFillIsOnlyAnOutline) {
    auto s = sprite(20, 20);
    // Halfway along, the curve is at y = 0.25 * 10.5 + 0.5 * 0 + 0.25 * 10.5 = 5.25. A line one
    // pixel wide there covers row 5 in part, hence a brightness threshold below instead of an
    // exact colour.
    ArcSpriteUtil::drawCurve(s.get(), 0, 10.5, 10, 0, 20, 10.5);
    EXPECT_EQ(pixel(s, 10, 12), BLACK) << "no fill under the curve";
    EXPECT_GT(pixel(s, 10, 5) & 0xFF, 0x60u) << "the curve passes (10, 5.25)";
}

TEST_F(ArcSpriteUtilTest, ACircleWithDefaultsFillsTheLargestCircleOfTheFrame) {
    auto s = sprite(40, 20, BLACK, 100, 50);
    // In a 40 x 20 frame the defaults give the centre (20, 10) and the radius 10, so the circle
    // spans x from 10 to 30. The sprite stands at (100, 50) to show that its position does not
    // enter into the drawing.
    ArcSpriteUtil::drawCircle(s.get());
    EXPECT_EQ(pixel(s, 20, 10), WHITE);
    EXPECT_EQ(pixel(s, 11, 10), WHITE);
    EXPECT_EQ(pixel(s, 28, 10), WHITE);
    EXPECT_EQ(pixel(s, 8, 10), BLACK);
    EXPECT_EQ(pixel(s, 32, 10), BLACK);
    EXPECT_EQ(pixel(s, 20, 10), pixel(s, 20, 2));
    // Only the y left at -1 takes the middle; a radius of 1 stays.
    auto small = sprite(40, 20);
    ArcSpriteUtil::drawCircle(small.get(), 5, -1, 1, 0xFFFF0000);
    // The circle around (5, 10) with radius 1 spans rows 9 and 10. Each of its four pixels is
    // covered by a quarter circle, about 79 percent, so red is checked against half brightness.
    EXPECT_GT(pixel(small, 5, 10) >> 16 & 0xFF, 0x80u);
    EXPECT_GT(pixel(small, 4, 9) >> 16 & 0xFF, 0x80u);
    EXPECT_EQ(pixel(small, 5, 12), BLACK);
    EXPECT_EQ(pixel(small, 5, 7), BLACK);
    auto half = sprite(40, 20);
    ArcSpriteUtil::drawCircle(half.get(), 20, 10, 0.5);
    // The replacement radius is 10 again, and pixel 12 lies 8 columns from the centre, far outside
    // a radius of 0.5.
    EXPECT_EQ(pixel(half, 12, 10), WHITE) << "a radius below 1 is replaced";
}

TEST_F(ArcSpriteUtilTest, ATriangleStandsOnItsBase) {
    auto s = sprite(10, 10);
    // The tip is at the top middle and the base along the bottom. At y = 2 the triangle reaches
    // about one pixel to each side of x = 5, while at row 9 it spans nearly the full width.
    ArcSpriteUtil::drawTriangle(s.get(), 0, 0, 10);
    EXPECT_EQ(pixel(s, 5, 2), WHITE);
    EXPECT_EQ(pixel(s, 1, 9), WHITE);
    EXPECT_EQ(pixel(s, 8, 9), WHITE);
    EXPECT_EQ(pixel(s, 1, 1), BLACK);
    EXPECT_EQ(pixel(s, 8, 1), BLACK);
}

TEST_F(ArcSpriteUtilTest, APolygonIsFilledAndTheCallersListKeepsItsOrder) {
    auto                   s = sprite(20, 20);
    std::vector<ArcPoint*> vertices = {ArcPoint::get(0, 0), ArcPoint::get(20, 0), ArcPoint::get(0, 20)};
    // The copy holds the same pointers, so the comparison below checks which points are in the
    // list and in what order, not their coordinates.
    std::vector<ArcPoint*> before = vertices;
    ArcSpriteUtil::drawPolygon(s.get(), vertices, 0xFF0000FF);
    EXPECT_EQ(vertices, before);
    // The long side runs along x + y = 20: pixel (3, 3) lies well inside it and (16, 16) beyond
    // it.
    EXPECT_EQ(pixel(s, 3, 3), 0xFF0000FFu);
    EXPECT_EQ(pixel(s, 16, 16), BLACK);
    std::vector<ArcPoint*> none;
    // An empty list is no error: the call still returns the sprite.
    EXPECT_EQ(ArcSpriteUtil::drawPolygon(s.get(), none), s.get());
    for (ArcPoint* p : vertices) p->put();
}

TEST_F(ArcSpriteUtilTest, OnlyAFillColourOfZeroMeansNoFill) {
    auto s = sprite(6, 6);
    ArcSpriteUtil::drawRect(s.get(), 0, 0, 6, 6, 0x00FFFFFF);
    EXPECT_EQ(pixel(s, 3, 3), BLACK) << "a zero-alpha fill paints nothing visible";
    LineStyle outline{.color = 0xFFFF0000};
    // Starting at 0.5 puts the outline, which defaults to thickness 1, on pixel centres, so it
    // fills column 0 exactly and does not blur into column 1.
    ArcSpriteUtil::drawRect(s.get(), 0.5, 0.5, 5, 5, 0, &outline);
    EXPECT_EQ(pixel(s, 0, 3), 0xFFFF0000u);
    EXPECT_EQ(pixel(s, 3, 3), BLACK) << "fill colour 0 leaves the inside";
}

TEST_F(ArcSpriteUtilTest, DrawOptionsGetSmoothingWrittenAndTheirMatrixApplied) {
    auto        s = sprite(10, 10);
    DrawOptions options;
    options.matrix = dais::Matrix();
    // The shift moves the 2 x 2 square from the corner to (5, 5), so the corner pixels stay black
    // until the redraw below.
    options.matrix->translate(5, 5);
    ArcSpriteUtil::drawRect(s.get(), 0, 0, 2, 2, WHITE, nullptr, &options);
    EXPECT_EQ(options.smoothing, false);
    EXPECT_EQ(pixel(s, 5, 5), WHITE);
    EXPECT_EQ(pixel(s, 1, 1), BLACK);
    // Drawing has already marked the sprite dirty; clearing the flag here makes the later check
    // prove that updateSpriteGraphic sets it.
    s->dirty = false;
    ArcSpriteUtil::updateSpriteGraphic(s.get());
    EXPECT_TRUE(s->dirty);
    EXPECT_EQ(pixel(s, 1, 1), WHITE) << "the same shape again, now without the matrix";
}

TEST_F(ArcSpriteUtilTest, FillReplacesEveryPixelAlphaIncluded) {
    auto s = sprite(4, 4, WHITE);
    s->dirty = false;
    // Blending a quarter-opaque colour over opaque white would leave the pixel opaque, so reading
    // back exactly 0x40102030 shows that the old pixels are replaced.
    ArcSpriteUtil::fill(s.get(), 0x40102030);
    EXPECT_EQ(pixel(s, 0, 0), 0x40102030u);
    EXPECT_EQ(pixel(s, 3, 3), 0x40102030u);
    EXPECT_TRUE(s->dirty);
}

TEST_F(ArcSpriteUtilTest, ACircleAndAPolygonDrawnOnASpriteShowOnTheCamera) {
    auto s = sprite(40, 20, 0xFF202020, 10, 20);
    ArcSpriteUtil::drawCircle(s.get(), -1, -1, -1, 0xFFFFFF00);
    // The top edge at y = 2.5 lets an outline of thickness 1 cover row 2 exactly. The vertices
    // start at x = 30, where the circle of radius 10 around (20, 10) ends.
    std::vector<ArcPoint*> vertices = {ArcPoint::get(30, 2.5), ArcPoint::get(37.5, 2.5), ArcPoint::get(37.5, 18)};
    LineStyle              outline{.thickness = 1, .color = 0xFFFF00FF};
    ArcSpriteUtil::drawPolygon(s.get(), vertices, 0xFF00FFFF, &outline);
    for (ArcPoint* p : vertices) p->put();
    auto px = show({s.get()});
    EXPECT_TRUE(::test::saveRender("sprite-circle-polygon", viewWidth, viewHeight, px));
    // Screen positions are sprite positions plus (10, 20), so the circle's centre (20, 10) shows
    // at (30, 30).
    EXPECT_EQ(at(px, 30, 30), 0xFFFFFF00u) << "the circle's centre";
    EXPECT_EQ(at(px, 30, 22), 0xFFFFFF00u);
    EXPECT_EQ(at(px, 11, 21), 0xFF202020u) << "outside the circle";
    EXPECT_EQ(at(px, 10 + 35, 20 + 6), 0xFF00FFFFu) << "inside the polygon";
    // The diagonal runs from (30, 2.5) to (37.5, 18). At x = 31 it is at about y = 4.6, so row 14
    // lies below it, while at x = 35 it is at about 12.8 and row 6 is still inside.
    EXPECT_EQ(at(px, 10 + 31, 20 + 14), 0xFF202020u) << "below the polygon's diagonal";
    EXPECT_TRUE(near(at(px, 10 + 34, 20 + 2), 0xFFFF00FF, 8)) << "its outline, along the top";
    EXPECT_EQ(at(px, 9, 30), 0xFF000000u);
}

/// Every drawing operation that reaches a sprite, each drawing into `target`.
std::vector<std::pair<const char*, std::function<void()>>> drawingsInto(ArcSprite*                    target,
                                                                        const std::vector<ArcPoint*>& corners) {
    // Nothing is drawn here: each entry is a call to run later, so that a caller can expect an
    // error from it. The lambdas copy the pointer and the list but not the points themselves, so
    // sprite and points must outlive the calls.
    return {
        {"drawLine", [=] { ArcSpriteUtil::drawLine(target, 0, 0, 4, 4); }},
        {"drawCurve", [=] { ArcSpriteUtil::drawCurve(target, 0, 0, 2, 0, 4, 4); }},
        {"drawRect", [=] { ArcSpriteUtil::drawRect(target, 0, 0, 4, 4); }},
        {"drawRoundRect", [=] { ArcSpriteUtil::drawRoundRect(target, 0, 0, 4, 4, 1, 1); }},
        {"drawCircle", [=] { ArcSpriteUtil::drawCircle(target); }},
        {"drawEllipse", [=] { ArcSpriteUtil::drawEllipse(target, 0, 0, 4, 2); }},
        {"drawTriangle", [=] { ArcSpriteUtil::drawTriangle(target, 0, 0, 4); }},
        {"drawPolygon", [=] { ArcSpriteUtil::drawPolygon(target, corners); }},
        {"endDraw", [=] { ArcSpriteUtil::endDraw(target); }},
        {"updateSpriteGraphic", [=] { ArcSpriteUtil::updateSpriteGraphic(target); }},
    };
}

TEST_F(ArcSpriteUtilTest, WithoutTheGraphicCacheDrawingFailsClearlyAndFillStillPaints) {
    auto                   s = sprite(8, 8);
    std::vector<ArcPoint*> corners = {ArcPoint::get(0, 0), ArcPoint::get(4, 0), ArcPoint::get(0, 4)};
    LineStyle              style;
    auto                   calls = drawingsInto(s.get(), corners);
    // These two take no sprite, so they are missing from the shared list and are added where the
    // drawing shape itself is what is lacking.
    calls.emplace_back("beginDraw", [] { ArcSpriteUtil::beginDraw(WHITE); });
    calls.emplace_back("setLineStyle", [&] { ArcSpriteUtil::setLineStyle(&style); });
    {
        // As after the engine's teardown, while the caller still holds its sprite and graphic.
        std::shared_ptr<BitmapFrontEnd> cache = std::exchange(ArcG::bitmap, nullptr);
        EXPECT_FALSE(ArcSpriteUtil::get_flashGfx());
        for (const auto& [name, call] : calls) {
            // The matcher wants both the error type and the exact message, and the streamed name
            // tells which entry failed.
            EXPECT_THAT(call, testing::ThrowsMessage<lang::Error>(testing::StrEq(ArcSpriteUtil::NO_DRAWING_SPRITE)))
                << name;
        }
        EXPECT_FALSE(style.thickness) << "a refused style keeps its record as it was";
        // With no style there is nothing to apply, so this call must pass without an error even
        // though there is no drawing shape. Reading the default style and filling a sprite do not
        // need the shape either.
        ArcSpriteUtil::setLineStyle(nullptr);
        EXPECT_EQ(ArcSpriteUtil::getDefaultLineStyle().color, WHITE);
        ArcSpriteUtil::fill(s.get(), 0xFF00FF00);
        // The front end goes back before the fixture's TearDown, which still destroys sprites and
        // their graphics.
        ArcG::bitmap = cache;
    }
    EXPECT_EQ(pixel(s, 0, 0), 0xFF00FF00u) << "filled, and nothing drawn over it";
    EXPECT_EQ(pixel(s, 1, 1), 0xFF00FF00u);
    for (ArcPoint* p : corners) p->put();
}

TEST_F(ArcSpriteUtilTest, DrawingIntoASpriteWithoutAGraphicFailsClearly) {
    auto                   bare = lang::make<ArcSprite>();
    std::vector<ArcPoint*> corners = {ArcPoint::get(0, 0), ArcPoint::get(4, 0), ArcPoint::get(0, 4)};
    // The checks below mean nothing if the sprite has a graphic after all, so the test stops here
    // in that case.
    ASSERT_FALSE(bare->get_pixels());
    auto calls = drawingsInto(bare.get(), corners);
    // Unlike the case without a front end, fill has to refuse here, since it writes straight into
    // the sprite's pixels. A null sprite is reported with the same message.
    calls.emplace_back("fill", [&] { ArcSpriteUtil::fill(bare.get(), WHITE); });
    calls.emplace_back("fill of no sprite", [] { ArcSpriteUtil::fill(nullptr, WHITE); });
    for (const auto& [name, call] : calls) {
        EXPECT_THAT(call, testing::ThrowsMessage<lang::Error>(testing::StrEq(ArcSpriteUtil::NO_GRAPHIC))) << name;
    }
    for (ArcPoint* p : corners) p->put();
    // This sprite was not made through the fixture's helper, so TearDown does not know it and the
    // test destroys it.
    bare->destroy();
}

TEST_F(ArcSpriteUtilTest, AMaskThatIsNoBitmapLeavesTheOutputAlone) {
    auto output = sprite(2, 2);
    auto before = output->get_graphic();
    auto source = lang::make<dais::BitmapData>(2, 2, true, WHITE);
    EXPECT_EQ(ArcSpriteUtil::alphaMask(output.get(), source, nullptr), nullptr);
    EXPECT_EQ(output->get_graphic(), before);
    auto mask = lang::make<dais::BitmapData>(2, 2, true, 0);
    // The mask is fully transparent except for one half-transparent pixel. Its alpha is what
    // counts: the source's white keeps its colour and takes alpha 0x00 at (0, 0) and 0x80 at (1,
    // 0), and the mask's black does not show.
    mask->setPixel32(1, 0, 0x80000000);
    EXPECT_EQ(ArcSpriteUtil::alphaMask(output.get(), source, mask), output.get());
    EXPECT_EQ(pixel(output, 0, 0), 0x00FFFFFFu);
    EXPECT_EQ(pixel(output, 1, 0), 0x80FFFFFFu);
    EXPECT_EQ(source->getPixel32(1, 0), WHITE) << "the source is not changed";
}

TEST_F(ArcSpriteUtilTest, ASpriteMaskCoversTheSpritesBox) {
    // The output starts as a single pixel, so reading (3, 1) from it later also shows that it
    // received a graphic of the masked size. Opaque green under a mask of alpha 0x40 gives
    // 0x4000FF00.
    auto s = sprite(4, 2, 0xFF00FF00), mask = sprite(4, 2, 0x40000000), output = sprite(1, 1);
    ArcSpriteUtil::alphaMaskArcSprite(s.get(), mask.get(), output.get());
    EXPECT_EQ(pixel(output, 3, 1), 0x4000FF00u);
    EXPECT_EQ(pixel(s, 3, 1), 0xFF00FF00u);
}

TEST_F(ArcSpriteUtilTest, ScreenWrapMovesASpriteAcrossOneEdgePerAxis) {
    struct Case {
        double x, expected;
        bool   left;
    };
    // The sprite is 16 wide on a game 416 wide. It leaves on the left once its middle reaches the
    // edge, at x = -8, and reappears at 416; at -7.9 it stays. On the right its left edge decides,
    // so 415 stays and 416 goes to 0. With the left edge switched off, even -500 is kept.
    const Case cases[] = {{-8, 416, true}, {-7.9, -7.9, true}, {416, 0, true}, {-500, -500, false}, {415, 415, true}};
    for (const Case& c : cases) {
        auto s = sprite(16, 16, BLACK, c.x, 100);
        ArcSpriteUtil::screenWrap(s.get(), c.left);
        EXPECT_EQ(s->get_x(), c.expected) << c.x;
        EXPECT_EQ(s->get_y(), 100);
    }
    auto below = sprite(16, 16, BLACK, 0, 240);
    ArcSpriteUtil::screenWrap(below.get());
    EXPECT_EQ(below->get_y(), 0);
}

TEST_F(ArcSpriteUtilTest, BoundKeepsTheFrameInsideItsLimits) {
    auto s = sprite(16, 16, BLACK, 500, -3);
    ArcSpriteUtil::bound(s.get());
    // The frame's far side counts: 416 - 16 = 400 across and, further down, 240 - 16 = 224.
    EXPECT_EQ(s->get_x(), 400);
    EXPECT_EQ(s->get_y(), 0);
    s->set_y(300);
    ArcSpriteUtil::bound(s.get());
    EXPECT_EQ(s->get_y(), 224);
    // A frame 16 wide cannot fit between 10 and 20. The upper limit asks for 20 - 16 = 4, and that
    // result stands although it is below the lower limit.
    ArcSpriteUtil::bound(s.get(), 10, 20);
    EXPECT_EQ(s->get_x(), 4) << "the upper limit wins";
}

TEST_F(ArcSpriteUtilTest, SpaceLaysObjectsOutFromEdgeOrFromBounds) {
    std::vector<std::shared_ptr<ArcObject>> owned;
    std::vector<ArcObject*>                 objects;
    for (int i = 0; i < 3; ++i) {
        // The call under test takes plain pointers, so `owned` keeps the objects alive while
        // `objects` names them.
        owned.push_back(lang::make<ArcObject>(100 + i, 7 * i, 10, 10));
        objects.push_back(owned.back().get());
    }
    auto xs = [&] {
        std::vector<double> result;
        for (ArcObject* o : objects) result.push_back(o->get_x());
        return result;
    };
    // Without the bounds flag the spacing runs from left edge to left edge, 0, 5, 10, so these
    // objects of width 10 overlap. With the flag each width is added, as 0 + 10 + 5 = 15 in the
    // next call.
    ArcSpriteUtil::space(objects, 0, 0, 5.0);
    EXPECT_EQ(xs(), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(objects[2]->get_y(), 14) << "no vertical spacing keeps each y";
    ArcSpriteUtil::space(objects, 0, 0, 5.0, std::nullopt, true);
    EXPECT_EQ(xs(), (std::vector<double>{0, 15, 30}));
    objects[0]->set_x(3);
    // The start position of 50 has no effect either: without a spacing, the first object keeps the
    // x of 3 it was just given.
    ArcSpriteUtil::space(objects, 50, 50);
    EXPECT_EQ(xs(), (std::vector<double>{3, 15, 30})) << "no horizontal spacing keeps every x";
    std::vector<double> placed;
    // The function receives the computed places, with steps of 1 across and 2 down, and nothing
    // else moves the objects.
    ArcSpriteUtil::space(objects, 0, 0, 1.0, 2.0, false, [&](ArcObject*, double x, double y) {
        placed.push_back(x);
        placed.push_back(y);
    });
    EXPECT_EQ(placed, (std::vector<double>{0, 0, 1, 2, 2, 4}));
    EXPECT_EQ(objects[1]->get_x(), 15) << "a position function places instead";
    for (auto& o : owned) o->destroy();
}

TEST_F(ArcSpriteUtilTest, FadesTweenAlphaAndLeaveTheSpriteAlive) {
    auto s = sprite(2, 2);
    s->set_alpha(0.5);
    bool done = false;
    // The fade starts from the present alpha, not from 0: going from 0.5 to 1 over one second
    // gives 0.75 at half time.
    ArcSpriteUtil::fadeIn(s, 1, false, lang::detached([&](ArcTween*) { done = true; }));
    ArcTween::globalManager->update(0.5);
    EXPECT_NEAR(s->get_alpha(), 0.75, 1e-9);
    ArcTween::globalManager->update(0.5);
    EXPECT_EQ(s->get_alpha(), 1);
    EXPECT_TRUE(done);
    ArcSpriteUtil::fadeIn(s, 1, true);
    // The alpha drops at the call itself, before any tween update.
    EXPECT_EQ(s->get_alpha(), 0) << "reset alpha starts from 0";
    ArcTween::globalManager->update(1);
    ArcSpriteUtil::fadeOut(s, 2);
    ArcTween::globalManager->update(1);
    EXPECT_NEAR(s->get_alpha(), 0.5, 1e-9);
    ArcTween::globalManager->update(1);
    EXPECT_EQ(s->get_alpha(), 0);
    EXPECT_TRUE(s->get_visible());
    EXPECT_TRUE(s->get_exists());
    EXPECT_TRUE(s->get_alive());
}

TEST_F(ArcSpriteUtilTest, FlickerPassesItsArgumentsToTheFlickerEffect) {
    auto s = sprite(2, 2);
    int  completions = 0;
    auto flicker =
        ArcSpriteUtil::flicker(s, 0.1, 0.05, false, true, lang::detached([&](ArcFlicker*) { ++completions; }));
    ASSERT_TRUE(flicker);
    EXPECT_EQ(flicker->duration, 0.1);
    EXPECT_EQ(flicker->interval, 0.05);
    EXPECT_TRUE(ArcSpriteUtil::isFlickering(s.get()));
    // Twelve steps of 1/60 make 0.2 seconds, well past the duration of 0.1, yet the completion
    // must be reported once.
    for (int i = 0; i < 12; ++i) ArcTimer::globalManager->update(1.0 / 60);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(s->get_visible()) << "the end visibility is passed on";
    ArcSpriteUtil::flicker(s);
    ArcSpriteUtil::stopFlickering(s.get());
    EXPECT_FALSE(ArcSpriteUtil::isFlickering(s.get()));
    // The first flicker left the sprite hidden, so being visible now comes from stopping the
    // second one, which was started with the default arguments.
    EXPECT_TRUE(s->get_visible());
}

}  // namespace
}  // namespace arc
