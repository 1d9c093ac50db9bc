/*
 * Checks that a flicker toggles an object's visibility at the right times and leaves nothing
 * behind when it ends. A flicker runs on a timer of the global timer manager, so the tests drive
 * it by updating that manager and watching the object. It can end by completing, by being stopped,
 * or through a state switch, a game reset or the engine's teardown; the tests tell these apart by
 * the final visibility and by whether the completion callback ran.
 */
#include "arc/effects/ArcFlicker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/SignalFrontEnd.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"

namespace arc {
namespace {

constexpr double FLICKER_STEP = 1.0 / 60;

class ArcFlickerTest : public ::testing::Test {
protected:
    // The signals must come first, because the timer manager is built on the preStateSwitch
    // signal.
    void SetUp() override {
        ArcG::signals = lang::make<SignalFrontEnd>();
        // The running flickers belong to the engine's plugin list.
        ArcG::plugins = lang::make<PluginFrontEnd>();
        ArcTimer::globalManager = lang::make<ArcTimerManager>(ArcG::signals->preStateSwitch);
        ArcG::elapsed = FLICKER_STEP;
        object = lang::make<ArcObject>(0, 0, 8, 8);
    }
    // Running flickers are cleared while the timer manager and the plugin list they depend on
    // still exist.
    void TearDown() override {
        ArcFlicker::clearAll();
        ArcTimer::globalManager->destroy();
        ArcG::plugins->destroyAll();
        ArcG::plugins = nullptr;
        ArcG::signals = nullptr;
        object->destroy();
    }
    /// Runs the timer manager for that many steps; returns the number of visibility changes seen.
    int run(int steps, double step = FLICKER_STEP) {
        int  toggles = 0;
        bool visible = object->get_visible();
        while (steps-- > 0) {
            ArcTimer::globalManager->update(step);
            if (object->get_visible() != visible) ++toggles;
            visible = object->get_visible();
        }
        return toggles;
    }

