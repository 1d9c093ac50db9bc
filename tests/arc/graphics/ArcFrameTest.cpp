/*
 * Checks how a frame maps a region of a sheet, possibly stored turned or mirrored, to its upright
 * source space. A frame is given its size, offset and region and then caches its matrices;
 * prepareMatrix serves drawing from them, while the paint methods copy pixels into a bitmap.
 * Copies, clips, sub-frames and borders derive new frames from an existing one, and sorting orders
 * frames by the number in their names. The render method flags are global and decide what
 * prepareMatrix returns.
 */
#include "arc/graphics/frames/ArcFrame.h"

#include "GraphicsFixture.h"

using namespace arc;

using ArcFrameMatrices = GraphicsTest;
using ArcFramePainting = GraphicsTest;
using ArcFrameDerived = GraphicsTest;

namespace {

/// A frame of the graphic with a region, source size, offset and angle, its matrices cached.
std::shared_ptr<ArcFrame> frameOf(const std::shared_ptr<ArcGraphic>& graphic, ArcRect* region, double sourceW,
                                  double sourceH, double offsetX = 0, double offsetY = 0, int angle = 0,
                                  bool flipX = false) {
    auto frame = lang::make<ArcFrame>(graphic, angle, flipX);
    // Size and offset go in before the matrices are cached, because the cached values are built
    // from them; a later change would not show until cacheFrameMatrix ran again.
    frame->sourceSize->set(sourceW, sourceH);
    frame->offset->set(offsetX, offsetY);
    frame->set_frame(region);
    frame->cacheFrameMatrix();
    return frame;
}

void expectMatrix(const dais::Matrix& m, std::vector<double> expected) {
    // The order is a, b, c, d, tx, ty, so a point maps to x' = a * x + c * y + tx and y' = b * x +
    // d * y + ty.
    EXPECT_EQ((std::vector<double>{m.a, m.b, m.c, m.d, m.tx, m.ty}), expected);
}

}  // namespace

TEST_F(ArcFrameMatrices, UprightFrameIsPlacedByItsOffset) {
    auto      graphic = numbered(64, 64, "sheet");
    auto      frame = frameOf(graphic, ArcRect::get(10, 20, 8, 8), 12, 12, 2, 3);
    ArcMatrix m;
    expectMatrix(frame->prepareMatrix(m), {1, 0, 0, 1, 2, 3});
    // The blit matrix also takes off the region's corner, 2 - 10 = -8 and 3 - 20 = -17, as it
    // places the whole sheet; the tile matrix above carries the bare offset (2, 3).
    EXPECT_EQ(frame->blitMatrix, (std::vector<double>{1, 0, 0, 1, -8, -17}));
    frame->destroy();
}

TEST_F(ArcFrameMatrices, QuarterTurnsMapTheRegionUpright) {
    auto graphic = numbered(64, 64, "sheet");
    auto turned = frameOf(graphic, ArcRect::get(0, 0, 10, 20), 20, 10, 0, 0, 90);
    // With this matrix (u, v) lands at (20 - v, u), so the 10 x 20 region fills a 20 x 10 box: (0,
    // 0) goes to (20, 0) and (10, 20) to (0, 10).
    EXPECT_EQ(turned->tileMatrix, (std::vector<double>{0, 1, -1, 0, 20, 0}));
    ArcMatrix m;
    turned->prepareMatrix(m);
    EXPECT_DOUBLE_EQ(m.transformX(0, 0), 20);
    EXPECT_DOUBLE_EQ(m.transformY(10, 20), 10);
    EXPECT_DOUBLE_EQ(m.transformX(10, 20), 0);

    auto back = frameOf(graphic, ArcRect::get(0, 0, 10, 20), 20, 10, 0, 0, -90);
    back->prepareMatrix(m);
    // (u, v) lands at (v, width - u).
    EXPECT_DOUBLE_EQ(m.transformX(0, 0), 0);
    EXPECT_DOUBLE_EQ(m.transformY(0, 0), 10);
    EXPECT_DOUBLE_EQ(m.transformX(10, 20), 20);
    EXPECT_DOUBLE_EQ(m.transformY(10, 20), 0);
    turned->destroy();
    back->destroy();
}

