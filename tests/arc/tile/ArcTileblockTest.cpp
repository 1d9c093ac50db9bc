/*
 * Fills blocks of tiles from a sprite sheet and checks their blank start, growth to whole tiles,
 * share of empty cells, single stamps, missing sheets and collision. Blocks are made through one
 * helper that records them, so tear-down can destroy them before the base fixture goes. What a
 * block shows is judged from its bitmap: the top-left pixel of a cell is matched against the
 * colours the fixture gives the frames.
 */
#include "arc/tile/ArcTileblock.h"

#include <gtest/gtest.h>

#include "TileFixture.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/math/ArcPoint.h"

namespace arc {
namespace {

class ArcTileblockTest : public test::TileFixture {
protected:
    void TearDown() override {
        for (auto& block : blocks) block->destroy();
        TileFixture::TearDown();
    }
    std::shared_ptr<ArcTileblock> block(int w, int h, int x = 0, int y = 0) {
        auto b = lang::make<ArcTileblock>(x, y, w, h);
        blocks.push_back(b);
        return b;
    }
    static uint32_t pixel(ArcTileblock& b, int x, int y) { return b.get_pixels()->getPixel32(x, y); }
    /// Which frame (or -1 for empty) each tile of the block shows, judged by its top-left pixel.
    static std::vector<int> cells(ArcTileblock& b, int size = 16) {
        std::vector<int> found;
        for (int y = 0; y < int(b.get_height()); y += size) {
            for (int x = 0; x < int(b.get_width()); x += size) {
                uint32_t p = pixel(b, x, y);
                int      frame = -1;
                // A colour that matches none of the eight frames also leaves -1, so a check for 0
                // or more rejects wrong colours as well as clear pixels.
                for (int k = 0; k < 8; ++k) {
                    if (p == frameColor(k)) frame = k;
                }
                found.push_back(p == 0 ? -1 : frame);
            }
        }
        return found;
    }
    std::vector<std::shared_ptr<ArcTileblock>> blocks;
};

TEST_F(ArcTileblockTest, NewBlockIsATransparentImmovableWall) {
    auto b = block(32, 16);
    EXPECT_EQ(b->get_pixels()->get_width(), 32);
    EXPECT_EQ(pixel(*b, 5, 5), 0u);
    EXPECT_FALSE(b->get_active());
    EXPECT_TRUE(b->get_immovable());
    EXPECT_FALSE(b->get_moves());
}

TEST_F(ArcTileblockTest, BlockGrowsToWholeTiles) {
    auto b = block(100, 40);
    b->loadTiles(sheet(4), 16, 16);
    // 100 / 16 is 6.25, so 7 tiles make 112; 40 / 16 is 2.5, so 3 tiles make 48.
    EXPECT_EQ(b->get_width(), 112);
    EXPECT_EQ(b->get_height(), 48);
    EXPECT_EQ(b->get_pixels()->get_width(), 112);
    EXPECT_EQ(b->get_pixels()->get_height(), 48);
    for (int frame : cells(*b)) EXPECT_GE(frame, 0);
}

TEST_F(ArcTileblockTest, BlockOfWholeTilesKeepsItsBitmapAndIsRefilled) {
    auto b = block(96, 48);
    auto bitmap = b->get_pixels();
    // A tile size of 0 is taken from the sheet: 16 pixels square, which gives 6 x 3 = 18 cells.
    b->loadTiles(sheet(4), 0, 0);
    EXPECT_EQ(b->get_pixels(), bitmap);
    EXPECT_EQ(b->tileSprite->get_numFrames(), 4);
    std::vector<int> first = cells(*b);
    EXPECT_EQ(first.size(), 18u);
    for (int frame : first) EXPECT_GE(frame, 0);
    b->loadTiles(sheet(4), 16, 16, 1000);
    for (int frame : cells(*b)) EXPECT_EQ(frame, -1) << "cleared, and almost surely all empty";
}

TEST_F(ArcTileblockTest, EmptiesLeaveAShareOfTheCellsClear) {
    auto b = block(320, 320);
    b->loadTiles(sheet(4), 16, 16, 4);
    std::vector<int> found = cells(*b);
    int              empty = int(std::count(found.begin(), found.end(), -1));
    // Four empties beside four frames should clear about half of the 20 x 20 cells; the bounds
    // leave 60 either side of 200 for chance.
    EXPECT_GT(empty, 140);
    EXPECT_LT(empty, 260);
    for (int k = 0; k < 4; ++k) EXPECT_GT(std::count(found.begin(), found.end(), k), 20) << k;
}

TEST_F(ArcTileblockTest, SetTileStampsOneFrameAtItsCell) {
    auto b = block(64, 32);
    b->loadTiles(sheet(4), 16, 16, 100000);
    b->setTile(2, 1, 3);
    // Cell (2, 1) covers x 32 to 47 and y 16 to 31: its two opposite corners are read, then the
    // pixel just left of it.
    EXPECT_EQ(pixel(*b, 32, 16), frameColor(3));
    EXPECT_EQ(pixel(*b, 47, 31), frameColor(3));
    EXPECT_EQ(pixel(*b, 31, 16), 0u);
}

TEST_F(ArcTileblockTest, NullOrUnknownSheetLeavesTheBlockAsItWas) {
    auto b = block(32, 32);
    b->loadTiles(nullptr);
    b->loadTiles("no/such.png");
    b->loadFrames(nullptr);
    EXPECT_EQ(b->tileSprite, nullptr);
    EXPECT_EQ(pixel(*b, 1, 1), 0u);
}

TEST_F(ArcTileblockTest, CollideMovesTheOtherObjectOnly) {
    auto b = block(32, 32, 0, 40);
    auto crate = lang::make<ArcObject>(4, 20, 8, 8);
    crate->acceleration->set_y(600);
    for (int i = 0; i < 60; ++i) {
        crate->update(1.0 / 60);
        // Collision follows each move, so any overlap from that step is undone before the next
        // one.
        ArcG::collide(b.get(), crate.get());
    }
    // The crate is 8 high and rests on the block's top edge: 40 - 8 = 32.
    EXPECT_DOUBLE_EQ(crate->get_y(), 32);
    EXPECT_EQ(b->get_y(), 40);
    // The crate was not made by block(), so tear-down would not destroy it.
    crate->destroy();
}

}  // namespace
}  // namespace arc
