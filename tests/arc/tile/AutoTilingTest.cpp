#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "TileFixture.h"
#include "arc/tile/ArcBaseTilemap.h"

namespace arc {
namespace {

using Mode = ArcTilemapAutoTiling;

class AutoTilingTest : public test::TileFixture {
protected:
    /// The values after loading under the mode (a 47-frame sheet covers every shape).
    std::vector<int> shaped(const std::vector<int>& data, int width, int height, Mode mode) {
        auto tilemap = blank();
        tilemap->loadMapFromArray(data, width, height, sheet(48, 4), 4, 4, mode);
        return *tilemap->getData();
    }
};

TEST_F(AutoTilingTest, ShapesOfSmallMaps) {
    struct Case {
        const char*                      name;
        Mode                             mode;
        int                              width, height;
        std::vector<int>                 data;
        std::vector<std::pair<int, int>> expected;  // cell, value
    };
    const std::vector<int> lone{0, 0, 0, 0, 5, 0, 0, 0, 0};
    const std::vector<int> corner{1, 0, 0, 0, 0, 0, 0, 0, 0};
    const Case             cases[] = {
                    {"a lone cell is 1 under AUTO", Mode::AUTO, 3, 3, lone, {{4, 1}, {3, 0}, {5, 0}}},
                    {"a lone cell is 1 under ALT", Mode::ALT, 3, 3, lone, {{4, 1}}},
                    {"a lone cell is 1 under FULL", Mode::FULL, 3, 3, lone, {{4, 1}}},
                    {"a full map is the interior under AUTO", Mode::AUTO, 2, 2, {1, 1, 1, 1}, {{0, 16}, {3, 16}}},
                    {"a full map is the interior under ALT", Mode::ALT, 2, 2, {1, 1, 1, 1}, {{0, 16}, {3, 16}}},
                    {"a full map is the interior under FULL", Mode::FULL, 2, 2, {1, 1, 1, 1}, {{0, 47}, {3, 47}}},
                    // The map's edges count as filled: up 1 and left 8 give 10; FULL mask 1 + 64 + 128 = 193 gives 35.
                    {"top-left corner under AUTO", Mode::AUTO, 3, 3, corner, {{0, 10}, {1, 0}}},
                    {"top-left corner under FULL", Mode::FULL, 3, 3, corner, {{0, 35}}},
                    // Surrounded with only the lower-left diagonal empty: 1 + 1; with the upper-right empty too, 4 wins: 5.
                    {"ALT inner corner lower left", Mode::ALT, 3, 3, {1, 1, 1, 1, 1, 1, 0, 1, 1}, {{4, 2}}},
                    {"ALT later diagonal wins", Mode::ALT, 3, 3, {1, 1, 0, 1, 1, 1, 0, 1, 1}, {{4, 5}}},
                    {"AUTO ignores diagonals", Mode::AUTO, 3, 3, {1, 1, 0, 1, 1, 1, 0, 1, 1}, {{4, 16}}},
                    // Bottom row, surrounded, up-left empty: 2 + 1; its missing lower diagonals do not count.
                    {"ALT bottom row", Mode::ALT, 3, 2, {0, 1, 1, 1, 1, 1}, {{4, 3}}},
                    {"OFF leaves values alone", Mode::OFF, 2, 1, {3, -2}, {{0, 3}, {1, -2}}},
    };
    for (const Case& c : cases) {
        std::vector<int> got = shaped(c.data, c.width, c.height, c.mode);
        for (auto [cell, value] : c.expected) EXPECT_EQ(got[cell], value) << c.name << " cell " << cell;
    }
}

TEST_F(AutoTilingTest, SideBitsOfAutoGiveOnePlusTheFilledSides) {
    // A plus shape in a 5 x 5 map of empties: the arms see only the centre, the centre all four arms.
    std::vector<int> plus(25, 0);
    for (int i : {7, 11, 12, 13, 17}) plus[i] = 1;
    std::vector<int> got = shaped(plus, 5, 5, Mode::AUTO);
    EXPECT_EQ(got[12], 16);
    EXPECT_EQ(got[7], 1 + 4);   // down
    EXPECT_EQ(got[13], 1 + 8);  // left
    EXPECT_EQ(got[17], 1 + 1);  // up
    EXPECT_EQ(got[11], 1 + 2);  // right
}

TEST_F(AutoTilingTest, NegativeValueIsShapedButEmptyToNeighboursThatSeeItFirst) {
    // Cell 0 is shaped before cell 1 (which still holds -1, so it is empty to cell 0); cell 1 is shaped too.
    std::vector<int> got = shaped({1, -1, 0}, 3, 1, Mode::AUTO);
    EXPECT_EQ(got[0], 1 + 1 + 4 + 8);
    EXPECT_EQ(got[1], 1 + 1 + 4 + 8);
}

TEST_F(AutoTilingTest, OffsetTableMatchesThe47Shapes) {
    const auto& table = ArcBaseTilemap::offsetAutoTile;
    const int   row1[] = {11, 11, 0, 0, 13, 13, 0, 14, 0, 0, 0, 0, 18, 18, 0, 19};
    const int   row15[] = {0, 199, 0, 0, 0, 202, 0, 203, 0, 0, 0, 0, 0, 208, 0, 209};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(table[16 + i], row1[i]) << i;
        EXPECT_EQ(table[240 + i], row15[i]) << i;
    }
    const std::vector<std::pair<int, int>> shapes{{0, 1},    {4, 3},    {7, 5},    {28, 11},  {64, 14}, {92, 24},
                                                  {127, 34}, {193, 35}, {213, 39}, {253, 46}, {255, 47}};
    for (auto [mask, value] : shapes) EXPECT_EQ(mask - table[mask] + 1, value) << mask;
    // Masks 0 and 1 are the two possible ones whose entry is 0; the 47 shapes are numbered 1 to 47 once each.
    std::set<int> values;
    for (int mask = 0; mask < 256; ++mask) {
        if (mask <= 1 || table[mask] != 0) values.insert(mask - table[mask] + 1);
    }
    EXPECT_EQ(values.size(), 47u);
    EXPECT_EQ(*values.begin(), 1);
    EXPECT_EQ(*values.rbegin(), 47);
}

TEST_F(AutoTilingTest, EditUnderAutoTilingReshapesTheBlockAroundTheCell) {
    auto             tilemap = blank();
    std::vector<int> empty(25, 0);
    tilemap->loadMapFromArray(empty, 5, 5, sheet(16, 4), 4, 4, Mode::AUTO);
    // Any non-zero value only means filled: it takes its shape, its empty neighbours stay 0.
    EXPECT_TRUE(tilemap->setTileByIndex(12, 7));
    EXPECT_EQ(tilemap->getTileByIndex(12), 1);
    EXPECT_EQ(std::count(tilemap->getData()->begin(), tilemap->getData()->end(), 0), 24);
    tilemap->setTileByIndex(13, 9);
    EXPECT_EQ(tilemap->getTileByIndex(12), 1 + 2);
    EXPECT_EQ(tilemap->getTileByIndex(13), 1 + 8);
    // Emptying a cell reshapes the filled neighbours around it.
    tilemap->setTileByIndex(13, 0);
    EXPECT_EQ(tilemap->getTileByIndex(13), 0);
    EXPECT_EQ(tilemap->getTileByIndex(12), 1);
    // Without graphics update the raw value stays.
    tilemap->setTileByIndex(0, 7, false);
    EXPECT_EQ(tilemap->getTileByIndex(0), 7);
}

TEST_F(AutoTilingTest, EditInTheCornerTouchesOnlyCellsInsideTheMap) {
    auto tilemap = blank();
    tilemap->loadMapFromArray({0, 0, 0, 0}, 2, 2, sheet(16, 4), 4, 4, Mode::AUTO);
    tilemap->setTile(0, 0, 1);
    // Edges count as filled: up and left.
    EXPECT_EQ(*tilemap->getData(), (std::vector<int>{10, 0, 0, 0}));
}

}  // namespace
}  // namespace arc
