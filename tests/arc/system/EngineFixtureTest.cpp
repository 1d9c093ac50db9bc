#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace arc {
namespace {

/// The fixture run by hand, so a test can look at the statics before and after it.
class Probe : public test::EngineFixture {
public:
    void TestBody() override {}
    void start() { SetUp(); }
    void finish() { TearDown(); }
};

TEST(EngineFixture, PutsBackEveryStaticItSetsEvenWhenATestChangedIt) {
    // The probe runs inside a second fixture, which puts back what this test sets.
    Probe outer;
    outer.start();
    ArcG::width = 100;
    ArcG::height = 50;
    ArcG::initialZoom = 3;
    ArcG::renderTile = false;
    ArcG::renderBlit = true;
    ArcG::worldDivisions = 4;
    ArcCamera::defaultZoom = 3;
    auto random = lang::make<ArcRandom>(7);
    ArcG::random = random;
    auto cameras = std::make_shared<ArcCameraList>();
    ArcCamera::set_defaultCameras(cameras);
    int      rate = ArcG::get_updateFramerate();
    ArcRect* bounds = ArcG::worldBounds;
    bounds->set(1, 2, 3, 4);

    Probe probe;
    probe.start();
    ArcG::worldDivisions = 1;
    ArcG::set_updateFramerate(30);
    probe.finish();

    EXPECT_EQ(ArcG::width, 100);
    EXPECT_EQ(ArcG::height, 50);
    EXPECT_EQ(ArcG::initialZoom, 3);
    EXPECT_FALSE(ArcG::renderTile);
    EXPECT_TRUE(ArcG::renderBlit);
    EXPECT_EQ(ArcG::worldDivisions, 4);
    EXPECT_EQ(ArcCamera::defaultZoom, 3);
    EXPECT_EQ(ArcG::random, random);
    EXPECT_EQ(ArcCamera::get_defaultCameras(), cameras);
    EXPECT_EQ(ArcG::get_updateFramerate(), rate);
    EXPECT_EQ(ArcG::worldBounds, bounds);
    EXPECT_EQ(bounds->width, 3);
    outer.finish();
}

}  // namespace
}  // namespace arc