TEST_F(ArcFrameMatrices, RequestedFlipsCancelStoredFlipsAndTurnsUseTheStoredSize) {
    auto      graphic = numbered(64, 64, "sheet");
    auto      mirrored = frameOf(graphic, ArcRect::get(0, 0, 8, 8), 8, 8, 0, 0, 0, true);
    ArcMatrix m;
    expectMatrix(mirrored->prepareMatrix(m, 0, true), {1, 0, 0, 1, 0, 0});
    // Without a requested flip the stored one shows: x becomes 8 - x. Asking for the same flip, as
    // above, cancels it. The matrix is reused without a reset because prepareMatrix overwrites it.
    expectMatrix(mirrored->prepareMatrix(m, 0, false), {-1, 0, 0, 1, 8, 0});

    auto odd = frameOf(graphic, ArcRect::get(0, 0, 15.5, 8), 15.5, 8);
    // rotateAndFlip builds on the matrix it is given, so it needs the identity first.
    m.identity();
    odd->rotateAndFlip(m, 90, true);
    // The turn translates by the stored height 8; the mirroring by the truncated, swapped width 8.
    expectMatrix(m, {0, 1, 1, 0, 0, 0});
    m.identity();
    odd->rotateAndFlip(m, -90);
    // The turn by -90 moves by the full stored width 15.5, not the truncated 15 that mirroring
    // would use.
    expectMatrix(m, {0, -1, 1, 0, 0, 15.5});

    ArcG::renderBlit = true;
    // While blitting, prepareMatrix gives the identity and ignores even the requested turn.
    expectMatrix(odd->prepareMatrix(m, 90), {1, 0, 0, 1, 0, 0});
    mirrored->destroy();
    odd->destroy();
}

TEST_F(ArcFrameMatrices, UvHoldsEdgesAndANullRegionKeepsIt) {
    auto graphic = numbered(64, 32, "sheet");
    auto frame = lang::make<ArcFrame>(graphic);
    frame->set_frame(ArcRect::get(16, 0, 16, 16));
    // The last two numbers are the right and bottom edges, not a size: the region ends at 32 / 64
    // = 0.5 across, while its width would be 0.25.
    expectRect(frame->uv, 0.25, 0, 0.5, 0.5);
    // Fetched before the region is cleared, since the frame then lets go of it without returning
    // it to the pool; the test does that itself.
    ArcRect* region = frame->get_frame();
    frame->set_frame(nullptr);
    region->put();
    expectRect(frame->uv, 0.25, 0, 0.5, 0.5);
    EXPECT_EQ(frame->toString(), "(name: null)");
    frame->name = "walk";
    EXPECT_EQ(frame->toString(), "(name: walk)");
    frame->destroy();
    EXPECT_EQ(frame->uv, nullptr);
    EXPECT_EQ(frame->sourceSize, nullptr);
    EXPECT_TRUE(frame->blitMatrix.empty());
}

TEST_F(ArcFrameMatrices, DrawRectIsTheRegionBoxUnderTheMatrix) {
    auto            graphic = numbered(64, 64, "sheet");
    auto            frame = frameOf(graphic, ArcRect::get(4, 6, 10, 20), 10, 20);
    dais::Matrix    turn(0, 1, -1, 0, 100, 0);
    // The turn sends (x, y) to (100 - y, x). The region spans x 4 to 14 and y 6 to 26 on the
    // sheet, so the box spans x 74 to 94 and y 4 to 14. The sheet position counts, not just the
    // region's size.
    dais::Rectangle box = frame->getDrawFrameRect(turn);
    EXPECT_DOUBLE_EQ(box.x, 74);
    EXPECT_DOUBLE_EQ(box.y, 4);
    EXPECT_DOUBLE_EQ(box.width, 20);
    EXPECT_DOUBLE_EQ(box.height, 10);
    frame->destroy();
}

TEST_F(ArcFramePainting, PaintTurnsStoredPixelsUprightButKeepsMirroring) {
    auto graphic = numbered(8, 8, "sheet");
    // Stored turned by -90: the region (1, 2, 2, 3) shows a 3 x 2 upright image at offset (1, 1) of a 5 x 4 frame.
    auto frame = frameOf(graphic, ArcRect::get(1, 2, 2, 3), 5, 4, 1, 1, -90);
    auto out = frame->paint();
    ASSERT_EQ(out->get_width(), 5);
    ASSERT_EQ(out->get_height(), 4);
    EXPECT_EQ(out->getPixel32(0, 0), 0u);
    // Region point (u, v) shows at source (v + 1, 2 - u + 1); take the region pixel's centre.
    for (int u = 0; u < 2; ++u) {
        // For example, the region's first pixel, (1, 2) on the sheet, shows at (1, 2) in the
        // output, and the next one to its right shows a row higher.
        for (int v = 0; v < 3; ++v) EXPECT_EQ(out->getPixel32(v + 1, 2 - u), pixel(1 + u, 2 + v)) << u << "," << v;
    }

    auto upright = frameOf(graphic, ArcRect::get(0, 0, 2, 1), 2, 1, 0, 0, 0, true);
    auto plain = upright->paint();
    EXPECT_EQ(plain->getPixel32(0, 0), pixel(0, 0));  // stored mirroring is not undone
    // Unlike paint, this method weighs the requested flip against the stored one: they differ
    // here, so the two pixels swap; in the next call they match and nothing moves.
    auto flipped = upright->paintRotatedAndFlipped(nullptr, nullptr, 0, false);
    EXPECT_EQ(flipped->getPixel32(0, 0), pixel(1, 0));
    auto same = upright->paintRotatedAndFlipped(nullptr, nullptr, 0, true);
    EXPECT_EQ(same->getPixel32(0, 0), pixel(0, 0));
    frame->destroy();
    upright->destroy();
}

