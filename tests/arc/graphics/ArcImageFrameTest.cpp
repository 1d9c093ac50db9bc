/*
 * Checks how single-frame collections are found again or made anew for a graphic. Whole graphics,
 * regions and empty frames are looked up before a new collection is built, while bordered views
 * are made anew on each call. The sheets come from the fixture with a known colour at each
 * position, so a copied pixel can be traced back to its source.
 */
#include "arc/graphics/frames/ArcImageFrame.h"

#include "GraphicsFixture.h"

using namespace arc;

using ArcImageFrameTest = GraphicsTest;

TEST_F(ArcImageFrameTest, WholeGraphicAndRegionsAreSharedPerRegion) {
    auto graphic = numbered(32, 16, "sheet");
    auto whole = ArcImageFrame::fromGraphic(graphic);
    EXPECT_EQ(ArcImageFrame::fromGraphic(graphic), whole);
    expectRect(whole->get_frame()->get_frame(), 0, 0, 32, 16);
    expectPoint(whole->get_frame()->sourceSize, 32, 16);
    expectPoint(whole->border, 0, 0);

    // A zero width and height mean up to the edge: 32 - 8 = 24 and 16 - 4 = 12. The result is
    // written into the caller's rectangle.
    ArcRect* open = ArcRect::get(8, 4, 0, 0);
    auto     region = ArcImageFrame::fromGraphic(graphic, open);
    expectRect(open, 8, 4, 24, 12);
    // The lookup uses the region as passed, before the zero sizes are filled in, so an open region
    // is not found again. The same region written out in full does find the first one.
    EXPECT_NE(ArcImageFrame::fromGraphic(graphic, ArcRect::get(8, 4, 0, 0)), region);
    EXPECT_EQ(ArcImageFrame::fromGraphic(graphic, ArcRect::get(8, 4, 24, 12)), region);

    // A region wider than the graphic is cut to it, from 40 to 32, again in the caller's own
    // rectangle.
    ArcRect* wide = ArcRect::get(0, 0, 40, 16);
    auto     clamped = ArcImageFrame::fromGraphic(graphic, wide);
    expectRect(wide, 0, 0, 32, 16);
    EXPECT_EQ(ArcImageFrame::fromGraphic(nullptr), nullptr);
    EXPECT_EQ(graphic->get_imageFrame(), whole);
    EXPECT_EQ(ArcImageFrame::fromImage(graphic), whole);
    (void)clamped;
}

TEST_F(ArcImageFrameTest, EmptyFramesAreSharedPerExactSize) {
    auto    graphic = numbered(4, 4, "sheet");
    ArcRect size;
    size.set(0, 0, 10, 10);
    auto empty = ArcImageFrame::fromEmptyFrame(graphic, &size);
    EXPECT_EQ(ArcImageFrame::fromEmptyFrame(graphic, &size), empty);
    EXPECT_EQ(empty->get_frame()->type, ArcFrame::EMPTY);
    ArcRect zero;
    // Empty frames are left out of lookups by region, so a zero region does not match the one made
    // above.
    EXPECT_EQ(ArcImageFrame::findFrame(graphic, &zero), nullptr);
    size.height = 10.5;
    EXPECT_NE(ArcImageFrame::fromEmptyFrame(graphic, &size), empty);
    EXPECT_EQ(ArcImageFrame::fromEmptyFrame(graphic, nullptr), nullptr);
}

TEST_F(ArcImageFrameTest, FromFrameGivesThePlainStoredRegion) {
    auto graphic = numbered(32, 32, "sheet");
    auto whole = ArcImageFrame::fromGraphic(graphic);
    EXPECT_EQ(ArcImageFrame::fromFrame(whole->get_frame()), whole);

    auto atlas = lang::make<ArcFramesCollection>(graphic, ArcFrameCollectionType::ATLAS);
    // A turned and trimmed atlas frame is reduced to its stored region: angle, name and offset are
    // dropped, and the rectangle is a separate object.
    auto turned =
        atlas->addAtlasFrame(ArcRect::get(0, 0, 8, 16), ArcPoint::get(20, 10), ArcPoint::get(1, 1), "turned", 90);
    auto plain = ArcImageFrame::fromFrame(turned)->get_frame();
    expectRect(plain->get_frame(), 0, 0, 8, 16);
    EXPECT_NE(plain->get_frame(), turned->get_frame());
    EXPECT_EQ(plain->angle, 0);
    EXPECT_FALSE(plain->name);
    expectPoint(plain->offset, 0, 0);
}

TEST_F(ArcImageFrameTest, BordersMakeNewCollectionsInsetOnEverySide) {
    auto graphic = numbered(32, 32, "sheet");
    auto region = ArcImageFrame::fromGraphic(graphic, ArcRect::get(0, 0, 16, 16));
    auto bordered = region->addImageBorder(ArcPoint::weak(1, 1));
    EXPECT_NE(bordered, region);
    expectPoint(bordered->border, 1, 1);
    // A border of 1 comes off both sides, so 16 becomes 16 - 2 = 14 and the origin moves to (1,
    // 1).
    expectRect(bordered->get_frame()->get_frame(), 1, 1, 14, 14);
    expectPoint(bordered->get_frame()->sourceSize, 14, 14);
    EXPECT_NE(region->addImageBorder(ArcPoint::weak(1, 1)), bordered);
    EXPECT_EQ(region->addBorder(ArcPoint::weak(0, 0)), region);
}

TEST_F(ArcImageFrameTest, SpacedAndBorderedCopiesRepeatTheEdgePixels) {
    auto sheet = numbered(16, 16, "sheet");
    // A border of 2 on both sides makes 16 + 4 = 20.
    auto framed = ArcImageFrame::fromBitmapAddSpacesAndBorders(sheet, ArcPoint::get(2, 2));
    auto copy = framed->parent;
    EXPECT_EQ(copy->key, "sheet_Border:2_2");
    ASSERT_EQ(copy->width, 20);
    EXPECT_EQ(copy->height, 20);
    expectPoint(framed->border, 2, 2);
    expectRect(framed->get_frame()->get_frame(), 2, 2, 16, 16);
    auto& bitmap = *copy->get_bitmap();
    EXPECT_EQ(bitmap.getPixel32(2, 2), pixel(0, 0));
    EXPECT_EQ(bitmap.getPixel32(0, 0), pixel(0, 0));
    // Column 19 lies in the right border and repeats column 15, while row 5 is source row 5 - 2 =
    // 3.
    EXPECT_EQ(bitmap.getPixel32(19, 5), pixel(15, 3));
    EXPECT_EQ(bitmap.getPixel32(19, 19), pixel(15, 15));

    // The bordered graphic is found by its key, but the frame collection on it is new.
    auto again = ArcImageFrame::fromBitmapAddSpacesAndBorders(sheet, ArcPoint::get(2, 2));
    EXPECT_EQ(again->parent, copy);
    EXPECT_NE(again, framed);

    auto unbordered = ArcImageFrame::fromBitmapAddSpacesAndBorders(sheet, nullptr, ArcRect::get(4, 4, 8, 8));
    EXPECT_EQ(unbordered->parent->key, "sheet_Region:4_4_8_8");
    EXPECT_EQ(unbordered->parent->get_imageFrame(), unbordered);
    EXPECT_EQ(unbordered->parent->get_bitmap()->getPixel32(0, 0), pixel(4, 4));
}
