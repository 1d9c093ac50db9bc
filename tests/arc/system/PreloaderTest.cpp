/*
 * Checks the loading screen's hand-over, its fade and its pictures. The fixture puts a preloader
 * on a hidden stage and steps a manual clock together with the application's frames, until the
 * UNLOAD listener sets a flag that the frame loop reads. The fade test skips the frames and passes
 * progress straight to update, and the layout test reads the children as soon as the screen is on
 * the stage. The remaining tests need neither window nor clock: they call the static helpers that
 * make a bitmap or its data from an image class, once with good arguments and once with bad ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "arc/graphics/EmbeddedBitmaps.h"
#include "arc/system/ArcPreloader.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Bitmap.h"
#include "dais/display/BitmapData.h"
#include "dais/display/Sprite.h"
#include "dais/events/Event.h"
#include "keel/Clock.h"
#include "lang/Class.h"
#include "lang/Error.h"

namespace {

/// The engine's loading screen on a hidden window of the game's size, on a clock that moves 17 ms a frame.
class LoadingScreen : public testing::Test {
protected:
    // The manual clock has to be in place before show makes the screen, so that its display time
    // counts from 0 ms.
    void SetUp() override { keel::Clock::install(clock); }
    // Takes the screen off the stage while the window still exists, and uninstalls the clock
    // before the fixture drops it. A test that never called show has no screen to remove.
    void TearDown() override {
        if (screen) window.stage->get_root()->removeChild(screen);
        screen = nullptr;
        keel::Clock::install(nullptr);
    }

    // Takes the minimum in seconds, while the clock counts milliseconds. The listener is attached
    // before the screen joins the stage, so an early UNLOAD could not be missed.
    void show(double minDisplayTime) {
        screen = lang::make<arc::ArcPreloader>(minDisplayTime);
        screen->addEventListener(dais::Event::UNLOAD, lang::detached([this](dais::Event& event) { onUnload(event); }));
        window.stage->get_root()->addChild(screen);
    }
    /// Runs whole frames (enter frame, drawing, present) until the screen hands over; the frame it did so in.
    int framesUntilHandOver() {
        // Frames count from 1, so frame n runs with the clock at n x 17 ms. The limit of 100
        // frames, 1.7 s of clock time, ends the loop for a screen that never hands over; the -1
        // then matches no expected frame.
        for (int frame = 1; frame <= 100; ++frame) {
            // The clock moves first, because the frame that follows has to see the new time.
            clock->advance(17);
            window.application->runFrames(1);
            if (handedOver) return frame;
        }
        return -1;
    }
    // Only records the event; framesUntilHandOver looks at the flag after the whole frame has run.
    void onUnload(dais::Event&) { handedOver = true; }

    std::shared_ptr<keel::ManualClock> clock = std::make_shared<keel::ManualClock>(0);
    HeadlessStage                      window{832, 480};
    std::shared_ptr<arc::ArcPreloader> screen;
    bool                               handedOver = false;
};

// One row of the hand-over test: the minimum time in seconds and the 1-based frame in which UNLOAD
// must arrive.
struct HandOverCase {
    double minDisplayTime;
    int    handOverFrame;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
// failure messages, so it must stay in the namespace of HandOverCase.
void PrintTo(const HandOverCase& c, std::ostream* out) {
    *out << "minimum " << c.minDisplayTime << " s";
}

class LoadingScreenHandOver : public LoadingScreen, public testing::WithParamInterface<HandOverCase> {};

// With a minimum of 0.1 s, frame 5 ends at 85 ms and is still too early, while frame 6 stands at
// 102 ms.
TEST_P(LoadingScreenHandOver, ComesOnlyAfterTheScreenWasDrawnAndItsMinimumTimePassed) {
    show(GetParam().minDisplayTime);
    EXPECT_EQ(framesUntilHandOver(), GetParam().handOverFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingScreenHandOver,
                         testing::Values(HandOverCase{0, 2},     // loaded from the start: frame 1 still shows it
                                         HandOverCase{0.1, 6}),  // 6 x 17 ms is the first frame past 100 ms
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, so seconds become whole milliseconds: 0.1 gives
                             // MinimumMs100. Two cases that truncate to the same millisecond would
                             // clash.
                             return "MinimumMs" + std::to_string(int(info.param.minDisplayTime * 1000));
                         });

// Progress 0.95 leaves the buffer at half alpha and still visible; at 1 it must be switched off,
// not merely left at alpha 0. The tolerance is there because 0.95 has no exact double value.
TEST_F(LoadingScreen, IsHiddenOnceFadedOutCompletely) {
    show(0);
    screen->update(0.95);
    EXPECT_TRUE(screen->get_buffer()->get_visible());
    EXPECT_NEAR(screen->get_buffer()->get_alpha(), 0.5, 1e-9);
    screen->update(1);
    EXPECT_FALSE(screen->get_buffer()->get_visible()) << "a screen faded to nothing is not drawn";
}

TEST(PreloaderPictures, CreateBitmapHandsTheNewBitmapOfTheImageClassToItsCallbackBeforeReturningIt) {
    std::shared_ptr<dais::Bitmap> seen;
    int                           calls = 0;
    auto                          bitmap = arc::ArcBasePreloader::createBitmap(lang::Class::of<arc::GraphicLogoLight>(),
                                                                               [&](const std::shared_ptr<dais::Bitmap>& loaded) {
                                                          ++calls;
                                                          seen = loaded;
                                                          EXPECT_FALSE(loaded->get_smoothing()) << "smoothing off";
                                                          // Moves the bitmap inside the callback, so the check
                                                          // after the call can tell whether the returned
                                                          // object still has the change.
                                                          loaded->set_x(12);
                                                      });
    EXPECT_EQ(calls, 1);
    // Compares the pointers, so the callback must have been given the very object that is returned
    // and not a copy.
    ASSERT_EQ(seen, bitmap);
    EXPECT_EQ(bitmap->get_x(), 12) << "what the callback set stays";
    const auto& data = bitmap->get_bitmapData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->get_width(), 64) << "the image, not a 0 x 0 bitmap";
    EXPECT_EQ(data->get_height(), 64);
    // getPixel leaves out the alpha, so the expected value has colour channels only.
    EXPECT_EQ(data->getPixel(32, 32), 0x006EA1u);
}

TEST(PreloaderPictures, LoadBitmapDataHandsTheNewImageToItsCallbackBeforeReturningIt) {
    std::shared_ptr<dais::BitmapData> seen;
    auto                              data =
        arc::ArcBasePreloader::loadBitmapData(lang::Class::of<arc::GraphicLogoCorners>(),
                                              [&](const std::shared_ptr<dais::BitmapData>& loaded) { seen = loaded; });
    ASSERT_EQ(seen, data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->get_width(), 64);
    // getPixel32 keeps the alpha in its top byte, and the shift by 24 leaves just that byte.
    EXPECT_EQ(data->getPixel32(32, 32) >> 24, 0u) << "the vignette is clear in the middle";
    EXPECT_GT(data->getPixel32(0, 0) >> 24, 0u) << "and dark in the corners";
}

TEST(PreloaderPictures, AClassThatMakesNoBitmapDataOrANullCallbackIsRefused) {
    // Working callbacks, so that the wrong class is the only reason left for the two calls below
    // to throw.
    auto        ignoreBitmap = [](const std::shared_ptr<dais::Bitmap>&) {};
    auto        ignoreData = [](const std::shared_ptr<dais::BitmapData>&) {};
    const auto& notAnImage = lang::Class::of<dais::Sprite>();
    EXPECT_THROW(arc::ArcBasePreloader::createBitmap(notAnImage, ignoreBitmap), lang::Error);
    EXPECT_THROW(arc::ArcBasePreloader::loadBitmapData(notAnImage, ignoreData), lang::Error);
    const auto& image = lang::Class::of<arc::GraphicLogoLight>();
    // Uses try and catch instead of EXPECT_THROW because the message is checked too. ADD_FAILURE
    // is reached only if the call returns without throwing.
    try {
        arc::ArcBasePreloader::createBitmap(image, nullptr);
        ADD_FAILURE() << "a null callback was called";
    } catch (const lang::Error& error) {
        EXPECT_STREQ(error.what(), "Null Function Pointer");
    }
    try {
        arc::ArcBasePreloader::loadBitmapData(image, nullptr);
        ADD_FAILURE() << "a null callback was called";
    } catch (const lang::Error& error) {
        EXPECT_STREQ(error.what(), "Null Function Pointer");
    }
}

TEST_F(LoadingScreen, LightAndCornersAreTheBuiltInImagesSizedToThePicture) {
    show(0);
    const auto& buffer = screen->get_buffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->get_numChildren(), 8);
    // The two image layers by child index. Both start at y 0, and the 240 wide light is centred in
    // the 416 wide picture: (416 - 240) / 2 = 88.
    struct Expected {
        int    child;
        double x, width, height;
    };
    // background, light, bar, text, logo, glow, corners, scan lines; 832 x 480 is 416 x 240 at double size
    for (const Expected& e : {Expected{1, 88, 240, 240}, Expected{6, 0, 416, 240}}) {
        SCOPED_TRACE(e.child);
        // The cast gives null for a child of another type, so a changed layer order stops the test
        // at the next line.
        auto bitmap = std::dynamic_pointer_cast<dais::Bitmap>(buffer->getChildAt(e.child));
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(bitmap->get_bitmapData(), nullptr);
        // The data keeps its 64 pixels while the bitmap is stretched: 240 / 64 is a scale of 3.75
        // and 416 / 64 one of 6.5.
        EXPECT_EQ(bitmap->get_bitmapData()->get_width(), 64) << "the built-in image";
        EXPECT_EQ(bitmap->get_x(), e.x);
        EXPECT_EQ(bitmap->get_y(), 0);
        EXPECT_NEAR(bitmap->get_width(), e.width, 1e-9);
        EXPECT_NEAR(bitmap->get_height(), e.height, 1e-9);
        EXPECT_TRUE(bitmap->get_smoothing());
    }
}

}  // namespace
