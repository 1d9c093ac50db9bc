/*
 * Checks the life cycle flags of ArcBasic and how it picks its cameras. An object without a list
 * of its own uses the shared default list, which the fixture fills with one camera. The flag test
 * uses a subclass that logs setter calls, so it shows the route taken as well as the final state.
 */
#include "arc/ArcBasic.h"

#include <gtest/gtest.h>

#include "arc/ArcCamera.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

class ArcBasicTest : public test::EngineFixture {};

// Records the order of flag changes, to show that kill, revive and destroy go through the setters.
class RecordingBasic : public ArcBasic {
public:
    // An upper-case letter records true and a lower-case one false, so the log gives both the
    // order and the values.
    bool set_alive(bool value) override {
        log += value ? "A" : "a";
        return ArcBasic::set_alive(value);
    }
    bool set_exists(bool value) override {
        log += value ? "E" : "e";
        return ArcBasic::set_exists(value);
    }
    std::string log;
};

TEST_F(ArcBasicTest, NewBasicHasDefaultsAndUsesTheDefaultCameraList) {
    auto basic = lang::make<ArcBasic>();
    EXPECT_EQ(basic->ID, -1);
    EXPECT_EQ(basic->arcType, ArcType::NONE);
    EXPECT_TRUE(basic->get_active() && basic->get_visible() && basic->get_alive() && basic->get_exists());
    // This compares pointers: the object shares the default list and holds no copy.
    EXPECT_EQ(basic->get_cameras(), ArcCamera::get_defaultCameras());
    EXPECT_EQ(basic->get_camera(), camera.get());
    EXPECT_EQ(basic->toString(), "(active: true | visible: true | alive: true | exists: true)");
}

TEST_F(ArcBasicTest, NoCameraAtAllGivesNull) {
    useDefaultCameras({});
    EXPECT_EQ(lang::make<ArcBasic>()->get_camera(), nullptr);
}

TEST_F(ArcBasicTest, SetCameraReplacesOnlyTheFirstOfAnOwnList) {
    auto a = lang::make<ArcCamera>(), b = lang::make<ArcCamera>(), c = lang::make<ArcCamera>(),
         d = lang::make<ArcCamera>();
    auto basic = lang::make<ArcBasic>();
    auto own = std::make_shared<ArcCameraList>(ArcCameraList{a, b, c});
    basic->set_cameras(own);
    // The first entry is replaced inside the caller's own list, turning {a, b, c} into {d, b, c}.
    // Other holders of that list see the change.
    basic->set_camera(d);
    EXPECT_EQ(*own, (ArcCameraList{d, b, c}));
    EXPECT_EQ(basic->get_cameras(), own);
    for (auto& cam : {a, b, c, d}) cam->destroy();
}

TEST_F(ArcBasicTest, EmptyOwnListDrawsNowhereButCameraFallsBackToTheDefault) {
    auto basic = lang::make<ArcBasic>();
    auto empty = std::make_shared<ArcCameraList>();
    // An empty list is kept as it is and differs from null, which returns the object to the
    // default list.
    basic->set_cameras(empty);
    EXPECT_EQ(basic->get_cameras(), empty);
    EXPECT_EQ(basic->get_camera(), camera.get());
    basic->set_cameras(nullptr);
    EXPECT_EQ(basic->get_cameras(), ArcCamera::get_defaultCameras());
}

TEST_F(ArcBasicTest, KillReviveAndDestroyGoThroughTheSetters) {
    auto basic = lang::make<RecordingBasic>();
    basic->set_active(false);
    basic->kill();
    EXPECT_EQ(basic->toString(), "(active: false | visible: true | alive: false | exists: false)");
    basic->revive();
    EXPECT_FALSE(basic->get_active());
    basic->set_camera(camera);
    basic->destroy();
    // kill() gives "ae", revive() gives "AE" and destroy() gives just "e". That is why the object
    // still reports alive after destroy(), and why active, set to false at the start, is not
    // restored by revive().
    EXPECT_EQ(basic->log, "aeAEe");
    EXPECT_TRUE(basic->get_alive());
    EXPECT_EQ(basic->get_cameras(), ArcCamera::get_defaultCameras()) << "the own camera list is dropped";
}

}  // namespace
}  // namespace arc
