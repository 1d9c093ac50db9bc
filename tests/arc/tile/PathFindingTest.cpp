/*
 * Runs path searches over small maps of 16-pixel tiles, with cells numbered row by row. A search
 * floods distances outward from the start cell, walks back from the end cell along falling
 * distances, and then thins out the points. The rule argument governs diagonals: 0 allows none,
 * and 1, unlike 2, lets a path slip between two walls that meet at a corner. The helper turns a
 * path into plain coordinates, so paths compare by value.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TileFixture.h"
#include "arc/math/ArcPoint.h"

namespace arc {
namespace {

using Path = std::vector<std::pair<double, double>>;

class PathFindingTest : public test::TileFixture {
protected:
    /// The path as coordinates (the points go back to the pool); empty for no path.
    Path path(ArcTilemap& m, double x1, double y1, double x2, double y2, bool simplify = true, bool raySimplify = false,
              int rule = 2) {
        auto found = m.findPath(ArcPoint::weak(x1, y1), ArcPoint::weak(x2, y2), simplify, raySimplify, rule);
        Path result;
        if (!found) return result;
        for (ArcPoint* point : *found) {
            // Coordinates are copied before put(), because a pooled point may be handed out again
            // afterwards.
            result.emplace_back(point->get_x(), point->get_y());
            point->put();
        }
        return result;
    }
    std::shared_ptr<ArcTilemap> open3x3() { return map(std::vector<int>(9, 0), 3, 3); }
};

TEST_F(PathFindingTest, DiagonalRuleTwoGoesStraightAcrossAnOpenGrid) {
    auto m = open3x3();
    // A diagonal step costs 1 like a straight one, so the far corner is 2 steps away.
    EXPECT_EQ(m->computePathDistance(0, 8, 2), (std::vector<int>{0, 1, 2, 1, 1, 2, 2, 2, 2}));
    // The walk back takes the diagonals 8 -> 4 -> 0; simplifying drops the centre of cell 4.
    EXPECT_EQ(path(*m, 8, 8, 40, 40), (Path{{8, 8}, {40, 40}}));
    EXPECT_EQ(path(*m, 8, 8, 40, 40, false), (Path{{8, 8}, {24, 24}, {40, 40}}));
}

TEST_F(PathFindingTest, WithoutDiagonalsTheWalkBackPrefersUpAndKeepsTheCorner) {
    auto m = open3x3();
    EXPECT_EQ((*m->computePathDistance(0, 8, 0))[8], 4);
    // Going back from cell 8, up is tried first: 8, 5, 2, then left to 1 and 0. Read forwards, the
    // path runs along the top row and then down.
    EXPECT_EQ(path(*m, 8, 8, 40, 40, false, false, 0), (Path{{8, 8}, {24, 8}, {40, 8}, {40, 24}, {40, 40}}));
    // (24, 8) and (40, 24) lie on straight runs and go; the corner (40, 8) stays.
    EXPECT_EQ(path(*m, 8, 8, 40, 40, true, false, 0), (Path{{8, 8}, {40, 8}, {40, 40}}));
}

TEST_F(PathFindingTest, RaySimplificationDropsCornersWithAClearLineOfSight) {
    auto open = open3x3();
    EXPECT_EQ(path(*open, 8, 8, 40, 40, true, true, 0), (Path{{8, 8}, {40, 40}}));
    auto walled = map({0, 0, 0, 0, 1, 0, 0, 0, 0}, 3, 3);
    // The wall in the centre cell blocks the ray from (8, 8) to (40, 40), so the corner is kept.
    EXPECT_EQ(path(*walled, 8, 8, 40, 40, true, true, 0), (Path{{8, 8}, {40, 8}, {40, 40}}));
}

TEST_F(PathFindingTest, DiagonalBetweenTwoWallsOnlyUnderRuleOne) {
    auto m = map({0, 1, 1, 0}, 2, 2);
    EXPECT_TRUE(path(*m, 8, 8, 24, 24).empty());
    EXPECT_EQ(path(*m, 8, 8, 24, 24, true, false, 1), (Path{{8, 8}, {24, 24}}));
}

TEST_F(PathFindingTest, NoPathCases) {
    // Column 1 is solid in both rows, which cuts the left column off from the right one.
    auto m = map({0, 1, 0, 0, 1, 0}, 3, 2);
    EXPECT_TRUE(path(*m, 8, 8, 40, 8).empty()) << "walled off";
    EXPECT_TRUE(path(*m, 24, 8, 40, 8).empty()) << "start on a wall";
    EXPECT_TRUE(path(*m, 8, 8, 24, 24).empty()) << "end on a wall";
    EXPECT_TRUE(path(*m, -5, 8, 8, 24).empty()) << "start outside";
    EXPECT_TRUE(path(*m, 8, 8, 8, 200).empty()) << "end outside";
}

TEST_F(PathFindingTest, StartAndEndInOneCellGiveTheEndAlone) {
    auto m = open3x3();
    // The start point is left out, and the end is kept exactly as given, not moved to the cell's
    // centre.
    EXPECT_EQ(path(*m, 2, 3, 12, 14), (Path{{12, 14}}));
}

TEST_F(PathFindingTest, SimplifyDropsAPointWhoseNeighboursShareAColumn) {
    auto                   m = open3x3();
    std::vector<ArcPoint*> points{ArcPoint::get(0, 0), ArcPoint::get(7, 5), ArcPoint::get(0, 10)};
    m->simplifyPath(points);
    // The slot is set to null rather than erased, so the points still to be put back remain at 0
    // and 2.
    EXPECT_EQ(points[1], nullptr);
    points[0]->put();
    points[2]->put();
}

TEST_F(PathFindingTest, FloodWithoutStopReachesEveryOpenCell) {
    auto m = map({0, 0, 1, 0, 1, 0, 1, 0, 0}, 3, 3);
    // Walls are -2 and open cells the flood cannot reach are -1. Without the stop, cell 3 gets its
    // distance although the end, cell 1, is just as near.
    EXPECT_EQ(m->computePathDistance(0, 1, 0, false), (std::vector<int>{0, 1, -2, 1, -2, -1, -2, -1, -1}));
    EXPECT_EQ(m->computePathDistance(0, 8, 0), std::nullopt);
}

TEST_F(PathFindingTest, LongCorridorIsWalkedWithoutDeepRecursion) {
    // One nested call per cell would need a stack 100000 frames deep.
    const int width = 100000;
    auto      m = map(std::vector<int>(width, 0), width, 1);
    EXPECT_EQ(path(*m, 8, 8, width * 16 - 8, 8), (Path{{8, 8}, {width * 16 - 8, 8}}));
}

}  // namespace
}  // namespace arc
