/*
 * Exercises ArcSprite from loading a graphic to the batches it leaves on the camera, and
 * ArcBackdrop's tiling at the end. Sprites come from a fixture helper that remembers them for
 * destruction, and graphics go through a bitmap cache that the fixture installs in ArcG. Setters
 * for clip, colour, angle and frame are checked by the state they leave, partly through accessors
 * that expose the drawn frame, the angle flag and the cold block. Draw tests call draw and then
 * count or walk the camera's linked draw items, so the draw stack has to be emptied between
 * separate counts.
 */
#include "arc/ArcSprite.h"

#include <gtest/gtest.h>

#include <functional>

#include "ArcSpriteTestAccess.h"
#include "arc/ArcCamera.h"
#include "arc/ArcG.h"
#include "arc/addons/display/ArcBackdrop.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "arc/graphics/frames/ArcFramesCollection.h"
#include "arc/graphics/tile/ArcDrawQuadsItem.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "dais/display/BitmapData.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

/// A sprite whose drawing scratch the tests may look at.
struct OpenSprite : ArcSprite {
    using ArcSprite::scratchPoint;
    const std::shared_ptr<ArcFrame>& drawnFrame() const { return ArcSpriteTestAccess::drawnFrame(*this); }
    bool                             angleChanged() const { return ArcSpriteTestAccess::angleChanged(*this); }
    bool                             hasColdBlock() const { return coldIfMade() != nullptr; }
    // Without a cold block the sprite has no stored trigonometry, so this and the next accessor
    // fall back to the values for angle 0, which are 0 and 1.
    double                           sinAngle() const { return spriteColdIfMade() ? spriteColdIfMade()->sinAngle : 0; }
    double                           cosAngle() const { return spriteColdIfMade() ? spriteColdIfMade()->cosAngle : 1; }
};

class ArcSpriteTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ArcG::bitmap = lang::make<BitmapFrontEnd>();
    }
    // The order matters: sprites let go of their graphics while the cache still exists, the draw
    // stack is emptied while the camera does, and the base fixture goes last.
    void TearDown() override {
        // Some sprites were already destroyed by their own test, so destroy has to accept a second
        // call.
        for (auto& s : made) s->destroy();
        camera->clearDrawStack();
        ArcG::bitmap->reset();
        ArcG::bitmap = nullptr;
        EngineFixture::TearDown();
    }
    std::shared_ptr<dais::BitmapData> bitmap(int w, int h, uint32_t color = 0xFFFFFFFF) {
        return lang::make<dais::BitmapData>(w, h, true, color);
    }
    // Keeps a shared reference until TearDown, so a test need not destroy the sprite itself.
    // Backdrops are not made here and must be destroyed by their tests.
    std::shared_ptr<OpenSprite> sprite(double x = 0, double y = 0) {
        auto s = lang::make<OpenSprite>(x, y);
        made.push_back(s);
        return s;
    }
    // Counts batches, not sprites: two sprites drawn into one batch add a single item.
    int items() {
        int count = 0;
        for (auto* item = camera->headOfDrawStack().get(); item; item = item->next.get()) ++count;
        return count;
    }
    std::vector<std::shared_ptr<ArcSprite>> made;
};

TEST_F(ArcSpriteTest, NewSpriteDefaults) {
    auto s = sprite();
    EXPECT_EQ(s->frameWidth, 0);
    EXPECT_EQ(s->get_frame(), nullptr);
    EXPECT_EQ(s->get_facing(), ArcObject::RIGHT);
    EXPECT_EQ(s->get_alpha(), 1);
    EXPECT_EQ(s->get_color(), 0xFFFFFFu);
    EXPECT_EQ(s->scale->get_x(), 1);
    EXPECT_FALSE(s->get_useFramePixels());
}

// A crowd of plain sprites is the common scene, so each one's size counts: rarely used state waits in a cold block,
// held points carry no pool marks, and the fields are packed.
TEST_F(ArcSpriteTest, StaysWithinItsByteBudget) {
    EXPECT_LE(sizeof(ArcObject), 432u);
    EXPECT_LE(sizeof(ArcSprite), 696u);
}

