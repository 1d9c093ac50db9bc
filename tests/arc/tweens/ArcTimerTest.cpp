/*
 * Feeds timers hand-picked elapsed seconds through a manager and checks loop counts, callbacks and
 * list membership without a real clock. A timer joins its manager's list when started and leaves
 * it once its loops are used up or it is cancelled; callbacks run from the manager's update, after
 * the listed timers have been advanced. The fixture also owns the state-switch signal its manager
 * listens to, so tests can dispatch it. The last two tests do without the fixture: one expects an
 * unowned manager to be refused, the other sets the static global manager and has to clear it
 * again.
 */
#include "arc/tweens/ArcTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/tweens/ArcTimerManager.h"
#include "lang/Error.h"

using namespace arc;

namespace {

struct Timers : testing::Test {
    std::shared_ptr<ArcSignal0>      preStateSwitch = lang::make<ArcSignal0>();
    // Must stay declared after preStateSwitch: members are initialised in declaration order, and
    // the manager is built from the signal.
    std::shared_ptr<ArcTimerManager> manager = lang::make<ArcTimerManager>(preStateSwitch);

    std::shared_ptr<ArcTimer> timer() { return lang::make<ArcTimer>(manager.get()); }
    void                      steps(int count, double elapsed) {
                             while (count-- > 0) manager->update(elapsed);
    }
};

}  // namespace

TEST_F(Timers, DefaultStartIsOneSecondOneLoop) {
    auto t = timer();
    t->start();
    steps(3, 0.25);
    EXPECT_FALSE(t->finished);
    EXPECT_DOUBLE_EQ(t->get_progress(), 0.75);
    steps(1, 0.25);
    EXPECT_TRUE(t->finished);
    EXPECT_FALSE(t->active);
    EXPECT_EQ(manager->numTimers(), 0u);
}

TEST_F(Timers, NegativeTimeAndLoopsCountAsPositive) {
    auto t = timer();
    int  calls = 0;
    t->start(-2, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++calls; })), -3);
    // Twelve steps of 0.5 make 6 seconds, which is three loops of 2 seconds: -2 and -3 act as 2
    // and 3.
    steps(12, 0.5);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(t->finished);
}

TEST_F(Timers, OneStepCanCompleteSeveralLoopsButCallsBackOnce) {
    auto t = timer();
    int  calls = 0;
    t->start(0.1, ArcTimer::Callback(lang::detached([&](ArcTimer* seen) {
                 ++calls;
                 EXPECT_EQ(seen->get_elapsedLoops(), 3);
                 EXPECT_EQ(seen->get_loopsLeft(), 0);
                 EXPECT_TRUE(seen->finished);
             })),
             3);
    // 0.35 covers three loops of 0.1 and leaves 0.05 as elapsed time. The single callback already
    // sees the final state, with no loops left.
    manager->update(0.35);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(t->get_elapsedTime(), 0.05, 1e-9);
}

TEST_F(Timers, FiveShortLoopsCallBackWithCountdown) {
    auto             t = timer();
    std::vector<int> loopsLeft;
    t->start(0.15,
             ArcTimer::Callback(lang::detached([&](ArcTimer* seen) { loopsLeft.push_back(seen->get_loopsLeft()); })),
             5);
    // Sixty steps make about one second, more than the 0.75 that five loops need, so the missing
    // sixth entry shows that the timer stopped by itself.
    steps(60, 1.0 / 60);
    EXPECT_EQ(loopsLeft, (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST_F(Timers, ResetInTheCallbackRepeatsIndefinitely) {
    auto t = timer();
    int  calls = 0;
    t->start(2, ArcTimer::Callback(lang::detached([&](ArcTimer* seen) {
                 ++calls;
                 seen->reset(2);
             })));
    // 6.5 seconds hold the ends at 2, 4 and 6. Each reset inside the callback puts the one-loop
    // timer back to work, and it must still have exactly one list entry afterwards.
    steps(13, 0.5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(manager->numTimers(), 1u);
}

TEST_F(Timers, RestartingARunningTimerKeepsOneEntry) {
    auto t = timer();
    int  first = 0, second = 0;
    t->start(1, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++first; })));
    steps(3, 0.25);
    t->start(1, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++second; })));
    EXPECT_EQ(manager->numTimers(), 1u);
    steps(4, 0.25);
    // The second start replaced the callback, so the first one is lost even though its run had
    // reached 0.75.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Timers, EndlessTimersCountLoopsLeftBelowZero) {
    auto             t = timer();
    std::vector<int> loopsLeft;
    t->start(1, ArcTimer::Callback(lang::detached([&](ArcTimer* seen) { loopsLeft.push_back(seen->get_loopsLeft()); })),
             0);
    steps(3, 1);
    t->cancel();
    steps(3, 1);
    // Zero loops means endless. Loops left is the loop count minus the loops done, so 0 - 1 gives
    // -1 after the first; the steps after the cancel add nothing.
    EXPECT_EQ(loopsLeft, (std::vector<int>{-1, -2, -3}));
}

TEST_F(Timers, AZeroLengthTimerLoopsOncePerStep) {
    auto t = timer();
    int  calls = 0;
    t->start(0, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++calls; })), 0);
    manager->update(1.0 / 60);
    EXPECT_EQ(t->get_elapsedLoops(), 1);
    // Even a step of zero seconds completes a loop, which brings the calls to 1 + 2 = 3. Progress
    // is read as 0, with no division by the zero length.
    steps(2, 0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(t->get_progress(), 0);
}

