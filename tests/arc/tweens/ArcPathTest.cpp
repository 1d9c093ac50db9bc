/*
 * Checks how a path steers an object from node to node by setting its velocity, and how its node
 * list may be changed. Updating the object runs its attached path and also moves it, while
 * updating the path directly sets the velocity and leaves the position to the test. During a run
 * the path makes the object immovable, and at the end it stops it and releases that flag. Nodes
 * are pooled points: the path returns those it holds when destroyed, and a caller returns those it
 * has removed.
 */
#include "arc/tweens/ArcPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "arc/ArcObject.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcPool.h"

using namespace arc;

namespace {

struct Paths : testing::Test {
    // Paths are destroyed while the objects they steer still exist. One test has already destroyed
    // its path, so a second destroy has to do no harm.
    void TearDown() override {
        for (auto& path : paths) path->destroy();
        for (auto& object : objects) object->destroy();
    }
    std::shared_ptr<ArcObject> object(double x, double y, double w, double h) {
        auto o = lang::make<ArcObject>(x, y, w, h);
        objects.push_back(o);
        return o;
    }
    /// A path over pooled copies of the points, attached to the object.
    std::shared_ptr<ArcPath> path(ArcObject& target, std::initializer_list<std::pair<double, double>> points) {
        auto p = lang::make<ArcPath>();
        for (auto [x, y] : points) p->add(x, y);
        // Attaching is what lets `o->update` drive the path; adding points alone does not connect
        // it to the object.
        target.set_path(p);
        paths.push_back(p);
        return p;
    }
    std::vector<std::shared_ptr<ArcObject>> objects;
    std::vector<std::shared_ptr<ArcPath>>   paths;
};

TEST_F(Paths, ForwardPathVisitsEveryPointAndStopsOnTheLast) {
    // The centre of this object is at (0, 0), exactly on the first node, so the first update
    // already passes it and heads for node 1.
    auto o = object(-5, -5, 10, 10);
    auto p = path(*o, {{0, 0}, {100, 0}, {100, 100}});
    int  completions = 0;
    p->onComplete = lang::detached([&completions](ArcPath*) { ++completions; });
    // A null list means that the nodes added earlier are used.
    p->start(nullptr, 100);
    EXPECT_TRUE(p->active);

    o->update(0.1);
    EXPECT_TRUE(o->get_immovable());
    EXPECT_EQ(p->nodeIndex, 1);
    EXPECT_DOUBLE_EQ(o->velocity->get_x(), 100);
    EXPECT_DOUBLE_EQ(o->velocity->get_y(), 0);
    // Angles count clockwise from straight up: right is 90, down is 180, and the diagonal leg in a
    // later test is 135.
    EXPECT_DOUBLE_EQ(p->angle, 90);

    bool headedDown = false;
    // The route is 200 pixels long and 40 steps cover up to 400, so the limit just keeps a path
    // that never finishes from hanging the test.
    for (int step = 0; step < 40 && p->active; ++step) {
        o->update(0.1);
        if (p->nodeIndex == 2 && p->active) {
            headedDown = true;
            EXPECT_DOUBLE_EQ(o->velocity->get_x(), 0);
            EXPECT_DOUBLE_EQ(o->velocity->get_y(), 100);
            EXPECT_DOUBLE_EQ(p->angle, 180);
        }
    }
    // Proves that the checks inside the loop were reached at all.
    EXPECT_TRUE(headedDown);
    EXPECT_FALSE(p->active);
    EXPECT_TRUE(p->finished);
    EXPECT_EQ(completions, 1);
    // The path places the centre on the last node, so the corner is at 100 - 5 = 95.
    EXPECT_DOUBLE_EQ(o->get_x(), 95);
    EXPECT_DOUBLE_EQ(o->get_y(), 95);
    EXPECT_DOUBLE_EQ(o->velocity->get_x(), 0);
    EXPECT_DOUBLE_EQ(o->velocity->get_y(), 0);
    EXPECT_FALSE(o->get_immovable());
}

TEST_F(Paths, ArrivalIsStrict) {
    for (auto [distance, expectIndex] : {std::pair{12.5, 0}, std::pair{12.4, 1}}) {
        auto o = object(0, 0, 0, 0);
        auto p = path(*o, {{distance, 0}, {50, 0}});
        p->start(nullptr, 100);
        // One step covers 100 * 0.125 = 12.5 pixels, exact in binary. A node at 12.5 is not yet
        // reached, one at 12.4 is: the distance has to be less than the step.
        p->update(0.125);
        EXPECT_EQ(p->nodeIndex, expectIndex) << distance;
    }
}

TEST_F(Paths, ModesWalkTheIndicesAndReportEachEnd) {
    struct Case {
        int              mode;
        int              points;
        std::vector<int> indices;  // the index after restart, then after each advance
        int              completions;
    };
    // With YOYO the path turns at an end without repeating it, and each turn counts as a
    // completion: 0, 1, 2, 1, 0, 1 has two. With a single point each advance is a completion. The
    // last row shows that LOOP_FORWARD wins over YOYO.
    for (const Case& c :
         {Case{ArcPath::LOOP_FORWARD, 3, {0, 1, 2, 0, 1, 2, 0}, 2}, Case{ArcPath::YOYO, 3, {0, 1, 2, 1, 0, 1, 2}, 2},
          Case{ArcPath::YOYO, 1, {0, 0, 0, 0}, 3}, Case{ArcPath::BACKWARD, 3, {2, 1, 0, 0}, 1},
          Case{ArcPath::BACKWARD | ArcPath::HORIZONTAL_ONLY, 3, {2, 1, 0, 0}, 1},
          Case{ArcPath::LOOP_BACKWARD, 3, {2, 1, 0, 2, 1}, 1},
          Case{ArcPath::YOYO | ArcPath::LOOP_FORWARD, 3, {0, 1, 2, 0}, 1}}) {
        auto o = object(0, 0, 0, 0);
        auto p = lang::make<ArcPath>();
        paths.push_back(p);
        for (int i = 0; i < c.points; ++i) p->add(i * 10, 0);
        o->set_path(p);
        int completions = 0;
        p->onComplete = lang::detached([&completions](ArcPath*) { ++completions; });
        p->start(nullptr, 100, c.mode);
        std::vector<int> seen{p->nodeIndex};
        while (seen.size() < c.indices.size()) {
            // Advancing by hand walks the indices without the object having to arrive anywhere.
            p->advancePath(false);
            seen.push_back(p->nodeIndex);
        }
        EXPECT_EQ(seen, c.indices) << "mode " << c.mode;
        EXPECT_EQ(completions, c.completions) << "mode " << c.mode;
        // HORIZONTAL_ONLY is left out of the mask, since it does not make a path repeat; only
        // paths that do not repeat ever finish.
        bool oneWay = (c.mode & (ArcPath::LOOP_FORWARD | ArcPath::LOOP_BACKWARD | ArcPath::YOYO)) == 0;
        EXPECT_EQ(p->finished, oneWay) << "mode " << c.mode;
    }
}

TEST_F(Paths, HorizontalOnlyLeavesTheVerticalToTheObject) {
    auto o = object(0, 50, 0, 0);
    o->velocity->set_y(7);
    auto p = path(*o, {{0, 0}, {100, 0}});
    p->autoCenter = false;
    p->start(nullptr, 100, ArcPath::HORIZONTAL_ONLY);
    // The object is 50 pixels below the node but level with it in x, and that counts as arrival.
    // Its y and its vertical speed of 7 are left as they were.
    p->update(0.1);
    EXPECT_EQ(p->nodeIndex, 1);
    EXPECT_DOUBLE_EQ(o->get_x(), 0);
    EXPECT_DOUBLE_EQ(o->get_y(), 50);
    EXPECT_DOUBLE_EQ(o->velocity->get_x(), 100);
    EXPECT_DOUBLE_EQ(o->velocity->get_y(), 7);
}

TEST_F(Paths, DiagonalLegPointsTheVelocityAtTheNode) {
    auto o = object(0, 0, 0, 0);
    auto p = path(*o, {{100, 100}});
    // The last argument turns the object to face its heading, and the update also clears the spin
    // set below, which would otherwise turn it away again.
    p->start(nullptr, 100, ArcPath::FORWARD, true);
    o->angularVelocity = 30;
    p->update(0.1);
    EXPECT_NEAR(p->angle, 135, 4);
    EXPECT_NEAR(std::hypot(o->velocity->get_x(), o->velocity->get_y()), 100, 0.5);  // fast sine and cosine
    EXPECT_GT(o->velocity->get_x(), 60);
    EXPECT_GT(o->velocity->get_y(), 60);
    EXPECT_DOUBLE_EQ(o->get_angle(), p->angle);
    EXPECT_EQ(o->angularVelocity, 0);
}

TEST_F(Paths, ZeroSpeedNeverTouchesTheVelocity) {
    auto o = object(0, 0, 0, 0);
    o->velocity->set(3, 4);
    auto p = path(*o, {{0, 0}, {10, 10}});
    p->start(nullptr, 0);
    // At zero speed the step is 0 and arrival needs a distance below that, so even a node right
    // under the object is not passed.
    p->update(1);
    EXPECT_EQ(p->nodeIndex, 0);
    EXPECT_DOUBLE_EQ(o->velocity->get_x(), 3);
    EXPECT_DOUBLE_EQ(o->velocity->get_y(), 4);
}

TEST_F(Paths, RestartWhileRunningKeepsTheObjectImmovable) {
    for (bool restartEarly : {false, true}) {
        auto o = object(0, 0, 0, 0);
        auto p = path(*o, {{0, 0}, {5, 0}});
        p->start(nullptr, 100);
        o->update(0.01);
        // The first run has already made the object immovable, and after a restart that state is
        // what remains when the path ends; without a restart it goes back to false.
        if (restartEarly) p->restart();
        for (int step = 0; step < 100 && p->active; ++step) o->update(0.01);
        EXPECT_FALSE(p->active);
        EXPECT_EQ(o->get_immovable(), restartEarly);
    }
}

TEST_F(Paths, StartCopiesTheListButSharesThePoints) {
    auto o = object(0, 0, 0, 0);
    auto p = lang::make<ArcPath>();
    paths.push_back(p);
    o->set_path(p);
    // The path takes over these points and puts them back on destroy, so the test must not put
    // them itself.
    auto mine = std::make_shared<std::vector<ArcPoint*>>(
        std::vector<ArcPoint*>{ArcPoint::get(1, 1), ArcPoint::get(2, 2), ArcPoint::get(3, 3)});
    // Without the last flag the path gets its own list holding the same points, which is why
    // moving a point through `mine` is seen at the head.
    p->start(mine);
    EXPECT_NE(p->get_nodes(), mine);
    (*mine)[0]->set_x(40);
    EXPECT_DOUBLE_EQ(p->head()->get_x(), 40);
    // With the flag the path uses the caller's list itself, and destroying the path therefore
    // empties `mine`.
    p->start(mine, 100, ArcPath::FORWARD, false, true);
    EXPECT_EQ(p->get_nodes(), mine);

    int pooled = ArcPoint::get_pool().get_length();
    p->destroy();
    // Exactly three points come back, although two lists have held them: none is put twice.
    EXPECT_EQ(ArcPoint::get_pool().get_length(), pooled + 3);
    EXPECT_TRUE(mine->empty());
}

TEST_F(Paths, ListOperations) {
    auto      o = object(0, 0, 0, 0);
    auto      p = path(*o, {{0, 0}, {1, 1}, {2, 2}});
    ArcPoint* middle = p->get_nodes()->at(1);
    ArcPoint* last = p->tail();
    EXPECT_EQ(p->removeAt(1), middle);
    middle->put();
    // An index past the end takes the last node. The removed point is handed to the caller, who
    // puts it back.
    EXPECT_EQ(p->removeAt(5), last);
    last->put();
    EXPECT_EQ(p->get_nodes()->size(), 1u);

    ArcPoint* lookalike = ArcPoint::get(0, 0);
    // Matches by pointer and not by coordinates, so an equal point that is not in the list removes
    // nothing.
    EXPECT_EQ(p->remove(lookalike), nullptr);
    EXPECT_EQ(p->get_nodes()->size(), 1u);
    // The last argument stores the point itself instead of a copy, so it now belongs to the path
    // and is not put here.
    p->addPointAt(lookalike, 0, true);
    EXPECT_EQ(p->head(), lookalike);
    // A negative index adds nothing, while 99 is cut to the end of the list. That leaves three
    // nodes: the lookalike, the origin and (7, 7).
    p->addAt(9, 9, -1);
    p->addAt(7, 7, 99);
    EXPECT_DOUBLE_EQ(p->tail()->get_x(), 7);
    EXPECT_EQ(p->get_nodes()->size(), 3u);

    auto empty = lang::make<ArcPath>();
    paths.push_back(empty);
    EXPECT_EQ(empty->removeAt(0), nullptr);
    EXPECT_EQ(empty->head(), nullptr);
}

TEST_F(Paths, AListEmptiedUnderARunningPathStopsIt) {
    auto o = object(0, 0, 0, 0);
    auto p = path(*o, {{0, 0}, {50, 0}});
    p->start(nullptr, 100);
    o->update(0.1);
    ASSERT_TRUE(p->active);
    // After the first update the path is heading for node 1. With both points gone that index is
    // past the end, so the next update has to notice the empty list before it reads a node.
    ArcPoint* a = p->removeAt(0);
    ArcPoint* b = p->removeAt(0);
    a->put();
    b->put();
    o->update(0.1);
    EXPECT_FALSE(p->active);
    EXPECT_DOUBLE_EQ(o->velocity->get_x(), 0);
    EXPECT_FALSE(o->get_immovable());
}

}  // namespace
