#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "arc/system/ArcPreloader.h"
#include "dais/HeadlessStage.h"
#include "dais/display/Sprite.h"
#include "dais/events/Event.h"
#include "keel/Clock.h"

namespace {

/// The engine's loading screen on a hidden window of the game's size, on a clock that moves 17 ms a frame.
class LoadingScreen : public testing::Test {
protected:
    void SetUp() override { keel::Clock::install(clock); }
    void TearDown() override {
        if (screen) window.stage->get_root()->removeChild(screen);
        screen = nullptr;
        keel::Clock::install(nullptr);
    }

    void show(double minDisplayTime) {
        screen = arc::make<arc::ArcPreloader>(minDisplayTime);
        screen->addEventListener(dais::Event::UNLOAD, dais::listener(this, &LoadingScreen::onUnload));
        window.stage->get_root()->addChild(screen);
    }
    /// Runs whole frames (enter frame, drawing, present) until the screen hands over; the frame it did so in.
    int framesUntilHandOver() {
        for (int frame = 1; frame <= 100; ++frame) {
            clock->advance(17);
            window.application->runFrames(1);
            if (handedOver) return frame;
        }
        return -1;
    }
    void onUnload(dais::Event&) { handedOver = true; }

    std::shared_ptr<keel::ManualClock> clock = std::make_shared<keel::ManualClock>(0);
    HeadlessStage                      window{832, 480};
    std::shared_ptr<arc::ArcPreloader> screen;
    bool                               handedOver = false;
};

struct HandOverCase {
    double minDisplayTime;
    int    handOverFrame;
};

void PrintTo(const HandOverCase& c, std::ostream* out) {
    *out << "minimum " << c.minDisplayTime << " s";
}

class LoadingScreenHandOver : public LoadingScreen, public testing::WithParamInterface<HandOverCase> {};

TEST_P(LoadingScreenHandOver, ComesOnlyAfterTheScreenWasDrawnAndItsMinimumTimePassed) {
    show(GetParam().minDisplayTime);
    EXPECT_EQ(framesUntilHandOver(), GetParam().handOverFrame);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingScreenHandOver,
                         testing::Values(HandOverCase{0, 2},     // loaded from the start: frame 1 still shows it
                                         HandOverCase{0.1, 6}),  // 6 x 17 ms is the first frame past 100 ms
                         [](const auto& info) {
                             return "MinimumMs" + std::to_string(int(info.param.minDisplayTime * 1000));
                         });

TEST_F(LoadingScreen, IsHiddenOnceFadedOutCompletely) {
    show(0);
    screen->update(0.95);
    EXPECT_TRUE(screen->get_buffer()->get_visible());
    EXPECT_NEAR(screen->get_buffer()->get_alpha(), 0.5, 1e-9);
    screen->update(1);
    EXPECT_FALSE(screen->get_buffer()->get_visible()) << "a screen faded to nothing is not drawn";
}

}  // namespace