TEST_F(ArcFramePainting, TargetsAreClearedReplacedOrMade) {
    auto graphic = numbered(8, 8, "sheet");
    auto empty = graphic->getEmptyFrame(ArcPoint::weak(3, 2));
    auto made = empty->paint();
    EXPECT_EQ(made->get_width(), 3);
    EXPECT_EQ(made->pixels(), std::vector<uint32_t>(6, 0u));

    auto        target = lang::make<dais::BitmapData>(4, 4, true, 0xFFFFFFFFu);
    dais::Point at(1, 1);
    // Painting an empty frame still clears its 3 x 2 area, here x 1 to 3 and y 1 to 2, and leaves
    // the target's other pixels alone.
    EXPECT_EQ(empty->paint(target, &at), target);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target->getPixel32(1, 1), 0u);
    EXPECT_EQ(target->getPixel32(3, 2), 0u);
    EXPECT_EQ(target->getPixel32(3, 3), 0xFFFFFFFFu);

    auto wrong = lang::make<dais::BitmapData>(5, 5);
    // With the last argument true, a target that does not match the 3 x 2 source size is disposed
    // and a new bitmap returned. Callers must go on with the result, not with the bitmap they
    // passed.
    auto fresh = empty->paint(wrong, nullptr, false, true);
    EXPECT_NE(fresh, wrong);
    EXPECT_TRUE(wrong->isDisposed());
    EXPECT_EQ(fresh->get_width(), 3);
    empty->destroy();
}

TEST_F(ArcFrameDerived, CopyAndClipKeepTheSourceSpace) {
    auto graphic = numbered(32, 32, "sheet");
    auto frame = frameOf(graphic, ArcRect::get(4, 4, 8, 8), 12, 12, 2, 2);
    frame->name = "run1";
    auto copy = frame->copyTo();
    // The copy has a rectangle of its own, so clipping or destroying it cannot disturb the source
    // frame.
    EXPECT_NE(copy->get_frame(), frame->get_frame());
    expectRect(copy->get_frame(), 4, 4, 8, 8);
    EXPECT_EQ(copy->name, "run1");
    EXPECT_EQ(copy->blitMatrix, frame->blitMatrix);

    ArcRect clip;
    clip.set(0, 0, 6, 12);
    // The clip is given in source space, where the region covers x 2 to 10. Cutting at 6 leaves a
    // width of 4; offset and source size stay, so the remaining pixels keep their place.
    auto clipped = frame->clipTo(&clip, copy);
    EXPECT_EQ(clipped, copy);
    expectRect(clipped->get_frame(), 4, 4, 4, 8);
    expectPoint(clipped->offset, 2, 2);
    expectPoint(clipped->sourceSize, 12, 12);

    ArcRect outside;
    outside.set(20, 20, 4, 4);
    // A clip that misses the frame gives an empty frame rather than null, still with the name and
    // source size. The caller's rectangle must come back unchanged.
    auto none = frame->clipTo(&outside);
    EXPECT_EQ(none->type, ArcFrame::EMPTY);
    expectRect(none->get_frame(), 0, 0, 0, 0);
    expectPoint(none->offset, 0, 0);
    expectPoint(none->sourceSize, 12, 12);
    EXPECT_EQ(none->name, "run1");
    expectRect(&outside, 20, 20, 4, 4);
    for (auto f : {frame, copy, none}) f->destroy();
}

TEST_F(ArcFrameDerived, ADestroyedFrameFilledByACopyGivesBackWhatItTookAtItsNextDestroy) {
    auto graphic = numbered(32, 32, "sheet");
    auto frame = frameOf(graphic, ArcRect::get(4, 4, 8, 8), 12, 12, 2, 2);
    auto target = frame->copyTo();
    target->destroy();
    ArcRect clip;
    clip.set(0, 0, 6, 12);
    ASSERT_EQ(frame->clipTo(&clip, target), target);
    // Filling a destroyed frame has to clear its destroyed state. If the mark stayed, a destroy
    // that skips frames already destroyed would leave the new region and parent in place.
    EXPECT_FALSE(target->isDestroyed());
    expectRect(target->get_frame(), 4, 4, 4, 8);
    target->destroy();
    EXPECT_EQ(target->parent, nullptr);
    EXPECT_EQ(target->get_frame(), nullptr);
    EXPECT_EQ(target->sourceSize, nullptr);
    frame->destroy();
}

