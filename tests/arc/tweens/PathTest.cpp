/*
 * Checks motions that run through a list of points, either along straight segments or along
 * quadratic curves that share their end points. A path divides its run by length, so a value of
 * scale picks first a segment or curve and then a place on it. The tests place paths by percentage
 * or by steps of time and cover running backwards, back and forth, past the end and over points
 * that coincide. Points come from a shared pool, so ownership matters: the fixture returns the
 * ones it took, and destroying a path must return that path's points once.
 */
#include <gtest/gtest.h>

#include "arc/math/ArcPoint.h"
#include "arc/tweens/TweenFixture.h"
#include "arc/tweens/motion/LinearPath.h"
#include "arc/tweens/motion/QuadPath.h"
#include "lang/Error.h"
#include "lang/PropertyTable.h"

namespace arc {
namespace {

class PathTest : public test::TweenFixture {
protected:
    void TearDown() override {
        for (ArcPoint* p : points) p->put();
        TweenFixture::TearDown();
    }
    /// Pooled points for a shortcut; given back afterwards.
    std::vector<ArcPoint*> pointsOf(std::initializer_list<std::pair<double, double>> coordinates) {
        std::vector<ArcPoint*> list;
        for (auto [x, y] : coordinates) list.push_back(ArcPoint::get(x, y));
        // The caller's list keeps the order written in the test, while the fixture's list grows
        // over several calls, so one test may build more than one path.
        points.insert(points.end(), list.begin(), list.end());
        return list;
    }
    /// Places the path at one value of scale through its clock (linear ease) and steps it.
    template <class Path>
    void at(const std::shared_ptr<Path>& path, double progress) {
        // A backward path has a scale of 1 minus its progress, so the percentage is mirrored: to
        // reach scale 0.25 its clock must stand at 0.75. The step of no time then computes the
        // position.
        path->set_percent(path->backward ? 1 - progress : progress);
        step(0);
    }
    // Returns a text in both cases, so a missing exception shows up as a readable mismatch with
    // "no error". Exceptions of other types pass through to the test framework.
    std::string failure(const std::function<void()>& action) {
        try {
            action();
        } catch (const lang::Error& e) {
            return e.what();
        }
        return "no error";
    }

