/*
 * Checks how tile sets are cut from graphics and frames, gathered from atlas frames, and rebuilt
 * on padded sheets. The cutting tests pin the grid arithmetic and the lookup that returns an
 * existing set for equal arguments, including what that lookup does with pooled points and
 * rectangles. The set tests cover borrowed frames, borders and packing. The fixture's sheets have
 * a known colour at each position, so packed tiles can be traced to their source.
 */
#include "arc/graphics/frames/ArcTileFrames.h"

#include "GraphicsFixture.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"

using namespace arc;

using ArcTileFramesCutting = GraphicsTest;
using ArcTileFramesSets = GraphicsTest;

TEST_F(ArcTileFramesCutting, GridsAreCutRowByRowAndShared) {
    auto graphic = numbered(100, 50, "sheet");
    auto tiles = ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16));
    // Only whole tiles count: 100 / 16 gives 6 columns and 50 / 16 gives 3 rows, so 18 frames.
    // Frame 7 is column 1 of row 1.
    EXPECT_EQ(tiles->numCols, 6);
    EXPECT_EQ(tiles->numRows, 3);
    EXPECT_EQ(tiles->get_numFrames(), 18);
    expectRect(tiles->frames[7]->get_frame(), 16, 16, 16, 16);
    EXPECT_EQ(ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16)), tiles);

    auto spaced = ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16), nullptr, ArcPoint::get(2, 2));
    // The last tile needs no gap after it, so the count is (100 + 2) / 18 = 5 columns and (50 + 2)
    // / 18 = 2 rows.
    EXPECT_EQ(spaced->numCols, 5);
    EXPECT_EQ(spaced->numRows, 2);
    expectRect(spaced->frames[1]->get_frame(), 18, 0, 16, 16);

    // The index is row * columns + column, here 2 * 6 + 1 = 13. The column is not checked against
    // the grid, so column 6 of row 0 runs on into row 1, while a negative index gives null.
    EXPECT_EQ(tiles->getByTilePosition(1, 2), tiles->frames[13]);
    EXPECT_EQ(tiles->getByTilePosition(6, 0), tiles->frames[6]);
    EXPECT_EQ(tiles->getByTilePosition(-1, 0), nullptr);
}

TEST_F(ArcTileFramesCutting, OpenRegionsFractionalAndZeroTileSizes) {
    auto     graphic = numbered(64, 64, "sheet");
    ArcRect* open = ArcRect::get(10, 10, 0, 0);
    auto     inner = ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16), open);
    expectRect(open, 10, 10, 54, 54);
    // The region grows to 54 x 54, which holds 54 / 16 = 3 tiles each way.
    EXPECT_EQ(inner->get_numFrames(), 9);
    expectRect(inner->frames[0]->get_frame(), 10, 10, 16, 16);
    // Sets are looked up by the region as passed, before its zero sizes are filled in, so the open
    // form makes a new set and the full form finds the first.
    EXPECT_NE(ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16), ArcRect::get(10, 10, 0, 0)), inner);
    EXPECT_EQ(ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16), ArcRect::get(10, 10, 54, 54)), inner);

    ArcPoint* fractional = ArcPoint::get(16.7, 16);
    auto      rounded = ArcTileFrames::fromGraphic(graphic, fractional);
    // The size is cut down, not rounded to 17, and written back to the caller's point. The lookup
    // still compares 16.7 with the stored 16 and finds nothing.
    expectPoint(fractional, 16, 16);
    EXPECT_NE(ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16.7, 16)), rounded);

    // A tile width of 0 gives one column of zero-width frames instead of a division by zero.
    auto thin = ArcTileFrames::fromGraphic(graphic, ArcPoint::get(0, 16));
    EXPECT_EQ(thin->numCols, 1);
    EXPECT_EQ(thin->numRows, 4);
    EXPECT_DOUBLE_EQ(thin->frames[0]->get_frame()->width, 0);
}