TEST_F(Timers, RemovalSwapsTheLastTimerIntoPlace) {
    std::vector<std::string>  order;
    const char*               names[] = {"A", "B", "C", "D"};
    std::shared_ptr<ArcTimer> timers[4];
    for (int i = 0; i < 4; ++i) {
        timers[i] = timer();
        // Copied into the callback by value, because this string ends with the loop pass while the
        // callback runs later.
        std::string name = names[i];
        timers[i]->start(1, ArcTimer::Callback(lang::detached([&order, name](ArcTimer*) { order.push_back(name); })),
                         0);
    }
    // The list A, B, C, D becomes A, D, C: the last entry fills the gap, so removal does not keep
    // the starting order.
    timers[1]->cancel();
    manager->update(1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "D", "C"}));
}

TEST_F(Timers, ATimerCancelledByAnEarlierCallbackOfTheStepStillCallsBack) {
    auto first = timer(), second = timer();
    int  secondCalls = 0;
    first->start(1, ArcTimer::Callback(lang::detached([&](ArcTimer*) { second->cancel(); })), 0);
    second->start(1, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++secondCalls; })), 0);
    steps(3, 1);
    // Both complete in the first step, and the cancel comes too late to withhold the second
    // callback there. It does stop the calls in steps two and three.
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(Timers, ResetKeepsOrChangesTheDuration) {
    auto t = timer();
    int  calls = 0;
    t->start(2, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++calls; })), 2);
    manager->update(1);
    t->reset();
    EXPECT_EQ(t->time, 2);
    EXPECT_EQ(t->get_elapsedTime(), 0);
    // A reset with a length changes only the time; the two loops stay, so two steps of 0.5 give
    // two calls.
    t->reset(0.5);
    EXPECT_EQ(t->time, 0.5);
    EXPECT_EQ(t->loops, 2);
    steps(2, 0.5);
    EXPECT_EQ(calls, 2);
}

TEST_F(Timers, DestroyedTimersFinishSilently) {
    auto t = timer();
    int  calls = 0;
    t->start(1, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++calls; })));
    t->destroy();
    steps(2, 1);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(calls, 0);
}

TEST_F(Timers, AStateSwitchDropsTimersThatCanBeStartedAgain) {
    auto old = timer();
    int  calls = 0;
    old->start(1, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++calls; })), 0);
    preStateSwitch->dispatch();
    EXPECT_EQ(manager->numTimers(), 0u);
    steps(2, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(old->active);  // dropped, not cancelled

    // The dropped timer still reads as active, so start has to list it again whatever that flag
    // says; otherwise the update below would not reach it.
    old->start(1, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++calls; })), 1);
    manager->update(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Timers, CompleteAllRunsFiniteTimersToTheirEnd) {
    auto finite = timer(), endless = timer(), stubborn = timer();
    int  finiteCalls = 0, endlessCalls = 0, stubbornCalls = 0;
    finite->start(5, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++finiteCalls; })), 3);
    endless->start(5, ArcTimer::Callback(lang::detached([&](ArcTimer*) { ++endlessCalls; })), 0);
    stubborn->start(5, ArcTimer::Callback(lang::detached([&](ArcTimer* seen) {
                        ++stubbornCalls;
                        seen->reset();
                    })),
                    2);
    manager->completeAll();
    // Here the callback runs once for each remaining loop, unlike an update that covers several
    // loops at once.
    EXPECT_EQ(finiteCalls, 3);
    EXPECT_TRUE(finite->finished);
    EXPECT_EQ(endlessCalls, 0);
    // A callback that resets its timer cannot keep completeAll going: the calls stop at the two
    // loops the timer had.
    EXPECT_EQ(stubbornCalls, 2);
}

TEST_F(Timers, ADestroyedManagerStopsListeningAndAdvancesNothing) {
    auto t = timer();
    t->start(1, nullptr, 0);
    manager->destroy();
    EXPECT_EQ(manager->numTimers(), 0u);
    EXPECT_EQ(preStateSwitch->numListeners(), 0u);
    auto dropped = lang::make<ArcTimerManager>(preStateSwitch);
    // Releases the last owner without calling destroy first, so destruction alone must remove the
    // listener too.
    dropped.reset();
    EXPECT_EQ(preStateSwitch->numListeners(), 0u);
}

// A timer that kept no link to such a manager would join nothing when started and never fire.
TEST(ArcTimerManagerLink, AManagerThatNoSharedOwnerHoldsIsRefused) {
    ArcTimerManager unheld;
    try {
        lang::make<ArcTimer>(&unheld);
        FAIL() << "no throw";
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "A timer's manager must be held by a shared owner");
    }
}

TEST(ArcTimerGlobal, TimersWithoutAManagerJoinTheGlobalOne) {
    ArcTimer::globalManager = lang::make<ArcTimerManager>();
    auto t = lang::make<ArcTimer>();
    t->start();
    EXPECT_EQ(ArcTimer::globalManager->numTimers(), 1u);
    // The pointer is static and would outlive the test, so the manager is destroyed through it
    // first and the pointer cleared after.
    ArcTimer::globalManager->destroy();
    ArcTimer::globalManager = nullptr;
}