    std::shared_ptr<ArcObject> object;
};

TEST_F(ArcFlickerTest, DefaultsToggleTwentyFiveTimesAndEndVisible) {
    int progress = 0, completions = 0;
    ArcFlicker::flicker(object, 1, 0.04, true, true, lang::detached([&completions](ArcFlicker*) { ++completions; }),
                        lang::detached([&progress](ArcFlicker*) { ++progress; }));
    EXPECT_TRUE(ArcFlicker::isFlickering(object.get()));
    // Two steps make 0.033 s, short of the 0.04 s interval.
    EXPECT_EQ(run(2), 0);  // the first interval has not ended yet
    run(120);
    EXPECT_EQ(progress, 25);
    EXPECT_EQ(completions, 1);
    // 25 toggles, an odd number, would leave the object hidden; the end visibility passed as true
    // is what shows it again.
    EXPECT_TRUE(object->get_visible());
    EXPECT_FALSE(ArcFlicker::isFlickering(object.get()));
}

TEST_F(ArcFlickerTest, LoopCountIsTruncated) {
    struct Case {
        double duration, interval;
        int    loops;
    };
    // The count is duration / interval cut to an integer. In floating point 0.3 / 0.1 comes out
    // just below 3 and gives 2; 0.05 / 0.1 = 0.5 gives 0, the same count as the endless duration
    // of 0.
    for (Case c : {Case{1, 0.04, 25}, Case{0.3, 0.1, 2}, Case{0.05, 0.1, 0}, Case{0, 0.1, 0}}) {
        auto flicker = ArcFlicker::flicker(object, c.duration, c.interval);
        EXPECT_EQ(flicker->timer->loops, c.loops) << c.duration << " / " << c.interval;
        ArcFlicker::stopFlickering(object.get());
    }
}

TEST_F(ArcFlickerTest, EndlessFlickerBlinksUntilStopped) {
    int completions = 0;
    ArcFlicker::flicker(object, 0, 0.1, false, true, lang::detached([&completions](ArcFlicker*) { ++completions; }));
    // Ten seconds at an interval of 0.1 s; the bound is kept loose because steps and intervals do
    // not line up.
    EXPECT_GT(run(600), 50);
    EXPECT_TRUE(ArcFlicker::isFlickering(object.get()));
    ArcFlicker::stopFlickering(object.get());
    EXPECT_TRUE(object->get_visible());
    // Being stopped is not completing: the object is shown again, but the callback does not run.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ArcFlicker::isFlickering(object.get()));
}

TEST_F(ArcFlickerTest, LongFrameTogglesOnceButCountsEveryLoop) {
    auto flicker = ArcFlicker::flicker(object, 1, 0.04, false);
    // A step of 0.1 s holds two intervals of 0.04 s. Toggling for both would bring the object back
    // to visible and the count to 0.
    EXPECT_EQ(run(1, 0.1), 1);
    EXPECT_EQ(flicker->timer->get_elapsedLoops(), 2);
}

TEST_F(ArcFlickerTest, IntervalOfZeroUsesTheFrameTime) {
    ArcG::elapsed = 0.25;
    auto flicker = ArcFlicker::flicker(object, 1, 0);
    // The frame time stands in for the interval before the loops are counted, so 1 / 0.25 gives 4
    // and there is no division by zero.
    EXPECT_DOUBLE_EQ(flicker->interval, 0.25);
    EXPECT_EQ(flicker->timer->loops, 4);
}

TEST_F(ArcFlickerTest, RunningFlickerIsKeptWithoutForceRestart) {
    auto first = ArcFlicker::flicker(object, 1, 0.04, false);
    // The last argument turns off the forced restart, so the running flicker comes back unchanged
    // and the new duration, interval and end visibility are ignored. The default, used further
    // down, restarts.
    auto again = ArcFlicker::flicker(object, 5, 0.5, true, false);
    EXPECT_EQ(again, first);
    EXPECT_DOUBLE_EQ(first->duration, 1);
    EXPECT_FALSE(first->endVisibility);
    auto restarted = ArcFlicker::flicker(object, 5, 0.5);
    EXPECT_DOUBLE_EQ(restarted->duration, 5);
    EXPECT_TRUE(ArcFlicker::isFlickering(object.get()));
}

TEST_F(ArcFlickerTest, CompletionMayStartANewFlickerOnTheSameObject) {
    int                  rounds = 0;
    // The callback passes itself on, so it captures its own variable by reference; that variable
    // must outlive the flickers that use it.
    ArcFlicker::Callback again = lang::detached([&](ArcFlicker*) {
        if (++rounds < 2) ArcFlicker::flicker(object, 0.2, 0.04, false, true, again);
    });
    ArcFlicker::flicker(object, 0.2, 0.04, true, true, again);
    run(20);
    EXPECT_EQ(rounds, 1);
    // 20 steps are 0.33 s: the first flicker of 0.2 s has ended, and the one started in its
    // completion is still running. It must not be swept away by the cleanup of the first.
    EXPECT_TRUE(ArcFlicker::isFlickering(object.get()));
    run(20);
    EXPECT_EQ(rounds, 2);
    EXPECT_FALSE(ArcFlicker::isFlickering(object.get()));
    EXPECT_FALSE(object->get_visible());
}

/// Watches a flicker and lets its only owner drop it when the flicker completes.
class Watcher : public ArcObject {
public:
    void completed(ArcFlicker*) {
        // This may release the last reference to the watcher while its method is still running.
        // The two members used on the next line are readable only if the caller keeps the object
        // alive during the call.
        owner->reset();
        seen->push_back(name);
    }
    std::shared_ptr<Watcher>* owner = nullptr;
    std::vector<std::string>* seen = nullptr;
    std::string               name = "completed";
};

TEST_F(ArcFlickerTest, ACompletionMayDropTheObjectItIsBoundTo) {
    std::vector<std::string>     seen;
    auto                         watcher = lang::make<Watcher>();
    // A weak reference shows whether the watcher is gone without keeping it alive itself.
    const std::weak_ptr<Watcher> gone = watcher;
    watcher->owner = &watcher;
    watcher->seen = &seen;
    ArcFlicker::flicker(object, 0.08, 0.04, true, true, ArcFlicker::Callback::bind(watcher.get(), &Watcher::completed));
    run(6);
    EXPECT_EQ(seen, std::vector<std::string>{"completed"});
    EXPECT_TRUE(gone.expired());
}

TEST_F(ArcFlickerTest, StateSwitchStopsEveryFlicker) {
    auto other = lang::make<ArcObject>();
    ArcFlicker::flicker(object, 0, 0.04, false);
    ArcFlicker::flicker(other, 5, 0.04, false);
    run(3);
    EXPECT_FALSE(object->get_visible());
    ArcG::signals->preStateSwitch->dispatch();
    EXPECT_FALSE(ArcFlicker::isFlickering(object.get()));
    EXPECT_FALSE(ArcFlicker::isFlickering(other.get()));
    // Both flickers were started with an end visibility of false, yet being stopped by the switch
    // leaves the object visible.
    EXPECT_TRUE(object->get_visible());
    EXPECT_EQ(ArcTimer::globalManager->numTimers(), 0u);
    // A new flicker after the switch runs as usual.
    ArcFlicker::flicker(object, 0.08, 0.04, false);
    run(6);
    EXPECT_FALSE(object->get_visible());
    EXPECT_FALSE(ArcFlicker::isFlickering(object.get()));
    other->destroy();
}

TEST_F(ArcFlickerTest, NoRunningFlickerOutlivesAGameResetOrTheEnginesTeardown) {
    struct Case {
        const char*           what;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"game reset", [] { ArcG::signals->preGameReset->dispatch(); }},
        {"teardown",
         [] {
             ArcG::plugins->destroyAll();
             // A new plugin list is needed at once, for the flicker started below and for the
             // fixture's teardown.
             ArcG::plugins = lang::make<PluginFrontEnd>();
         }},
    };
    for (const Case& c : cases) {
        auto blinking = lang::make<ArcObject>(0, 0, 8, 8);
        ArcFlicker::flicker(blinking, 10, 0.04, false);
        ArcTimer::globalManager->update(0.05);
        const std::weak_ptr<ArcObject> gone = blinking;
        // From here on the running flicker is what keeps the object alive, so the weak reference
        // expires only if ending the run really lets go of the flicker's hold on it.
        blinking.reset();
        c.end();
        EXPECT_TRUE(gone.expired()) << c.what;
        // The next run's flickers run as usual.
        ArcFlicker::flicker(object, 0.08, 0.04, false);
        run(6);
        EXPECT_FALSE(object->get_visible()) << c.what;
        EXPECT_FALSE(ArcFlicker::isFlickering(object.get())) << c.what;
    }
}

}  // namespace
}  // namespace arc