TEST_F(ArcTileFramesCutting, FramesAreCutInTheirSourceSpace) {
    auto graphic = numbered(64, 64, "sheet");
    auto atlas = lang::make<ArcAtlasFrames>(graphic);
    // The frame stores 12 x 16 pixels of a 16 x 16 source, shifted right by 4, so source columns 0
    // to 3 are blank.
    auto trimmed = atlas->addAtlasFrame(ArcRect::get(0, 0, 12, 16), ArcPoint::get(16, 16), ArcPoint::get(4, 0), "t");
    auto tiles = ArcTileFrames::fromFrame(trimmed, ArcPoint::get(8, 8));
    EXPECT_EQ(tiles->get_numFrames(), 4);
    // The left tile column holds only the 4 trimmed pixels of the region's left edge.
    expectRect(tiles->frames[0]->get_frame(), 0, 0, 4, 8);
    expectPoint(tiles->frames[0]->offset, 4, 0);
    // The right tile spans source columns 8 to 15, which are region columns 4 to 11 once the shift
    // of 4 is taken off.
    expectRect(tiles->frames[1]->get_frame(), 4, 0, 8, 8);
    EXPECT_EQ(ArcTileFrames::fromFrame(trimmed, ArcPoint::get(8, 8)), tiles);
    // The twin has the same region, size and offset, but sets are shared per source frame and not
    // per geometry.
    auto twin = atlas->addAtlasFrame(ArcRect::get(0, 0, 12, 16), ArcPoint::get(16, 16), ArcPoint::get(4, 0), "u");
    EXPECT_NE(ArcTileFrames::fromFrame(twin, ArcPoint::get(8, 8)), tiles);
}

TEST_F(ArcTileFramesCutting, ASetFoundAgainPutsBackThePointsAndRegionPassedIn) {
    // Spare values in the pools, so that every value taken below comes from them and shows in their lengths.
    ArcPoint::get_pool().preAllocate(64);
    ArcRect::get_pool().preAllocate(64);
    auto graphic = numbered(100, 50, "sheet");
    auto atlas = lang::make<ArcAtlasFrames>(graphic);
    auto frame = atlas->addAtlasFrame(ArcRect::get(0, 0, 32, 32), ArcPoint::get(32, 32), ArcPoint::get(0, 0), "f");
    // Both sets are built before the lengths are read, because a new set may keep some of the
    // values it is given.
    auto tiles =
        ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16), ArcRect::get(0, 0, 64, 32), ArcPoint::get(2, 2));
    auto cut = ArcTileFrames::fromFrame(frame, ArcPoint::get(8, 8), ArcPoint::get(1, 1));
    int  points = ArcPoint::get_pool().get_length();
    int  rects = ArcRect::get_pool().get_length();
    // Each turn takes four points and one rectangle from the pools. If a lookup that finds its set
    // failed to return just one of them, that pool would be 3 shorter after the loop.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(
            ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16), ArcRect::get(0, 0, 64, 32), ArcPoint::get(2, 2)),
            tiles);
        EXPECT_EQ(ArcTileFrames::fromFrame(frame, ArcPoint::get(8, 8), ArcPoint::get(1, 1)), cut);
    }
    EXPECT_EQ(ArcPoint::get_pool().get_length(), points);
    EXPECT_EQ(ArcRect::get_pool().get_length(), rects);
}

TEST_F(ArcTileFramesSets, FramesByListAndByNumberedPrefix) {
    auto graphic = numbered(64, 64, "sheet");
    auto other = numbered(16, 16, "other");
    auto atlas = lang::make<ArcAtlasFrames>(graphic);
    // Added out of order, and with run10 before run2, so that neither insertion order nor plain
    // text order gives the expected result.
    for (const char* name : {"run10.png", "run2.png", "run1.png", "jump0.png"}) {
        atlas->addAtlasFrame(ArcRect::get(0, 0, 16, 16), ArcPoint::get(16, 16), ArcPoint::get(0, 0), name);
    }
    auto run = ArcTileFrames::fromAtlasByPrefix(atlas, "run");
    ASSERT_TRUE(run);
    std::vector<std::string> names;
    for (const auto& f : run->frames) names.push_back(*f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"run1.png", "run2.png", "run10.png"}));
    EXPECT_EQ(run->numCols, 3);
    EXPECT_EQ(run->numRows, 1);
    // The set holds the atlas's own frame objects, not copies, which is why destroying the set
    // must leave them alone.
    EXPECT_EQ(run->frames[0], atlas->getByName("run1.png"));
    EXPECT_EQ(ArcTileFrames::fromAtlasByPrefix(atlas, "fly"), nullptr);

    // The borrowed frames survive the set that borrowed them.
    run->destroy();
    EXPECT_EQ(atlas->getByName("run1.png")->parent, graphic);

    auto tall = atlas->addAtlasFrame(ArcRect::get(0, 0, 16, 17), ArcPoint::get(16, 17), ArcPoint::get(0, 0), "tall");
    // A set needs one tile size and one graphic for its frames. A 17-pixel-high frame among 16s,
    // or a frame from another sheet, gives null instead of a partial set.
    EXPECT_EQ(ArcTileFrames::fromFrames({atlas->frames[0], tall}), nullptr);
    auto foreign = ArcTileFrames::fromGraphic(other, ArcPoint::get(16, 16))->frames[0];
    EXPECT_EQ(ArcTileFrames::fromFrames({atlas->frames[0], foreign}), nullptr);
}

