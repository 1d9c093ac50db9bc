#include "game/helpers/levelstuff/CollisionArray.h"

#include <gtest/gtest.h>

using game::helpers::levelstuff::CollisionArray;

namespace {

// A 4 x 3 level: row 0 open, row 1 a one-way tile (7) between solid ones, row 2 solid floor with a gap.
const std::vector<int> TILES = {
    0, 0, 0, 0,  //
    5, 7, 0, 5,  //
    3, 3, 0, 3,  //
};

CollisionArray grid() {
    return CollisionArray(TILES, 4, 3, 16, {7, 0});
}

}  // namespace

TEST(CollisionArray, TileNumbersBecomeTypesAndTheInputStaysUntouched) {
    std::vector<int> tiles = TILES;
    CollisionArray   cells(tiles, 4, 3, 16, {7, 0});
    EXPECT_EQ(cells.getSimpleArray(), (std::vector<int>{0, 0, 0, 0, 1, 2, 0, 1, 1, 1, 0, 1}));
    EXPECT_EQ(cells.getArray(), TILES);
    EXPECT_EQ(tiles, TILES);
    EXPECT_EQ(cells.get_width(), 4);
    EXPECT_EQ(cells.get_height(), 3);
    EXPECT_EQ(cells.get_length(), 12);
    // Without one-way numbers every tile is solid.
    CollisionArray plain(TILES, 4, 3, 16);
    EXPECT_TRUE(plain.isSolid(1, 1));
    EXPECT_FALSE(plain.isOneWay(1, 1));
}

TEST(CollisionArray, CellQueries) {
    CollisionArray cells = grid();
    EXPECT_TRUE(cells.isSolid(0, 1));
    EXPECT_TRUE(cells.isOneWay(1, 1));
    EXPECT_TRUE(cells.isEmpty(2, 1));
    EXPECT_TRUE(cells.isSolidOrOneWay(1, 1));
    EXPECT_TRUE(cells.isEmptyOrOneWay(1, 1));
    EXPECT_FALSE(cells.isEmptyOrOneWay(0, 1));
    EXPECT_FALSE(cells.isDeadly(0, 1));
}

TEST(CollisionArray, OnlyTheFlatIndexIsBounded) {
    CollisionArray cells = grid();
    struct Case {
        int  column, row;
        bool solid, oneWay, empty;
    };
    const Case cases[] = {
        {-1, 2, true, false, false},  // column -1 of row 2 is the last cell of row 1
        {4, 1, true, false, false},   // column 4 of row 1 is the first cell of row 2
        {-1, 0, false, false, true},  // flat index -1: outside
        {0, 3, false, false, true},   // flat index 12: outside (row h is not taken back)
        {1, 4, false, false, true},   // isSolid takes row 4 back to row 1; the others read outside
        {0, 4, true, false, true},   {0, 7, false, false, true},  // row 2h + 1 becomes h + 1: still outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " row " << c.row);
        EXPECT_EQ(cells.isSolid(c.column, c.row), c.solid);
        EXPECT_EQ(cells.isOneWay(c.column, c.row), c.oneWay);
        EXPECT_EQ(cells.isEmpty(c.column, c.row), c.empty);
    }
}

TEST(CollisionArray, PixelPositionsTruncateTowardZero) {
    CollisionArray cells = grid();
    EXPECT_EQ(cells.pixelToTile(-8), 0);
    EXPECT_EQ(cells.pixelToTile(31.9), 1);
    EXPECT_EQ(cells.tileToPixel(3), 48);
    EXPECT_TRUE(cells.isPointInSolid(-8, 16));  // column 0, not -1
    EXPECT_TRUE(cells.isPointInOneway(16, 31));
    EXPECT_TRUE(cells.isPointInEmpty(40, -8));
}

TEST(CollisionArray, EditsChangeOnlyTheTypes) {
    CollisionArray cells = grid();
    cells.setSolid(1, 1, false);
    EXPECT_TRUE(cells.isEmpty(1, 1));
    cells.setOneWay(2, 1);
    EXPECT_TRUE(cells.isOneWay(2, 1));
    cells.setDeadly(2, 2);
    EXPECT_TRUE(cells.isDeadly(2, 2));
    cells.setSolid(-1, 0);
    EXPECT_EQ(cells.get_length(), 12);
    cells.setSolid(1, 3);
    EXPECT_EQ(cells.get_length(), 14);
    EXPECT_TRUE(cells.isEmpty(0, 3));
    EXPECT_TRUE(cells.isSolid(1, 3));
    EXPECT_EQ(cells.getArray(), TILES);
    // The lists are the grid's own.
    cells.getSimpleArray()[0] = 1;
    EXPECT_TRUE(cells.isSolid(0, 0));
}