TEST_F(ArcFrameDerived, ClippingATurnedFrameCutsTheStoredRegion) {
    auto    graphic = numbered(32, 32, "sheet");
    auto    frame = frameOf(graphic, ArcRect::get(0, 0, 4, 8), 8, 4, 0, 0, 90);
    ArcRect left;
    left.set(0, 0, 2, 4);
    auto part = frame->clipTo(&left);
    // Source columns 0..1 of a frame turned by 90 are the region's bottom rows 6..7.
    expectRect(part->get_frame(), 0, 6, 4, 2);
    auto painted = part->paint();
    auto whole = frame->paint();
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 4; ++y) EXPECT_EQ(painted->getPixel32(x, y), whole->getPixel32(x, y));
    }
    // The clipped frame still paints at the full source size, so the columns past the cut are
    // transparent rather than absent.
    EXPECT_EQ(painted->getPixel32(2, 0), 0u);
    frame->destroy();
    part->destroy();
}

TEST_F(ArcFrameDerived, SubFramesAndBorders) {
    auto    graphic = numbered(32, 32, "sheet");
    auto    trimmed = frameOf(graphic, ArcRect::get(0, 0, 8, 8), 10, 10, -2, -2);
    ArcRect rect;
    rect.set(0, 0, 4, 4);
    auto sub = trimmed->subFrameTo(&rect);
    // A negative offset shifts by 0, so the sub-frame starts at the region's corner.
    expectRect(sub->get_frame(), 0, 0, 4, 4);
    expectPoint(sub->offset, -2, -2);
    // The sub-frame's source size is that of the requested rectangle, while the negative offset is
    // carried over unchanged.
    expectPoint(sub->sourceSize, 4, 4);

    auto tile = frameOf(graphic, ArcRect::get(16, 0, 16, 16), 16, 16);
    tile->name = "tile";
    // The border comes off both sides: 16 - 2 * 1 = 14, with the region's corner moving from (16,
    // 0) to (17, 1).
    auto inner = tile->setBorderTo(ArcPoint::weak(1, 1));
    expectPoint(inner->sourceSize, 14, 14);
    expectRect(inner->get_frame(), 17, 1, 14, 14);
    EXPECT_EQ(inner->name, "tile");
    for (auto f : {trimmed, sub, tile, inner}) f->destroy();
}

TEST_F(ArcFrameDerived, NamesSortByTheirNumberStably) {
    auto                                   graphic = numbered(4, 4, "sheet");
    std::vector<std::shared_ptr<ArcFrame>> frames;
    for (const char* name : {"walk10.png", "walk2.png", "walkX.png", "walk2.png", "walk0x1.png"}) {
        frames.push_back(lang::make<ArcFrame>(graphic));
        frames.back()->name = name;
    }
    auto second2 = frames[3];
    // The two 4s are the lengths of "walk" and ".png", cut off before the rest is read as a
    // number. So 2 comes before 10, where comparing text would put "walk10.png" first.
    EXPECT_LT(ArcFrame::sortByName(*frames[1], *frames[0], 4, 4), 0);
    ArcFrame::sort(frames, 4, 4);
    std::vector<std::string> names;
    for (const auto& f : frames) names.push_back(*f->name);
    // "X" counts as 0; "0x1" is read as hexadecimal 1.
    EXPECT_EQ(names, (std::vector<std::string>{"walkX.png", "walk0x1.png", "walk2.png", "walk2.png", "walk10.png"}));
    // The names alone cannot tell the two "walk2.png" frames apart, so the pointer kept before
    // sorting proves that equal numbers keep their order.
    EXPECT_EQ(frames[3], second2);
    for (auto f : frames) f->destroy();
}

TEST_F(ArcFrameMatrices, AFrameMadeBeforeTheRenderMethodIsChosenStillPlacesItsPixels) {
    // Frames can exist before start-up picks the tile method (or in a program without a game at all).
    ArcG::renderTile = false;
    ArcG::renderBlit = true;
    auto      graphic = numbered(64, 64, "early");
    auto      frame = frameOf(graphic, ArcRect::get(10, 20, 8, 8), 12, 12, 2, 3);
    ArcMatrix m;
    expectMatrix(frame->prepareMatrix(m), {1, 0, 0, 1, 0, 0});  // identity while still blitting
    ArcG::renderBlit = false;
    ArcG::renderTile = true;
    // No matrix was cached again after the switch, so the tile matrix must have been computed
    // while blitting was on, and prepareMatrix must read the render method at each call.
    expectMatrix(frame->prepareMatrix(m), {1, 0, 0, 1, 2, 3});
    frame->destroy();
}