TEST_F(ArcSpriteTest, APlainSpriteMovedAndDrawnMakesNoColdBlockAndARareFeatureMakesIt) {
    auto graphic = ArcG::bitmap->create(4, 4, ArcColor(0xFFFF0000));
    struct Case {
        const char*                      name;
        std::function<void(OpenSprite&)> use;
    };
    const Case rare[] = {
        {"tint", [](OpenSprite& s) { s.set_color(0xFF0000); }},
        {"fade", [](OpenSprite& s) { s.set_alpha(0.5); }},
        {"turn",
         [](OpenSprite& s) {
             // The sine and cosine live in the cold block, so the turn is followed by updateTrig,
             // which has to store them.
             s.set_angle(30);
             s.updateTrig();
         }},
        {"facing map", [](OpenSprite& s) { s.setFacingFlip(ArcObject::LEFT, true, false); }},
        {"bounding box", [](OpenSprite& s) { s.getBoundingBox(nullptr); }},
    };
    // Each case gets a new sprite, so a block made by one feature cannot hide that another fails
    // to make it.
    for (const auto& c : rare) {
        auto s = sprite(5, 5);
        s->loadGraphic(graphic);
        s->velocity->set(30, -20);
        s->update(1.0 / 60);
        // Setting the angle a sprite already has, and refreshing its trigonometry, must not make
        // the block, because the fallback values for angle 0 serve.
        s->set_angle(0);
        s->updateTrig();
        s->draw();
        EXPECT_FALSE(s->hasColdBlock()) << c.name;
        c.use(*s);
        EXPECT_TRUE(s->hasColdBlock()) << c.name;
    }
}

