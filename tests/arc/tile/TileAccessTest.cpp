/*
 * Reads and writes cells and tile types, and tests a map's overlap with points, objects and
 * groups. The two directions treat the edges differently: a read uses only the computed index, so
 * a column past the right edge lands in the next row, while a write checks column and row first.
 * Solidity comes from the tile type, not from the cell's value. Loading builds the types anew, so
 * properties have to be set after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TileFixture.h"
#include "arc/ArcCamera.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"
#include "arc/tile/ArcTile.h"
#include "lang/Error.h"

namespace arc {
namespace {

class TileAccessTest : public test::TileFixture {
protected:
    /// 26 x 15 cells holding index mod 8.
    std::shared_ptr<ArcTilemap> level() {
        std::vector<int> data(26 * 15);
        for (int i = 0; i < int(data.size()); ++i) data[i] = i % 8;
        return map(data, 26, 15);
    }
};

TEST_F(TileAccessTest, ReadsWrapIntoTheNextRowAndGiveZeroOutsideTheData) {
    auto m = level();
    // Column 30 of row 0 is index 30, which is 1 x 26 + 4.
    EXPECT_EQ(m->getTile(30, 0), m->getTile(4, 1));
    EXPECT_EQ(m->getTile(4, 1), 30 % 8);
    EXPECT_EQ(m->getTile(0, 15), 0);
    EXPECT_EQ(m->getTileByIndex(-1), 0);
    // Row times width would overflow an int here, yet the answer must still be 0.
    EXPECT_EQ(m->getTile(INT32_MAX, INT32_MAX), 0);
}

TEST_F(TileAccessTest, WritesOutsideTheMapChangeNothing) {
    auto             m = level();
    std::vector<int> before = *m->getData();
    // As a bare index, (26, 0) would be the first cell of row 1; the write must refuse it rather
    // than change that cell.
    EXPECT_FALSE(m->setTile(26, 0, 5));
    EXPECT_FALSE(m->setTile(-1, 0, 5));
    EXPECT_FALSE(m->setTile(0, 15, 5));
    EXPECT_FALSE(m->setTileByIndex(26 * 15, 5));
    EXPECT_EQ(*m->getData(), before);
    EXPECT_TRUE(m->setTile(25, 14, 5));
    // The last cell is 14 x 26 + 25 = 389.
    EXPECT_EQ(m->getTileByIndex(26 * 15 - 1), 5);
}

TEST_F(TileAccessTest, TilePropertiesCoverARangeOfTypes) {
    auto m = map({0, 4, 5}, 3, 1, 10);
    m->setTileProperties(4, ArcObject::UP);
    EXPECT_EQ(m->getTileCollisions(4), ArcObject::UP);
    EXPECT_EQ(m->getTileCollisions(5), ArcObject::ANY);
    // A range of 0 or less counts as 1: type 6 changes and type 7 does not.
    for (int range : {0, -2}) {
        m->setTileProperties(6, ArcObject::NONE, nullptr, nullptr, range);
        EXPECT_EQ(m->getTileCollisions(6), ArcObject::NONE) << range;
        EXPECT_EQ(m->getTileCollisions(7), ArcObject::ANY) << range;
    }
    try {
        m->setTileProperties(8, ArcObject::ANY, nullptr, nullptr, 3);
        FAIL() << "no throw";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(),
                     "Index 11 exceeds the maximum tile index of 10. Please verify the Tile (8) and Range (3) "
                     "parameters.");
    }
    // The range is checked before anything is changed, so even type 8, which is valid by itself,
    // keeps its sides.
    EXPECT_EQ(m->getTileCollisions(8), ArcObject::ANY);
}

TEST_F(TileAccessTest, PropertiesSetBeforeALoadAreGoneAfterIt) {
    auto m = map({1, 2}, 2, 1);
    m->setTileProperties(1, ArcObject::UP);
    m->loadMapFromArray({1, 2}, 2, 1, sheet(8), 16, 16);
    EXPECT_EQ(m->getTileCollisions(1), ArcObject::ANY);
}

TEST_F(TileAccessTest, DataIsTheMapsOwnArrayOrAFreshSolidityArray) {
    auto m = map({0, 1, 2, 1}, 2, 2);
    // Pointers are compared: the plain call gives the same array each time, while the solidity
    // form below builds a new one per call.
    EXPECT_EQ(m->getData(), m->getData());
    m->setTileProperties(2, ArcObject::NONE);
    auto solid = m->getData(true);
    EXPECT_EQ(*solid, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_NE(solid, m->getData(true));
    EXPECT_EQ(m->getTileInstances(1), (std::vector<int>{1, 3}));
    // A value found nowhere gives no list at all, not an empty one.
    EXPECT_EQ(m->getTileInstances(7), std::nullopt);
}

TEST_F(TileAccessTest, ValuesWithoutATileTypeCountAsEmpty) {
    // Values past the sheet's frames (and negative ones) have no tile type: never solid, never drawn.
    auto m = map({1, 200, -3, 7}, 4, 1);
    EXPECT_EQ(*m->getData(true), (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(m->getTileCollisions(200), 0);
    // x 20 lies in cell 1, which holds 200; x 50 lies in cell 3, which holds 7 and is solid.
    EXPECT_FALSE(m->overlapsPoint(ArcPoint::weak(20, 5)));
    EXPECT_TRUE(m->overlapsPoint(ArcPoint::weak(50, 5)));
}

TEST_F(TileAccessTest, OverlapsPointInScreenSpaceMovesThePointByTheScroll) {
    auto m = map({1, 0, 0}, 3, 1);
    camera->scroll->set(10, 0);
    ArcPoint* point = ArcPoint::get(20, 5);
    EXPECT_TRUE(m->overlapsPoint(point, true));
    // The shift is written into the caller's own point, 20 - 10 = 10, which falls in solid cell 0.
    // That is why the point is set again before its next use.
    EXPECT_EQ(point->get_x(), 10);
    EXPECT_FALSE(m->overlapsPoint(point->set(20, 5)));
    point->put();
}

TEST_F(TileAccessTest, OverlapsObjectsAndGroupMembers) {
    auto m = map({0, 1, 0, 0}, 4, 1);
    // The solid cell spans x 16 to 32: this object at 18 to 22 is within it, the other at 40 to 44
    // is not.
    auto inside = lang::make<ArcObject>(18, 2, 4, 4);
    auto outside = lang::make<ArcObject>(40, 2, 4, 4);
    auto group = lang::make<ArcGroup>();
    group->add(outside);
    EXPECT_TRUE(m->overlaps(inside.get()));
    EXPECT_FALSE(m->overlaps(group.get()));
    group->add(inside);
    EXPECT_TRUE(m->overlaps(group.get()));
    // Standing the map 24 pixels further left puts its solid cell under the outside object.
    EXPECT_TRUE(m->overlapsAt(24, 0, outside.get()));
    // At x 24 the map's solid cell spans 40 to 56, clear of the object at 18 to 22.
    EXPECT_FALSE(m->overlapsAt(24, 0, inside.get()));
    group->destroy();
}

}  // namespace
}  // namespace arc
