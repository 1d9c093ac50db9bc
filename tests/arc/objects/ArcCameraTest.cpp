/*
 * Checks the camera's view geometry, target following, scroll limits, screen effects and clean-up.
 * The fixture supplies a 416 x 240 camera at zoom 2, and most tests move a 16 x 16 target, advance
 * the camera in steps of 1/60 s and read the scroll or effect state. Private effect state is
 * reached through ArcCameraAccess. Tests that need their own camera front end swap the global one
 * and restore it at the end, since the fixture and later tests use it too.
 */
#include "arc/ArcCamera.h"

#include "arc/system/frontEnds/CameraFrontEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arc/ArcObject.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/system/frontEnds/CameraFrontEnd.h"
#include "dais/display/Graphics.h"
#include "dais/display/Sprite.h"
#include "support/ArcCameraAccess.h"
#include "support/EngineFixture.h"

namespace arc {
namespace {

class ArcCameraTest : public test::EngineFixture {
protected:
    // The target goes first, while what the fixture set up is still there.
    void TearDown() override {
        if (target) target->destroy();
        EngineFixture::TearDown();
    }
    /// Runs `steps` camera updates of 1/60 s.
    void run(int steps) {
        for (int i = 0; i < steps; ++i) camera->update(1.0 / 60);
    }
    std::shared_ptr<ArcObject> target = lang::make<ArcObject>(0, 0, 16, 16);
};

TEST_F(ArcCameraTest, DefaultCameraShowsTheWholeGameAtTheDefaultZoom) {
    EXPECT_EQ(camera->get_width(), 416);
    EXPECT_EQ(camera->get_height(), 240);
    EXPECT_EQ(camera->get_zoom(), 2);
    EXPECT_EQ(camera->initialZoom, 2);
    EXPECT_EQ(camera->viewOffsetX, 0);
    EXPECT_EQ(camera->viewWidth, 416);
    EXPECT_EQ(camera->viewHeight, 240);
    EXPECT_EQ(camera->bgColor, 0xFF000000u);
    // The sprite rests at the middle of the camera in screen pixels: 416 * 2 / 2 = 416.
    EXPECT_EQ(camera->flashSprite->get_x(), 416);
    EXPECT_EQ(camera->canvas->get_scaleX(), 2);
}

TEST_F(ArcCameraTest, ZoomingInNarrowsTheViewAndWidensTheScrollLimits) {
    camera->set_zoom(4);
    // Going from zoom 2 to 4 halves the visible width to 208, which leaves (416 - 208) / 2 = 104
    // hidden on each side. The right edge of the view is then 416 - 104 = 312.
    EXPECT_EQ(camera->viewOffsetX, 104);
    EXPECT_EQ(camera->viewOffsetWidth, 312);
    EXPECT_EQ(camera->viewWidth, 208);
    EXPECT_EQ(camera->canvas->get_x(), -416);
    camera->setScrollBoundsRect(0, 0, 416, 240);
    camera->scroll->set(-500, 0);
    camera->updateScroll();
    // The scroll limits allow for the hidden margin, so the visible part can reach both edges:
    // from 0 - 104 = -104 up to 416 - 312 = 104.
    EXPECT_EQ(camera->scroll->get_x(), -104);
    camera->scroll->set(500, 0);
    camera->updateScroll();
    EXPECT_EQ(camera->scroll->get_x(), 104);
    // A zoom of 0 selects the default zoom, 2 here.
    EXPECT_EQ(camera->set_zoom(0), 2);
}

TEST_F(ArcCameraTest, DeadZoneOfEachFollowStyle) {
    struct Case {
        ArcCameraFollowStyle style;
        double               x, y, w, h;
    };
    // The zones follow from the 416 x 240 view and, for LOCKON, the target's size. LOCKON and
    // PLATFORMER sit above the centre by a quarter of their height: 112 - 4 = 108 and 80 - 20 =
    // 60. The TOPDOWN squares have sides of 416 / 4 = 104 and 416 / 8 = 52 and are centred.
    const Case cases[] = {
        {ArcCameraFollowStyle::LOCKON, 200, 108, 16, 16},
        {ArcCameraFollowStyle::PLATFORMER, 182, 60, 52, 80},
        {ArcCameraFollowStyle::TOPDOWN, 156, 68, 104, 104},
        {ArcCameraFollowStyle::TOPDOWN_TIGHT, 182, 94, 52, 52},
        {ArcCameraFollowStyle::SCREEN_BY_SCREEN, 0, 0, 416, 240},
    };
    for (const auto& c : cases) {
        camera->follow(target, c.style);
        ASSERT_NE(camera->deadzone, nullptr);
        EXPECT_TRUE(camera->deadzone->equals(ArcRect::weak(c.x, c.y, c.w, c.h))) << toString(c.style);
    }
    camera->follow(target, ArcCameraFollowStyle::NO_DEAD_ZONE);
    EXPECT_EQ(camera->deadzone, nullptr);
    // Without a target its size counts as zero, so the default style leaves an empty zone at the
    // centre of the view. Later updates have nothing to follow and do not scroll.
    camera->follow(nullptr);
    EXPECT_TRUE(camera->deadzone->equals(ArcRect::weak(208, 120, 0, 0)));
    run(3);
    EXPECT_EQ(camera->scroll->get_x(), 0);
}

TEST_F(ArcCameraTest, LockOnKeepsTheTargetInTheDeadZone) {
    camera->follow(target);
    target->setPosition(500, 300);
    // One update is enough because the default lerp of 1 covers the whole distance at once.
    run(1);
    // The target's top-left sits at the dead zone's (200, 108).
    EXPECT_EQ(camera->scroll->get_x(), 300);
    EXPECT_EQ(camera->scroll->get_y(), 192);
}

TEST_F(ArcCameraTest, WithoutADeadZoneTheViewCentresOnTheTarget) {
    camera->follow(target, ArcCameraFollowStyle::NO_DEAD_ZONE);
    camera->targetOffset->set(10, 0);
    target->setPosition(100, 100);
    run(1);
    // The target's middle is at 100 + 8 = 108. The offset shifts x by 10, and half the view is
    // taken off: 118 - 208 = -90 for x and 108 - 120 = -12 for y.
    EXPECT_EQ(camera->scroll->get_x(), 108 + 10 - 208);
    EXPECT_EQ(camera->scroll->get_y(), 108 - 120);
}

TEST_F(ArcCameraTest, LerpIsClampedAndZeroNeverMoves) {
    EXPECT_EQ(camera->get_followLerp(), 1);
    // The setter returns the value after clamping to 0..1, not the one passed in.
    EXPECT_EQ(camera->set_followLerp(5), 1);
    EXPECT_EQ(camera->set_followLerp(-1), 0);
    camera->follow(target, ArcCameraFollowStyle::LOCKON, 0);
    target->setPosition(500, 300);
    run(5);
    EXPECT_EQ(camera->scroll->get_x(), 0);
    camera->set_followLerp(0.5);
    run(1);
    // The goal is 500 - 200 = 300, and a lerp of 0.5 covers half of it in this step.
    EXPECT_EQ(camera->scroll->get_x(), 150);
}

TEST_F(ArcCameraTest, ScrollLimits) {
    camera->setScrollBoundsRect(0, 0, 416, 240);
    camera->follow(target);
    // The limits are exactly as large as the view, so there is no room to scroll in either
    // direction, however far away the target is.
    target->setPosition(1000, -1000);
    run(2);
    EXPECT_EQ(camera->scroll->get_x(), 0);
    EXPECT_EQ(camera->scroll->get_y(), 0);
    // Limits narrower than the view: the upper one wins.
    camera->setScrollBounds(0, 100, std::nullopt, std::nullopt);
    // The upper limit gives 100 - 416 = -316, below the lower limit of 0. It takes effect at once,
    // with no update in between.
    EXPECT_EQ(camera->scroll->get_x(), -316);
}

TEST_F(ArcCameraTest, ScreenByScreenMovesOneScreenPerStep) {
    camera->follow(target, ArcCameraFollowStyle::SCREEN_BY_SCREEN);
    target->setPosition(900, 10);
    run(1);
    // The target at 900 is more than two screens away, but an update moves the view by one width.
    // After 832 the target is inside the view, so the third update changes nothing.
    EXPECT_EQ(camera->scroll->get_x(), 416);
    run(1);
    EXPECT_EQ(camera->scroll->get_x(), 832);
    run(1);
    EXPECT_EQ(camera->scroll->get_x(), 832);
}

TEST_F(ArcCameraTest, PlainObjectTargetGetsNoLead) {
    camera->follow(target, ArcCameraFollowStyle::SCREEN_BY_SCREEN);
    // A lead needs movement between two updates, so the target goes from x 10 to 20. It is a plain
    // ArcObject, and the scroll stays at 0 all the same.
    camera->followLead->set(10, 10);
    target->setPosition(10, 10);
    run(1);
    target->setPosition(20, 10);
    run(1);
    EXPECT_EQ(camera->scroll->get_x(), 0);
}

TEST_F(ArcCameraTest, ResizesAreAnnouncedOnlyWhenSomethingChanged) {
    int  resized = 0;
    auto saved = ArcG::cameras;
    // A fresh front end has no other listeners, so the count covers just this test's camera.
    ArcG::cameras = lang::make<CameraFrontEnd>();
    useDefaultCameras({camera});
    ArcG::cameras->cameraResized->add(lang::detached([&](std::shared_ptr<ArcCamera> which) {
        EXPECT_EQ(which, camera);
        ++resized;
    }));
    // The setter returns its argument even when it is ignored. Neither the non-positive widths nor
    // the unchanged 416 send a signal.
    EXPECT_EQ(camera->set_width(0), 0);
    EXPECT_EQ(camera->set_width(-3), -3);
    EXPECT_EQ(camera->set_width(416), 416);
    EXPECT_EQ(resized, 0);
    camera->setSize(200, 100);
    // setSize() changes width and height separately and so signals twice. A changed zoom counts as
    // a resize as well.
    EXPECT_EQ(resized, 2);
    camera->set_zoom(3);
    EXPECT_EQ(resized, 3);
    ArcG::cameras = saved;
}

TEST_F(ArcCameraTest, FlashAndFadeEndOnTheSixtiethUpdate) {
    int  flashed = 0, fadedOut = 0, fadedIn = 0;
    // A camera runs one fade at a time, so fading out and fading in at once takes two cameras.
    auto second = lang::make<ArcCamera>();
    camera->flash(0xFFFFFFFF, 1, lang::detached([&] { ++flashed; }));
    camera->fade(0xFF000000, 1, false, lang::detached([&] { ++fadedOut; }));
    second->fade(0xFF000000, 1, true, lang::detached([&] { ++fadedIn; }));
    // One second is 60 steps of 1/60 s. Stopping at 59 first shows that nothing ends early, and
    // the next step shows that rounding in the summed time does not delay the end.
    for (int step = 1; step <= 59; ++step) {
        camera->update(1.0 / 60);
        second->update(1.0 / 60);
    }
    EXPECT_EQ(flashed + fadedOut + fadedIn, 0);
    camera->update(1.0 / 60);
    second->update(1.0 / 60);
    EXPECT_EQ(flashed, 1);
    EXPECT_EQ(fadedOut, 1);
    EXPECT_EQ(fadedIn, 1);
    // A finished fade-out keeps the screen covered, so its alpha stays at 1.
    EXPECT_EQ(test::ArcCameraAccess::fadeAlpha(*camera), 1);
    run(5);
    EXPECT_EQ(flashed, 1);
    second->destroy();
}

TEST_F(ArcCameraTest, RunningEffectsIgnoreUnforcedStarts) {
    camera->flash(0xFFFF0000, 1);
    run(30);
    camera->flash(0xFF00FF00, 1);
    // Halfway through the red flash the green one is ignored. Only the forced start takes over,
    // and it begins again at full alpha.
    EXPECT_EQ(test::ArcCameraAccess::flashColor(*camera), 0xFFFF0000u);
    camera->flash(0xFF00FF00, 1, nullptr, true);
    EXPECT_EQ(test::ArcCameraAccess::flashColor(*camera), 0xFF00FF00u);
    EXPECT_EQ(test::ArcCameraAccess::flashAlpha(*camera), 1);
    int ended = 0;
    // A duration of 0 is still valid for a flash: it ends, and reports it, on the next update.
    camera->flash(0xFF0000FF, 0, lang::detached([&] { ++ended; }), true);
    run(1);
    EXPECT_EQ(ended, 1);
}

TEST_F(ArcCameraTest, FadeCallbackMayStartAnotherFade) {
    int second = 0;
    // 0.1 s is six steps. The inner fade is not forced, so it can start only if the outer one
    // already counts as finished when its callback runs.
    camera->fade(0xFF000000, 0.1, false,
                 lang::detached([&] { camera->fade(0xFFFFFFFF, 0.1, true, lang::detached([&] { ++second; })); }));
    run(6);
    EXPECT_EQ(test::ArcCameraAccess::fadeColor(*camera), 0xFFFFFFFFu);
    run(6);
    EXPECT_EQ(second, 1);
}

// Callbacks that start the next effect of their kind, while the one that runs them is still executing. The
// captures outnumber a small-buffer callable, so a callback freed under its own feet shows under the sanitizer.
TEST_F(ArcCameraTest, FlashAndShakeCallbacksMayStartAnotherOfTheirKind) {
    std::vector<std::string> order;
    std::string              label = "first";
    // label is read after the new flash has replaced the stored callback, so the running one must
    // stay alive until it returns.
    camera->flash(0xFFFFFFFF, 0.1, lang::detached([&, label] {
                      camera->flash(0xFF00FF00, 0.1, lang::detached([&] { order.push_back("flash again"); }), true);
                      order.push_back("flash " + label);
                  }));
    camera->shake(0.05, 0.1, lang::detached([&, label] {
                      camera->shake(0.05, 0.1, lang::detached([&] { order.push_back("shake again"); }));
                      order.push_back("shake " + label);
                  }));
    // Seven steps are about 0.117 s: enough for the first pair to end, but not for the effects
    // they start. After 14 steps, about 0.233 s, the second pair has ended too.
    run(7);
    EXPECT_EQ(order, (std::vector<std::string>{"flash first", "shake first"}));
    EXPECT_EQ(test::ArcCameraAccess::flashColor(*camera), 0xFF00FF00u);
    run(7);
    EXPECT_EQ(order, (std::vector<std::string>{"flash first", "shake first", "flash again", "shake again"}));
}

TEST_F(ArcCameraTest, StopFXClearsAFadeThatThenRunsOn) {
    int done = 0;
    camera->fade(0xFF000000, 1, false, lang::detached([&] { ++done; }));
    run(30);
    camera->stopFX();
    EXPECT_EQ(test::ArcCameraAccess::fadeAlpha(*camera), 0);
    // stopFX() sets the alpha back to 0 but keeps the fade and its callback. The fade therefore
    // takes a full second from here, 60 more steps, and not the 30 that were left.
    run(59);
    EXPECT_EQ(done, 0);
    run(1);
    EXPECT_EQ(done, 1);
}

TEST_F(ArcCameraTest, ShakeDefaultsBoundsAndAxes) {
    camera->shake();
    EXPECT_EQ(test::ArcCameraAccess::shakeIntensity(*camera), 0.05);
    EXPECT_EQ(test::ArcCameraAccess::shakeDuration(*camera), 0.5);
    EXPECT_EQ(test::ArcCameraAccess::shakeAxes(*camera), ArcAxes::XY);
    double restX = 416, restY = 240;
    bool   movedX = false, movedY = false;
    // 29 steps are about 0.483 s, so the default shake of 0.5 s is still running at the last
    // check.
    for (int i = 0; i < 29; ++i) {
        camera->update(1.0 / 60);
        double dx = camera->flashSprite->get_x() - restX, dy = camera->flashSprite->get_y() - restY;
        // The offset is bounded by intensity * size * zoom: 0.05 * 416 * 2 = 41.6 across and 0.05
        // * 240 * 2 = 24 down.
        EXPECT_LE(std::abs(dx), 41.6);
        EXPECT_LE(std::abs(dy), 24);
        // A single step may happen to have no offset, so movement is collected over the whole run.
        movedX = movedX || dx != 0;
        movedY = movedY || dy != 0;
    }
    EXPECT_TRUE(movedX && movedY);
    // An unforced shake is ignored while one runs; the running one (no callback) ends at rest.
    int ended = 0;
    camera->shake(0.05, 0.5, lang::detached([&] { ++ended; }), false);
    camera->update(1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(camera->flashSprite->get_x(), restX);
    camera->shake(0.05, 0.25, lang::detached([&] { ++ended; }));
    // 0.125 is exact in binary, so two steps add up to precisely 0.25 and the shake ends on the
    // second.
    camera->update(0.125);
    EXPECT_NE(camera->flashSprite->get_x(), restX);
    camera->update(0.125);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(camera->flashSprite->get_x(), restX);
    camera->shake(0.05, 0.5, nullptr, true, ArcAxes::X);
    run(10);
    EXPECT_EQ(camera->flashSprite->get_y(), restY);
    // Unlike a flash, a shake with a duration of 0 does not run its callback, so the count stays
    // at 1.
    camera->shake(0.05, 0, lang::detached([&] { ++ended; }));
    run(2);
    EXPECT_EQ(ended, 1);
}

TEST_F(ArcCameraTest, FillCoversTheVisibleAreaPlusAPixel) {
    camera->fill(0x123456, true, 0.5);
    const auto& batches = camera->canvas->get_graphics()->batches();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    // Vertices are stored one after another with stride floats each, so 2 * stride is where the
    // third one starts, the corner opposite the first.
    int         stride = batches[0].fill->floatsPerVertex();
    EXPECT_EQ(v[0], -1);
    EXPECT_EQ(v[1], -1);
    EXPECT_EQ(v[2 * stride], 417);
    EXPECT_EQ(v[2 * stride + 1], 241);
    EXPECT_FLOAT_EQ(batches[0].fill->uniforms[0].floats[3], 0.5);
}

TEST_F(ArcCameraTest, EffectColoursWithoutAlphaCountAsOpaque) {
    struct Case {
        uint32_t color;
        double   expected;
    };
    // An alpha byte of 0 is read as 255, so the first colour is drawn at the effect's own 0.5.
    // With 0x80 the two multiply: 128 / 255 * 0.5, about 0.25.
    for (Case c : {Case{0x00FF0000, 0.5}, Case{0x80FF0000, 128 * 0.5 / 255}}) {
        camera->canvas->get_graphics()->clear();
        camera->flash(c.color, 1, nullptr, true);
        // The accessor returns a reference, so the flash can be put halfway without running
        // updates.
        test::ArcCameraAccess::flashAlpha(*camera) = 0.5;
        camera->drawFX();
        const auto& batches = camera->canvas->get_graphics()->batches();
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_FLOAT_EQ(batches[0].fill->uniforms[0].floats[3], c.expected);
    }
}

TEST_F(ArcCameraTest, DestroyReturnsEveryPooledPoint) {
    // Spare values in the pools, so everything taken below comes from them.
    ArcPoint::get_pool().preAllocate(64);
    ArcRect::get_pool().preAllocate(8);
    auto sprite = lang::make<ArcObject>();
    // Counted after the object above is made and before the camera, so the difference belongs to
    // the camera alone.
    int  points = ArcPoint::get_pool().get_length();
    int  rects = ArcRect::get_pool().get_length();
    auto extra = lang::make<ArcCamera>();
    extra->follow(target);
    // The second call replaces the first dead zone, so a rectangle not put back at that point
    // would also show in the count.
    extra->follow(target, ArcCameraFollowStyle::PLATFORMER);
    extra->update(0.1);
    extra->destroy();
    EXPECT_EQ(ArcPoint::get_pool().get_length(), points);
    EXPECT_EQ(ArcRect::get_pool().get_length(), rects);
    sprite->destroy();
}

TEST_F(ArcCameraTest, ResetRemovesAndDestroysEveryCameraOnceInOrder) {
    auto saved = ArcG::cameras;
    ArcG::cameras = lang::make<CameraFrontEnd>();
    std::vector<std::shared_ptr<ArcCamera>> cameras{lang::make<ArcCamera>(), lang::make<ArcCamera>(),
                                                    lang::make<ArcCamera>()};
    for (const auto& each : cameras) ArcG::cameras->add(each);
    std::vector<std::shared_ptr<ArcCamera>> removed;
    ArcG::cameras->cameraRemoved->add(lang::detached([&](std::shared_ptr<ArcCamera> which) {
        EXPECT_FALSE(which->flashSprite) << "destroyed before it is announced";
        removed.push_back(which);
    }));
    auto next = lang::make<ArcCamera>();
    ArcG::cameras->reset(next);
    // Comparing the whole lists covers three things at once: no camera is left out, none is
    // announced twice, and the order is that of adding.
    EXPECT_EQ(removed, cameras);
    ASSERT_EQ(ArcG::cameras->list->size(), 1u);
    EXPECT_EQ(ArcG::cameras->list->front(), next);
    EXPECT_EQ(ArcG::camera, next);
    next->destroy();
    ArcG::cameras = saved;
    // reset() moved the global camera to next, which is destroyed by now, so the fixture's camera
    // is put back along with the front end.
    ArcG::camera = camera;
}

}  // namespace
}  // namespace arc