TEST_F(ArcSpriteTest, AnimatedFramesFollowTheStripShape) {
    struct Case {
        int w, h, frameW, frameH, expectW, expectH, count;
    };
    // A frame size of 0 is derived. With both 0 the shorter side gives a square, so 64 x 16 and 16
    // x 64 each hold four frames of 16 x 16. In 48 x 32 only one whole 32 fits, and the remaining
    // 16 columns form no frame. A width of 8 with height 0 means 8 x 8, hence 8 columns times 2
    // rows = 16.
    for (Case c : {Case{64, 16, 0, 0, 16, 16, 4}, Case{16, 64, 0, 0, 16, 16, 4}, Case{48, 32, 0, 0, 32, 32, 1},
                   Case{64, 16, 8, 0, 8, 8, 16}}) {
        auto s = sprite();
        s->loadGraphic(bitmap(c.w, c.h), true, c.frameW, c.frameH);
        EXPECT_EQ(s->frameWidth, c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(s->frameHeight, c.expectH);
        EXPECT_EQ(s->get_numFrames(), c.count);
        EXPECT_EQ(s->get_width(), c.expectW);
        EXPECT_EQ(s->origin->get_x(), c.expectW / 2);
    }
    auto still = sprite();
    // Without animation the given frame size of 8 x 8 is ignored and the whole picture is one
    // frame.
    still->loadGraphic(bitmap(64, 16), false, 8, 8);
    EXPECT_EQ(still->frameWidth, 64);
    EXPECT_EQ(still->get_numFrames(), 1);
}

TEST_F(ArcSpriteTest, MissingImageLeavesTheSpriteUnchanged) {
    auto s = sprite();
    s->makeGraphic(5, 6, 0xFFFF0000);
    // A failed load still returns the sprite, so calls can be chained, and the earlier 5 x 6
    // graphic stays in place.
    EXPECT_EQ(s->loadGraphic("assets/images/no-such-image.png"), s.get());
    EXPECT_EQ(s->frameWidth, 5);
}

TEST_F(ArcSpriteTest, UseCountMovesWithTheGraphic) {
    auto a = ArcG::bitmap->create(4, 4, ArcColor(0xFFFF0000));
    auto b = ArcG::bitmap->create(4, 4, ArcColor(0xFF00FF00));
    auto s = sprite();
    s->loadGraphic(a);
    // Loading the graphic already in use must not count it twice.
    s->loadGraphic(a);
    EXPECT_EQ(a->get_useCount(), 1);
    // Turned off before the last user leaves; otherwise the graphic could be destroyed when its
    // count reaches 0, just before the test reads it.
    a->set_destroyOnNoUse(false);
    s->loadGraphic(b);
    EXPECT_EQ(a->get_useCount(), 0);
    EXPECT_EQ(b->get_useCount(), 1);
    b->set_destroyOnNoUse(false);
    s->destroy();
    EXPECT_EQ(b->get_useCount(), 0);
    EXPECT_EQ(s->get_frames(), nullptr);
    EXPECT_EQ(s->origin, nullptr);
}

TEST_F(ArcSpriteTest, HitboxOriginOffsetAndGraphicSize) {
    auto s = sprite(10, 20);
    s->makeGraphic(16, 16);
    s->scale->set(-2, 1);
    s->updateHitbox();
    // The width uses the size of the scale without its sign: 2 * 16 = 32. The offset is -(32 - 16)
    // / 2 = -8, and the origin stays at the middle of the unscaled frame, 8.
    EXPECT_EQ(s->get_width(), 32);
    EXPECT_EQ(s->offset->get_x(), -8);
    EXPECT_EQ(s->origin->get_x(), 8);
    // Passing true also moves the sprite by the new offset: 10 + -8 = 2.
    s->centerOffsets(true);
    EXPECT_EQ(s->get_x(), 2);
    auto wide = sprite(10, 20);
    wide->makeGraphic(16, 8);
    // A height of 0 means keep the proportions: the x scale is 32 / 16 = 2 and y copies it. The
    // hitbox stays 16 wide, because only updateHitbox resizes it.
    wide->setGraphicSize(32, 0);
    EXPECT_EQ(wide->scale->get_y(), 2);
    EXPECT_EQ(wide->get_width(), 16);
    ArcPoint* mid = wide->getGraphicMidpoint();
    // The midpoint comes from the unscaled frame: 10 + 16 / 2 = 18 and 20 + 8 / 2 = 24.
    EXPECT_EQ(mid->get_x(), 18);
    EXPECT_EQ(mid->get_y(), 24);
    mid->put();
}

TEST_F(ArcSpriteTest, FacingAppliesItsFlipRecord) {
    auto s = sprite();
    s->setFacingFlip(ArcObject::LEFT, true, false);
    s->set_facing(ArcObject::LEFT);
    EXPECT_TRUE(s->get_flipX());
    // RIGHT has no flip record, so turning to it leaves the flip set by LEFT. Both sides need a
    // record if the flip is to be undone.
    s->set_facing(ArcObject::RIGHT);
    EXPECT_TRUE(s->get_flipX());
}

TEST_F(ArcSpriteTest, AngleCacheIsRefreshedOnlyAfterAChange) {
    auto s = sprite();
    s->updateTrig();
    // The angle is already 0, so the setter must not ask for new trigonometry.
    s->set_angle(0);
    EXPECT_FALSE(s->angleChanged());
    s->set_angle(90);
    s->updateTrig();
    EXPECT_EQ(s->sinAngle(), 1);
    // The cosine of 90 degrees in doubles is about 6e-17, not 0, and it is kept unrounded.
    EXPECT_NE(s->cosAngle(), 0);
}

TEST_F(ArcSpriteTest, ColourState) {
    auto s = sprite();
    EXPECT_EQ(s->set_alpha(1.5), 1);
    EXPECT_EQ(s->set_alpha(-2), 0);
    s->set_alpha(1);
    s->set_color(0xFF0000);
    EXPECT_TRUE(s->useColorTransform);
    EXPECT_EQ(s->get_colorTransform().greenMultiplier, 0);
    // The comparison with the untinted 0xFFFFFF covers the top byte too, so 0xFFFFFFFF counts as a
    // tint and the transform stays in use although its multipliers are 1.
    s->set_color(0xFFFFFFFF);
    EXPECT_TRUE(s->useColorTransform);
    EXPECT_EQ(s->get_colorTransform().redMultiplier, 1);
    s->setColorTransform(0.5, 1, 1, 1);
    // 0.5 * 255 = 127.5 rounds to 0x80 in the colour, while the transform keeps the exact 0.5.
    EXPECT_EQ(s->get_color(), 0x80FFFFu);
    EXPECT_EQ(s->get_colorTransform().redMultiplier, 0.5);
    // With all multipliers at 1, an alpha offset alone does not switch the transform on.
    s->setColorTransform(1, 1, 1, 1, 0, 0, 0, 40);
    EXPECT_FALSE(s->useColorTransform);
}

TEST_F(ArcSpriteTest, ColourTransformIsTheIdentityUntilChangedAndKeepsOffsetsWhenTheTintReturnsToNone) {
    auto s = sprite();
    EXPECT_EQ(s->get_colorTransform(), dais::ColorTransform());
    s->setColorTransform(1, 1, 1, 1, 10, 0, 0, 0);
    s->set_alpha(0.5);
    EXPECT_EQ(s->get_colorTransform().alphaMultiplier, 0.5);
    s->set_alpha(1);
    EXPECT_EQ(s->get_colorTransform().alphaMultiplier, 1);
    EXPECT_EQ(s->get_colorTransform().redOffset, 10) << "multipliers reset, offsets kept";
    // Once alpha is back at 1 with no tint, the flag goes off even though a red offset of 10 is
    // still stored.
    EXPECT_FALSE(s->useColorTransform);
}

TEST_F(ArcSpriteTest, ReplaceColorRepaintsTheFrameWhenAPixelChanged) {
    struct Case {
        const char* name;
        uint32_t    from;
        bool        fetch;
        bool        dirty;
        size_t      fetched;
    };
    // Without fetching, dirty is set only when a pixel changed; with fetching it is set even when
    // nothing matched. The 6 positions are the 3 x 2 pixels of the picture, all red.
    const Case cases[] = {
        {"changed, not fetched", 0xFFFF0000, false, true, 0},
        {"changed, fetched", 0xFFFF0000, true, true, 6},
        {"nothing matched, not fetched", 0xFF00FF00, false, false, 0},
        {"nothing matched, fetched", 0xFF00FF00, true, true, 0},
    };
    for (const Case& c : cases) {
        auto s = sprite();
        s->makeGraphic(3, 2, 0xFFFF0000, true);
        s->dirty = false;
        auto positions = s->replaceColor(c.from, 0xFF0000FF, c.fetch);
        EXPECT_EQ(s->dirty, c.dirty) << c.name;
        // Not fetching yields no list at all, which differs from the empty list returned when
        // nothing matched.
        EXPECT_EQ(positions.has_value(), c.fetch) << c.name;
        if (positions) {
            EXPECT_EQ(positions->size(), c.fetched) << c.name;
            // The caller owns the fetched points and has to put them back in the pool.
            for (ArcPoint* p : *positions) p->put();
        }
        uint32_t expected = c.from == 0xFFFF0000 ? 0xFF0000FFu : 0xFFFF0000u;
        EXPECT_EQ(s->get_pixels()->getPixel32(2, 1), expected) << c.name;
    }
}

TEST_F(ArcSpriteTest, ClipRectIsRoundedInPlace) {
    auto s = sprite();
    s->makeGraphic(20, 20);
    ArcRect* clip = ArcRect::get(0.4, 0.6, 10.5, 3.49);
    EXPECT_EQ(s->set_clipRect(clip), clip);
    // The caller's own rectangle is changed: 0.4 becomes 0, 0.6 becomes 1, 10.5 becomes 11 and
    // 3.49 becomes 3.
    EXPECT_TRUE(clip->equals(ArcRect::weak(0, 1, 11, 3)));
    ArcRect* outside = ArcRect::get(50, 50, 5, 5);
    s->set_clipRect(outside);
    // The clip misses the 20 x 20 frame entirely, which yields an empty frame, and draw then adds
    // no item.
    EXPECT_EQ(s->drawnFrame()->type, ArcFrame::EMPTY);
    s->draw();
    EXPECT_EQ(items(), 0);
    // The clip is taken off before the rectangles go back to the pool, so the sprite no longer
    // refers to one that may be handed out again.
    s->set_clipRect(nullptr);
    clip->put();
    outside->put();
}

// The current frame is the shared one of the collection even while the sprite draws a private clipped copy, and
// the sprite draws the current frame itself again once the clip goes.
TEST_F(ArcSpriteTest, TheCurrentFrameStaysTheSharedOneWhileAClippedCopyIsDrawn) {
    auto s = sprite();
    s->loadGraphic(bitmap(8, 4), true, 4, 4);
    const auto& frames = s->get_frames();
    ArcRect*    clip = ArcRect::get(1, 1, 2, 2);
    s->set_clipRect(clip);
    EXPECT_EQ(s->get_frame(), frames->getByIndex(0));
    EXPECT_NE(s->drawnFrame(), s->get_frame());
    // Choosing another frame under a clip moves the current frame to the shared one at index 1 and
    // still draws a clipped copy.
    EXPECT_EQ(s->set_frame(frames->getByIndex(1)), frames->getByIndex(1));
    EXPECT_EQ(s->get_frame(), frames->getByIndex(1));
    EXPECT_NE(s->drawnFrame(), s->get_frame());
    s->resetFrame();
    EXPECT_EQ(s->get_frame(), frames->getByIndex(1));
    // A change of the clip shows the animation's frame again.
    s->set_clipRect(nullptr);
    EXPECT_EQ(s->get_frame(), frames->getByIndex(0));
    EXPECT_EQ(s->drawnFrame(), s->get_frame());
    clip->put();
}

// Clearing the frame of a sprite without a collection clears the current frame and leaves the drawn one.
TEST_F(ArcSpriteTest, ClearingTheFrameWithoutACollectionKeepsTheDrawnFrame) {
    auto source = sprite();
    source->makeGraphic(4, 4);
    auto s = sprite();
    s->set_frame(source->get_frame());
    EXPECT_EQ(s->drawnFrame(), source->get_frame());
    EXPECT_EQ(s->set_frame(nullptr), nullptr);
    EXPECT_EQ(s->get_frame(), nullptr);
    EXPECT_EQ(s->drawnFrame(), source->get_frame());
    s->set_frame(source->get_frame());
    EXPECT_EQ(s->get_frame(), source->get_frame());
    EXPECT_EQ(s->drawnFrame(), s->get_frame());
}

TEST_F(ArcSpriteTest, VisibilityBoxGrowsForRotatedSprites) {
    auto s = sprite(-31, 50);
    s->makeGraphic(32, 16);
    // At -31 the unturned 32-wide sprite shows one column; at -32 its right edge is exactly 0 and
    // nothing shows.
    EXPECT_TRUE(s->isOnScreen());
    s->set_x(-32);
    EXPECT_FALSE(s->isOnScreen());
    s->set_angle(10);
    // A square of side 2 * 16 * sqrt(2) about the origin (16, 8): it reaches x = -32 + 16 + 22.6.
    EXPECT_TRUE(s->isOnScreen());
    // isOnScreen leaves the left of the box it tested in the scratch point, so the test can read
    // the enlarged size from there.
    EXPECT_NEAR(s->scratchPoint()->get_x(), -16 - 22.627, 0.001);
}

TEST_F(ArcSpriteTest, PixelTestCountsTheFarEdgeAsTransparent) {
    auto s = sprite(10, 10);
    auto picture = bitmap(4, 4, 0x80FFFFFF);
    picture->setPixel32(0, 0, 0xFFFFFFFF);
    s->loadGraphic(picture);
    EXPECT_TRUE(s->pixelsOverlapPoint(ArcPoint::weak(10, 10)));
    // Alpha 0x80 is below the default threshold and passes when the threshold is lowered to 0x80;
    // only the corner pixel is fully opaque.
    EXPECT_FALSE(s->pixelsOverlapPoint(ArcPoint::weak(11, 10)));
    EXPECT_TRUE(s->pixelsOverlapPoint(ArcPoint::weak(11, 10), 0x80));
    // Offset 14 - 10 = 4 equals the width and reads as alpha 0, which fails a threshold of 1.
    // Offset 5 is outside and fails even a threshold of 0.
    EXPECT_FALSE(s->pixelsOverlapPoint(ArcPoint::weak(14, 10), 1));
    EXPECT_FALSE(s->pixelsOverlapPoint(ArcPoint::weak(15, 10), 0));
    s->set_alpha(0.5);
    // The sprite's alpha scales the pixel's: 0x80 is 128, halved to 64, which no longer reaches
    // the threshold.
    EXPECT_FALSE(s->pixelsOverlapPoint(ArcPoint::weak(11, 10), 0x80));
}

TEST_F(ArcSpriteTest, SpriteWithoutAGraphicShowsTheBuiltInImage) {
    auto s = sprite(5, 5);
    s->draw();
    // The sprite had no frame before, so draw itself must have loaded the built-in image.
    EXPECT_GT(s->frameWidth, 0);
    EXPECT_EQ(items(), 1);
}

TEST_F(ArcSpriteTest, SpriteThatCannotGetAnyFrameIsSkipped) {
    auto cache = ArcG::bitmap;
    ArcG::bitmap = nullptr;
    auto s = sprite(5, 5);
    EXPECT_NO_THROW(s->draw());
    EXPECT_EQ(items(), 0);
    // Put back because TearDown calls reset through this pointer.
    ArcG::bitmap = cache;
}

TEST_F(ArcSpriteTest, ConsecutiveDrawsShareABatchUntilSomethingDiffers) {
    auto a = ArcG::bitmap->create(4, 4, ArcColor(0xFFFF0000));
    auto b = ArcG::bitmap->create(4, 4, ArcColor(0xFF00FF00));
    auto s1 = sprite(1, 1), s2 = sprite(10, 1), s3 = sprite(20, 1), s4 = sprite(30, 1);
    s1->loadGraphic(a);
    s2->loadGraphic(a);
    s2->set_alpha(0.5);
    s3->loadGraphic(b);
    s4->loadGraphic(a);
    for (auto& s : {s1, s2, s3, s4}) s->draw();
    // s1 and s2 share a batch, as a different alpha alone does not split it. s4 uses the same
    // graphic as they do but follows s3, so it opens a third batch and the drawing order is kept.
    EXPECT_EQ(items(), 3);
    // headTiles is the newest batch and nextTyped leads back to older ones, so two steps from s4's
    // batch reach the first, with s1 and s2.
    EXPECT_EQ(camera->headTiles()->nextTyped->nextTyped->quadCount(), 2);
    s4->set_color(0xFF0000);
    camera->clearDrawStack();
    EXPECT_EQ(camera->headOfDrawStack(), nullptr);
    s1->draw();
    s4->draw();
    EXPECT_EQ(items(), 2);
}

TEST_F(ArcSpriteTest, BackdropCopiesAndPatternStart) {
    struct Case {
        int  space;
        bool repeatY;
        int  expected;
    };
    // Each repeated axis needs enough copies to cover the view plus one for the shift: 416 / 416 +
    // 1 = 2 columns, and likewise 2 rows. An axis that does not repeat has one.
    for (Case c : {Case{0, true, 4}, Case{4, true, 2 * 2}, Case{0, false, 2}}) {
        auto backdrop = lang::make<ArcBackdrop>(bitmap(416, 240), 0, 0, true, c.repeatY, c.space);
        EXPECT_EQ(backdrop->get_numTiles(), c.expected) << c.space << c.repeatY;
        backdrop->destroy();
    }
    auto backdrop = lang::make<ArcBackdrop>(bitmap(416, 240), 0, 0);
    // The start is the position wrapped by whole steps of 416 to lie above -416 and at most 0, so
    // the view's left edge is always covered: 10 - 416 = -406, and -426 + 416 = -10.
    for (auto [x, start] : {std::pair{10.0, -406.0}, {-10.0, -10.0}, {416.0, 0.0}, {-426.0, -10.0}}) {
        backdrop->set_x(x);
        backdrop->draw();
        EXPECT_EQ(backdrop->get_patternStart().x, start) << x;
    }
    backdrop->destroy();
}

TEST_F(ArcSpriteTest, BackdropWithNoStepBuildsNoCopies) {
    auto backdrop = lang::make<ArcBackdrop>(bitmap(16, 16), 0, 0);
    // 416 / 16 + 1 = 27 columns and 240 / 16 + 1 = 16 rows.
    EXPECT_EQ(backdrop->get_numTiles(), 27 * 16);
    // A scale of 0 leaves no width to step by, so no number of copies could cover the view and
    // none are built. The count follows the scale at once, without a draw in between.
    backdrop->scale->set_x(0);
    EXPECT_EQ(backdrop->get_numTiles(), 0);
    backdrop->scale->set(1, 1);
    EXPECT_EQ(backdrop->get_numTiles(), 27 * 16);
    backdrop->destroy();
}

}  // namespace
}  // namespace arc