    // Holds what pointsOf has taken. A point that a test gets from the pool directly is not listed
    // and has to be put back by that test.
    std::vector<ArcPoint*> points;
};

// Two segments of 100 make 200, so scale 0.75 stands for 150: the first segment uses up 100 and
// the remaining 50 lead to (100, 50). Scale 0.5 falls exactly on the corner.
TEST_F(PathTest, ALinearPathSharesTheRunByLength) {
    auto s = sprite();
    auto path = ArcTween::linearPath(s, pointsOf({{0, 0}, {100, 0}, {100, 100}}), 4);
    EXPECT_EQ(path->distance, 200);
    struct Case {
        double scale, x, y;
    };
    for (const Case& c : {Case{0.25, 50, 0}, Case{0.5, 100, 0}, Case{0.75, 100, 50}, Case{1, 100, 100}}) {
        at(path, c.scale);
        EXPECT_NEAR(path->x, c.x, 1e-9) << c.scale;
        EXPECT_NEAR(path->y, c.y, 1e-9) << c.scale;
        EXPECT_NEAR(s->get_x(), c.x, 1e-9) << "the object follows in the same step";
        EXPECT_NEAR(s->get_y(), c.y, 1e-9);
    }
}

TEST_F(PathTest, SpeedAndDurationFormsAgree) {
    auto bySpeed = ArcTween::linearPath(sprite(), pointsOf({{0, 0}, {100, 0}, {100, 100}}), 50, false);
    auto byDuration = ArcTween::linearPath(sprite(), pointsOf({{0, 0}, {100, 0}, {100, 100}}), 4);
    // The speed form divides the total length, 200 / 50 = 4 seconds, which equals the duration
    // given to the other path.
    EXPECT_EQ(bySpeed->duration, 4);
    EXPECT_EQ(byDuration->duration, 4);
    step(1);
    EXPECT_EQ(bySpeed->x, byDuration->x);
}

// A quarter of the run covers 50 of the 200 units, from (100, 100) up to (100, 50). After three
// quarters, 150 units are done and the path is 50 short of its first point.
TEST_F(PathTest, ABackwardLinearPathRunsFromItsLastPoint) {
    auto path = ArcTween::linearPath(sprite(), pointsOf({{0, 0}, {100, 0}, {100, 100}}), 1, true,
                                     {.type = ArcTween::ONESHOT | ArcTween::BACKWARD});
    step(0.25);
    EXPECT_NEAR(path->x, 100, 1e-9);
    EXPECT_NEAR(path->y, 50, 1e-9);
    step(0.5);
    EXPECT_NEAR(path->x, 50, 1e-9) << "scale 0.25, on the segment from point 1 to point 0";
    EXPECT_NEAR(path->y, 0, 1e-9);
}

TEST_F(PathTest, AnOvershootExtendsTheLastSegment) {
    auto path = ArcTween::linearPath(sprite(), pointsOf({{0, 0}, {100, 0}, {100, 100}}), 1);
    // Replaces the ease after creation with a constant 1.2. That stands for 240 of 200 units; 100
    // belong to the first segment, so 140 are measured along the second, beyond its end at 100.
    path->ease = [](double) { return 1.2; };
    step(0.25);
    EXPECT_NEAR(path->x, 100, 1e-9);
    EXPECT_NEAR(path->y, 140, 1e-9);
}

TEST_F(PathTest, APingPongPathStartsEachRunAtItsFirstSegmentInItsDirection) {
    auto s = sprite();
    auto path =
        ArcTween::linearPath(s, pointsOf({{0, 0}, {100, 0}, {100, 100}}), 1, true, {.type = ArcTween::PINGPONG});
    // Two halves finish the forward leg. Each change of direction must also reset the current
    // segment: the way back begins on the last one and the next forward leg on the first.
    step(0.5, 2);
    step(0.25);
    EXPECT_NEAR(s->get_x(), 100, 1e-9);
    EXPECT_NEAR(s->get_y(), 50, 1e-9);
    step(0.75);
    step(0.25);
    EXPECT_NEAR(s->get_x(), 50, 1e-9) << "forward again from the first point";
}

// Points 0, 2 and 4 lie on the path, and 1 and 3 are controls; point 2 ends one curve and begins
// the next. Both curves are equally long, so scale 0.5 is the joint and 0.25 the middle of the
// first curve, where y = 0.5 * 100 = 50.
TEST_F(PathTest, AQuadPathSharesTheRunAmongItsCurves) {
    auto s = sprite();
    auto path = ArcTween::quadPath(s, pointsOf({{0, 0}, {50, 100}, {100, 0}, {150, -100}, {200, 0}}), 1);
    EXPECT_DOUBLE_EQ(path->getCurveLength(*path->getPoint(0), *path->getPoint(1), *path->getPoint(2)),
                     147.89428575445973);
    EXPECT_DOUBLE_EQ(lang::PropertyTable::read(path.get(), "distance").asFloat(), 295.78857150891946);
    struct Case {
        double scale, x, y;
    };
    for (const Case& c : {Case{0.25, 50, 50}, Case{0.5, 100, 0}, Case{0.75, 150, -50}, Case{1, 200, 0}}) {
        at(path, c.scale);
        EXPECT_NEAR(s->get_x(), c.x, 1e-9) << c.scale;
        EXPECT_NEAR(s->get_y(), c.y, 1e-9) << c.scale;
    }
}

TEST_F(PathTest, ABackwardQuadPathPassesTheSamePlaces) {
    auto path = ArcTween::quadPath(sprite(), pointsOf({{0, 0}, {50, 100}, {100, 0}, {150, -100}, {200, 0}}), 1, true,
                                   {.type = ArcTween::PERSIST | ArcTween::BACKWARD});
    // Progress 0.25 is scale 0.75, the middle of the second curve; after the next step progress
    // 0.75 is scale 0.25, the middle of the first.
    step(0.25);
    EXPECT_NEAR(path->x, 150, 1e-9);
    EXPECT_NEAR(path->y, -50, 1e-9);
    step(0.5);
    EXPECT_NEAR(path->x, 50, 1e-9);
    EXPECT_NEAR(path->y, 50, 1e-9);
}

TEST_F(PathTest, PathsWithTooFewPointsThrowAndStartNothing) {
    const std::string linear = "A LinearPath must have at least 2 points to operate.";
    const std::string quad = "A QuadPath must have at least 3 points to operate and number of points must be a odd.";
    for (int n : {0, 1}) {
        // These paths are built without a shortcut and not added to the manager, so the test
        // destroys them itself.
        auto path = lang::make<LinearPath>();
        for (int i = 0; i < n; ++i) path->addPoint(i, i);
        EXPECT_EQ(failure([&] { path->setMotion(1); }), linear) << n;
        EXPECT_FALSE(path->get_active());
        path->destroy();
    }
    // Four points are enough in number but still refused: a curve takes two more points after the
    // first one, so the count has to be odd.
    for (int n : {0, 1, 2, 4}) {
        auto path = lang::make<QuadPath>();
        for (int i = 0; i < n; ++i) path->addPoint(i, i);
        EXPECT_EQ(failure([&] { path->setMotion(1); }), quad) << n;
        EXPECT_FALSE(path->get_active());
        path->destroy();
    }
}

TEST_F(PathTest, GetPointWrapsByTruncatingRemainder) {
    auto path = lang::make<LinearPath>();
    EXPECT_EQ(failure([&] { path->getPoint(0); }), "No points have been added to the path yet.");
    path->addPoint(1, 1)->addPoint(2, 2)->addPoint(3, 3);
    EXPECT_EQ(path->getPoint(3), path->points[0]);
    EXPECT_EQ(path->getPoint(-3), path->points[0]);
    // The remainder keeps the sign of the index: -3 % 3 is 0, but -1 % 3 is -1, which names no
    // point and gives null instead of the last one. Callers cannot count from the end this way.
    EXPECT_EQ(path->getPoint(-1), nullptr);
    EXPECT_EQ(path->getPoint(4)->get_x(), 2);
    path->destroy();
    auto quad = lang::make<QuadPath>();
    EXPECT_EQ(failure([&] { quad->getPoint(1); }), "No points have been added to the path yet.");
    quad->addPoint(5, 5);
    EXPECT_EQ(quad->getPoint(7)->get_x(), 5);
    quad->destroy();
}

TEST_F(PathTest, DestroyGivesThePointsBackToThePoolOnce) {
    auto path = lang::make<QuadPath>();
    path->addPoint(0, 0)->addPoint(1, 1)->addPoint(2, 0);
    path->setMotion(1);
    manager->add(path);
    step(0.5);
    // Read while the path still holds its three points, so the first destroy must raise the count
    // by exactly 3.
    int before = ArcPoint::get_pool().get_length();
    path->destroy();
    EXPECT_EQ(ArcPoint::get_pool().get_length(), before + 3);
    // Takes one of the free points, leaving before + 2. If the second destroy returned its points
    // again, the count would rise and this point could be reset while in use.
    ArcPoint* taken = ArcPoint::get(7, 7);
    path->destroy();
    EXPECT_EQ(taken->get_x(), 7) << "a second destroy gives nothing away";
    EXPECT_EQ(ArcPoint::get_pool().get_length(), before + 2);
    taken->put();
}

// The total length is 0, so sharing the run by length must not divide by it; a NaN would fail
// these exact comparisons.
TEST_F(PathTest, PathsOfEqualPointsRestOnThem) {
    auto s = sprite();
    auto linear = ArcTween::linearPath(s, pointsOf({{5, 5}, {5, 5}, {5, 5}}), 1);
    auto quad = ArcTween::quadPath(sprite(), pointsOf({{5, 5}, {5, 5}, {5, 5}}), 1);
    step(0.5);
    EXPECT_EQ(linear->x, 5);
    EXPECT_EQ(linear->y, 5);
    EXPECT_EQ(quad->x, 5);
    EXPECT_EQ(quad->y, 5);
}

TEST_F(PathTest, PointsAddedWhileRunningJoinTheRun) {
    auto path = ArcTween::linearPath(sprite(), pointsOf({{0, 0}, {100, 0}}), 1);
    step(0.25);
    path->addPoint(100, 100);
    // The clock is now at 0.75 and the length has grown from 100 to 200, so the path is 150 along,
    // halfway down the new segment. With the old length it would be at (75, 0).
    step(0.5);
    EXPECT_NEAR(path->x, 100, 1e-9);
    EXPECT_NEAR(path->y, 50, 1e-9);
}

// Needs no fixture, since the tables belong to the classes and no tween is created. Motion's list
// already ends with the tween's names.
TEST(PathFields, EachPathListsItsFieldsByNameBeforeMotionsAndTweens) {
    std::vector<std::string> bases = Motion::properties().names();
    struct Case {
        const lang::PropertyTable& table;
        std::vector<std::string>   own;
    };
    for (const Case& c : {
             Case{
                 LinearPath::properties(),
                 {"distance", "points", "_pointD", "_pointT", "_speed", "_index", "_last", "_prevPoint", "_nextPoint"}},
             Case{QuadPath::properties(),
                  {"distance", "_points", "_distance", "_speed", "_index", "_numSegs", "_updateCurve", "_curveT",
                   "_curveD", "_a", "_b", "_c"}},
         }) {
        std::vector<std::string> expected = c.own;
        expected.insert(expected.end(), bases.begin(), bases.end());
        EXPECT_EQ(c.table.names(), expected);
    }
}

}  // namespace
}  // namespace arc
