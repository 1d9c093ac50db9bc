/*
 * Checks which pairs the overlap query reports, in which order and how often, and how the tree's
 * nodes are sized and reused. A test files labelled boxes in one or two groups, runs a query with
 * a recording callback, and compares the joined labels, so a string such as "Xp" states both the
 * pair and which object came first. World bounds and divisions are shared static settings, so a
 * test that needs a particular tree shape sets them before its query.
 */
#include "arc/collision/ArcQuadTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/group/ArcTypedGroup.h"
#include "arc/math/ArcPoint.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

class QuadTreeTest : public test::EngineFixture {
protected:
    // The groups go first, while the engine state set up by the base fixture still stands.
    void TearDown() override {
        a->destroy();
        b->destroy();
        EngineFixture::TearDown();
    }
    std::shared_ptr<ArcObject> add(ArcGroup& group, const std::string& name, double x, double y, double w = 10,
                                   double h = 10) {
        auto object = lang::make<ArcObject>(x, y, w, h);
        // Putting the last position on the current one makes the object look as if it had not
        // moved, so its swept hull is just its box. Without this the expected pairs would depend
        // on where the object was thought to come from.
        object->last->set(x, y);
        group.add(object);
        names[object.get()] = name;
        return object;
    }
    // The callback captures the fixture and looks labels up by address; an object not made through
    // add would show up as an empty label.
    ArcG::OverlapNotify recorder() {
        return lang::detached(
            [this](ArcObject* first, ArcObject* second) { pairs.push_back(names[first] + names[second]); });
    }
    std::shared_ptr<ArcGroup>         a = lang::make<ArcGroup>();
    std::shared_ptr<ArcGroup>         b = lang::make<ArcGroup>();
    // Keys are plain addresses and keep nothing alive; the labels hold good as long as the groups
    // still own their objects.
    std::map<ArcObject*, std::string> names;
    std::vector<std::string>          pairs;
};

TEST_F(QuadTreeTest, OneGroupTestsEachPairOnceInListOrder) {
    // A world too small to divide: everything shares the root node.
    ArcG::worldBounds->set(0, 0, 100, 100);
    ArcG::worldDivisions = 1;
    add(*a, "p", 10, 10);
    add(*a, "q", 12, 12);
    add(*a, "r", 14, 14);
    // A null second group tests the first against itself. Passing the same group twice, as below,
    // must give the same three pairs, with no mirrored "qp" and no object paired with itself.
    EXPECT_TRUE(ArcG::overlap(a.get(), nullptr, recorder()));
    EXPECT_EQ(pairs, (std::vector<std::string>{"pq", "pr", "qr"}));
    pairs.clear();
    EXPECT_TRUE(ArcG::overlap(a.get(), a.get(), recorder()));
    EXPECT_EQ(pairs, (std::vector<std::string>{"pq", "pr", "qr"}));
}

TEST_F(QuadTreeTest, TwoGroupsPairOnlyAcrossWithTheFirstGroupFirst) {
    // All three lie strictly inside one smallest node.
    add(*a, "p", 20, 5);
    add(*a, "q", 24, 7);
    add(*b, "X", 22, 6);
    // The boxes of p and q overlap too (x 20 to 30 and 24 to 34), yet "pq" is not expected, since
    // both belong to the same group. Passing b first is what puts X in front.
    EXPECT_TRUE(ArcG::overlap(b.get(), a.get(), recorder()));
    EXPECT_EQ(pairs, (std::vector<std::string>{"Xp", "Xq"}));
}

TEST_F(QuadTreeTest, PairSpanningTwoQuadrantsMeetsInBoth) {
    // Both straddle the root's vertical midline (x = 208) inside its top half.
    add(*a, "p", 200, 50, 16, 10);
    add(*a, "q", 204, 52, 16, 10);
    ArcG::overlap(a.get(), nullptr, recorder());
    // p covers x 200 to 216 and q 204 to 220, so both are filed on either side of 208 and the pair
    // is reported once per quadrant. A notify callback must therefore cope with getting the same
    // pair twice.
    EXPECT_EQ(pairs, (std::vector<std::string>{"pq", "pq"}));
}

TEST_F(QuadTreeTest, ProcessCallbackCanRejectPairs) {
    add(*a, "p", 10, 10);
    add(*a, "q", 12, 12);
    // The boxes do overlap; the rejection alone keeps the notify callback from running and makes
    // the result false.
    EXPECT_FALSE(ArcG::overlap(a.get(), nullptr, recorder(), [](ArcObject*, ArcObject*) { return false; }));
    EXPECT_TRUE(pairs.empty());
}

TEST_F(QuadTreeTest, ObjectsThatTakeNoPartAreNeverFiled) {
    add(*a, "p", 10, 10);
    auto ghost = add(*a, "g", 12, 12);
    auto sideless = add(*a, "s", 14, 14);
    auto outside = add(*a, "o", 500, 10);
    add(*b, "X", 11, 11);
    auto nested = lang::make<ArcGroup>();
    add(*nested, "n", 13, 13);
    a->add(nested);
    ghost->set_exists(false);
    sideless->set_allowCollisions(0);
    // Hiding the group is enough to hide n, whose own exists flag is left untouched; setting the
    // group back further down brings n into the result.
    nested->set_exists(false);
    outside->set_x(500);
    ArcG::overlap(b.get(), a.get(), recorder());
    EXPECT_EQ(pairs, (std::vector<std::string>{"Xp"}));
    pairs.clear();
    nested->set_exists(true);
    ArcG::overlap(b.get(), a.get(), recorder());
    EXPECT_EQ(pairs, (std::vector<std::string>{"Xp", "Xn"}));
}