TEST_F(ArcTileFramesSets, BordersInsetEveryTileAndAreFoundAgain) {
    auto graphic = numbered(32, 32, "sheet");
    auto tiles = ArcTileFrames::fromGraphic(graphic, ArcPoint::get(16, 16));
    auto bordered = tiles->addTileBorder(ArcPoint::weak(1, 1));
    // A border of 1 on both sides turns 16 into 14, while the grid keeps its 2 x 2 layout. Tile 3
    // moves from (16, 16) to (17, 17).
    expectPoint(bordered->tileSize, 14, 14);
    expectPoint(bordered->border, 1, 1);
    EXPECT_EQ(bordered->numCols, 2);
    EXPECT_EQ(bordered->get_numFrames(), 4);
    expectRect(bordered->frames[3]->get_frame(), 17, 17, 14, 14);
    // Unlike image borders, a tile border of the same size returns the set made before.
    EXPECT_EQ(tiles->addTileBorder(ArcPoint::weak(1, 1)), bordered);
}

TEST_F(ArcTileFramesSets, SpacedAndBorderedSheetShowsTheOriginalTiles) {
    auto sheet = numbered(32, 16, "sheet");
    auto tiles =
        ArcTileFrames::fromBitmapAddSpacesAndBorders(sheet, ArcPoint::get(16, 16), nullptr, ArcPoint::get(1, 1));
    ASSERT_EQ(tiles->get_numFrames(), 2);
    // Each tile takes 16 + 2 * 1 = 18 pixels, so two in a row need 36 x 18.
    EXPECT_EQ(tiles->parent->width, 36);
    EXPECT_EQ(tiles->parent->height, 18);
    expectPoint(tiles->frames[1]->sourceSize, 16, 16);
    for (int i = 0; i < 2; ++i) {
        // Painting a frame leaves the border out, so tile i must show the sheet from x 16 * i on.
        auto painted = tiles->frames[i]->paint();
        EXPECT_EQ(painted->getPixel32(0, 0), pixel(16 * i, 0));
        EXPECT_EQ(painted->getPixel32(15, 15), pixel(16 * i + 15, 15));
    }
    EXPECT_EQ(ArcTileFrames::fromBitmapAddSpacesAndBorders(sheet, ArcPoint::get(16, 16), nullptr, ArcPoint::get(1, 1)),
              tiles);
}

TEST_F(ArcTileFramesSets, CombinedSetsPackEveryTileWithItsBorder) {
    auto a = ArcTileFrames::fromGraphic(numbered(32, 32, "a"), ArcPoint::get(16, 16));
    auto b = ArcTileFrames::fromGraphic(numbered(64, 16, "b"), ArcPoint::get(16, 16));
    auto combined = ArcTileFrames::combineTileFrames({a, b}, nullptr, ArcPoint::get(1, 1));
    // Four tiles from each sheet make 8, packed as 2 columns and 4 rows. With the border a cell is
    // 18 pixels, so the sheet is 36 x 72.
    EXPECT_EQ(combined->numCols, 2);
    EXPECT_EQ(combined->numRows, 4);
    EXPECT_EQ(combined->parent->width, 36);
    EXPECT_EQ(combined->parent->height, 72);
    ASSERT_EQ(combined->get_numFrames(), 8);
    for (int k = 0; k < 8; ++k) {
        // The tile sits one border pixel inside its cell. Tile 4 is column 0 of row 2, at (1, 1 +
        // 18 * 2) = (1, 37).
        expectRect(combined->frames[k]->get_frame(), 1 + 18 * (k % 2), 1 + 18 * (k / 2), 16, 16);
    }
    auto& bitmap = *combined->parent->get_bitmap();
    EXPECT_EQ(bitmap.getPixel32(19, 1), pixel(16, 0));  // tile 1 of set a
    EXPECT_EQ(bitmap.getPixel32(18, 1), pixel(16, 0));  // its repeated left edge
    EXPECT_EQ(bitmap.getPixel32(1, 37), pixel(0, 0));   // tile 0 of set b, third row
    // A single tile wider than tall still gets a column.
    auto wide = ArcTileFrames::fromGraphic(numbered(8, 2, "wide"), ArcPoint::get(8, 2));
    EXPECT_EQ(ArcTileFrames::combineTileFrames({wide})->get_numFrames(), 1);
}