TEST_F(QuadTreeTest, FastObjectIsFoundThroughItsSweptHull) {
    ArcG::worldBounds->set(0, 0, 100, 100);
    ArcG::worldDivisions = 1;
    auto bullet = add(*a, "p", 80, 50, 4, 4);
    // The box now covers x 80 to 84, clear of X at 40 to 50. Coming from x = 10, its hull spans 10
    // to 84 and crosses X, which is what makes the pair.
    bullet->last->set(10, 50);
    add(*b, "X", 40, 50);
    EXPECT_TRUE(ArcG::overlap(a.get(), b.get(), recorder()));
    EXPECT_EQ(pairs, (std::vector<std::string>{"pX"}));
}

TEST_F(QuadTreeTest, BoxesSharingOnlyAnEdgeDoNotMeet) {
    add(*a, "p", 10, 10);
    add(*a, "q", 20, 10);
    // p ends at x = 20 exactly where q begins, so the comparison has to be strict.
    EXPECT_FALSE(ArcG::overlap(a.get()));
}

TEST_F(QuadTreeTest, ACallbackMayRunAnotherQueryWithoutDisturbingTheOuterOne) {
    add(*a, "p", 10, 10);
    add(*a, "q", 12, 12);
    add(*a, "r", 14, 14);
    add(*b, "X", 300, 200);
    add(*b, "Y", 302, 202);
    add(*b, "Z", 400, 20);
    std::vector<std::string> inner;
    EXPECT_TRUE(ArcG::overlap(
        a.get(), nullptr, lang::detached([&](ArcObject* first, ArcObject* second) {
            pairs.push_back(names[first] + names[second]);
            // A two-list query inside a one-list one, with a callback of its own and a different world division.
            ArcG::worldDivisions = 2;
            auto z = std::find_if(names.begin(), names.end(), [](const auto& entry) { return entry.second == "Z"; });
            auto lone = lang::make<ArcGroup>();
            lone->add(z->first->self<ArcObject>());
            // Z is in both lists here and far from X and Y, so this query must add nothing, not
            // even Z paired with itself.
            ArcG::overlap(b.get(), lone.get(), lang::detached([&](ArcObject* one, ArcObject* two) {
                              inner.push_back(names[one] + names[two]);
                          }));
            EXPECT_TRUE(ArcG::overlap(b.get(), nullptr, lang::detached([&](ArcObject* one, ArcObject* two) {
                                          inner.push_back(names[one] + names[two]);
                                      })));
        })));
    EXPECT_EQ(pairs, (std::vector<std::string>{"pq", "pr", "qr"}));
    // One "XY" per outer pair, all from the one-list query. The outer list above stays complete
    // although the inner queries changed the divisions and used nodes in the middle of its walk.
    EXPECT_EQ(inner, (std::vector<std::string>{"XY", "XY", "XY"}));
}

TEST_F(QuadTreeTest, MinimumNodeSizeFromTheRoot) {
    struct Case {
        double w, h;
        int    divisions, expectedMin;
    };
    // The first case fits (416 + 240) / (2 * 6) = 54.67 cut to 54. A 1 x 1 world would give 0 that
    // way and is raised to 1; zero or negative divisions give 1 as well.
    for (Case c : {Case{416, 240, 6, 54}, Case{1, 1, 6, 1}, Case{416, 240, 0, 1}, Case{416, 240, -3, 1}}) {
        ArcQuadTree::set_divisions(c.divisions);
        auto root = ArcQuadTree::recycle(0, 0, c.w, c.h);
        EXPECT_EQ(root->get_min(), c.expectedMin) << c.w << " " << c.divisions;
        root->destroy();
    }
    ArcQuadTree::set_divisions(6);
    auto root = ArcQuadTree::recycle(0, 0, 416, 240);
    auto child = ArcQuadTree::recycle(0, 0, 208, 120, root.get());
    auto grandchild = ArcQuadTree::recycle(0, 0, 104, 60, root.get());
    // Given a parent, a node takes over the root's minimum of 54: 104 x 60 is still above it, 52 x
    // 30 is not. Worked out from its own size, the minimum would be (52 + 30) / 12, about 6, and
    // the leaf could divide further.
    auto leaf = ArcQuadTree::recycle(0, 0, 52, 30, root.get());
    EXPECT_TRUE(root->get_canSubdivide() && child->get_canSubdivide() && grandchild->get_canSubdivide());
    EXPECT_FALSE(leaf->get_canSubdivide());
    for (auto& node : {leaf, grandchild, child, root}) node->destroy();
}

TEST_F(QuadTreeTest, NodesGoBackToTheirFreeList) {
    for (int i = 0; i < 20; ++i) add(*a, std::to_string(i), i * 20.0, i * 11.0);
    ArcG::overlap(a.get());
    // After a query its nodes are back in the cache, so this count is the number the tree needed.
    // An equal count after the second, identical query shows that it reused them and neither lost
    // nor added one.
    int nodes = ArcQuadTree::get_numCached();
    EXPECT_GT(nodes, 1);
    ArcG::overlap(a.get());
    EXPECT_EQ(ArcQuadTree::get_numCached(), nodes);
}

TEST_F(QuadTreeTest, LargeObjectIsHeldByEveryNodeInsideIt) {
    // The big box covers the whole north-west quadrant; small ones there meet it in the leaf nodes.
    add(*a, "B", -1, -1, 300, 200);
    add(*b, "p", 20, 20);
    add(*b, "q", 120, 70);
    ArcG::overlap(a.get(), b.get(), recorder());
    // B reaches into many nodes, but p and q each sit in a single leaf, so each pair comes once.
    EXPECT_EQ(pairs, (std::vector<std::string>{"Bp", "Bq"}));
}

}  // namespace
}  // namespace arc
