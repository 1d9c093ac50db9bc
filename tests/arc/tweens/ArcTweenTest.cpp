/*
 * Follows single tweens and chains of them through their whole life: options, delays, repeated
 * runs, cancelling, destroying and access to fields by name. Tests advance the global manager in
 * fixed steps and compare exact lists: `journal` holds the callbacks in the order they ran,
 * `values` the numbers a recorded tween produced. A tween made by the static shortcut is listed
 * and running at once, while one made directly is neither until it is added or started. Handing a
 * tween to `then` takes it off the list until the tween before it ends or is cancelled.
 */
#include "arc/tweens/ArcTween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "arc/tweens/TweenFixture.h"
#include "arc/tweens/misc/NumTween.h"
#include "lang/Num.h"
#include "lang/PropertyTable.h"

namespace arc {
namespace {

using Journal = std::vector<std::string>;

class ArcTweenTest : public test::TweenFixture {
protected:
    /// A callback that records its name and the tween's scale.
    TweenCallback noteScale(const std::string& name) {
        // Captures the name by value, since the callback outlives this call, and reads the scale
        // when it runs, not when it is made.
        return lang::detached(
            [this, name](ArcTween* t) { journal.push_back(name + " " + lang::num::formatFloat(t->scale)); });
    }
    /// A number tween from 0 to 10 whose values are recorded in `values`.
    std::shared_ptr<NumTween> recorded(double duration, TweenOptions options = {}) {
        return ArcTween::num(0, 10, duration, options, lang::detached([this](double v) { values.push_back(v); }));
    }
    // Shared by all recorded tweens of a test, in the order they were stepped, so a second tween's
    // numbers follow the first's unless the list is cleared.
    std::vector<double> values;
};

TEST_F(ArcTweenTest, DefaultOptionsGiveAOneShotLinearTweenOnTheGlobalManager) {
    auto t = lang::make<ArcTween>();
    EXPECT_EQ(t->get_type(), ArcTween::ONESHOT);
    EXPECT_FALSE(t->backward);
    EXPECT_FALSE(t->ease);
    EXPECT_FALSE(t->onComplete);
    EXPECT_EQ(t->get_startDelay(), 0);
    EXPECT_EQ(t->get_loopDelay(), 0);
    EXPECT_FALSE(t->get_active()) << "inactive until started";
    EXPECT_EQ(t->get_manager(), manager);
    EXPECT_FALSE(listed(t)) << "in no list until added";
}

TEST_F(ArcTweenTest, TypeValuesAreNormalisedAndSetBackward) {
    struct Case {
        int  given, stored;
        bool backward;
    };
    // The value 16 sets backward, alone or combined as in 24 and 20. Where no kind is given one is
    // filled in: 0 is stored as 8 and 16 as 17; the other values are kept as they are.
    for (const Case& c : {Case{0, 8, false}, Case{16, 17, true}, Case{24, 24, true}, Case{4, 4, false},
                          Case{20, 20, true}, Case{1, 1, false}}) {
        auto t = lang::make<ArcTween>(TweenOptions{.type = c.given});
        EXPECT_EQ(t->get_type(), c.stored) << c.given;
        EXPECT_EQ(t->backward, c.backward) << c.given;
        // Backward is derived from the type each time it is set, so it cannot linger from the
        // earlier value.
        t->set_type(ArcTween::LOOPING);
        EXPECT_FALSE(t->backward) << "a later type resets backward";
    }
}

TEST_F(ArcTweenTest, NegativeDelaysAreStoredAsTheirAbsoluteValues) {
    auto t = lang::make<ArcTween>(TweenOptions{.startDelay = -0.5, .loopDelay = -2});
    EXPECT_EQ(t->get_startDelay(), 0.5);
    EXPECT_EQ(t->get_loopDelay(), 2);
}

TEST_F(ArcTweenTest, AStartDelayHoldsTheRunAndOnStartWaitsUntilTheClockIsPastIt) {
    recorded(1, {.onStart = noteScale("start"),
                 .onUpdate = noteScale("update"),
                 .onComplete = noteScale("complete"),
                 .startDelay = 0.5});
    // At 0.25 the clock is short of the delay, so only the value function runs. At 0.5 it equals
    // the delay: onUpdate runs at scale 0, but onStart needs the clock past the delay and comes at
    // 0.75, with scale 0.25. The end is at 0.5 + 1 = 1.5, where onComplete runs without an
    // onUpdate before it.
    step(0.25, 6);
    EXPECT_EQ(journal, (Journal{"update 0", "start 0.25", "update 0.25", "update 0.5", "update 0.75", "complete 1"}));
    EXPECT_EQ(values, (std::vector<double>{0, 0, 2.5, 5, 7.5, 10})) << "the first step only advances the clock";
}

TEST_F(ArcTweenTest, TheLastStepLandsExactlyOnTheEndWhateverTheEase) {
    auto t = recorded(1, {.ease = ArcEase::expoOut});
    step(0.5);
    EXPECT_DOUBLE_EQ(values.back(), 10 * ArcEase::expoOut(0.5));
    // Takes the clock to 1.25 of a run of 1. The end value is set outright rather than computed
    // from the ease.
    step(0.75);
    EXPECT_EQ(values.back(), 10) << "expoOut(1.25) would be short of 1";
}

TEST_F(ArcTweenTest, AZeroDurationTweenNeverRunsAndStopsAChainThere) {
    auto zero = ArcTween::num(0, 1, 0, {.onStart = note("zero")});
    EXPECT_FALSE(zero->get_active());
    auto a = recorded(0.5);
    auto b = ArcTween::num(0, 1, 0.5, {.onStart = note("b")});
    // The pause is itself a tween of zero length. It is added when a ends but does not run, so it
    // has no end that could hand over to b.
    a->wait(0)->then(b);
    step(0.25, 8);
    EXPECT_EQ(journal, Journal{}) << "neither the zero tween nor what follows the zero wait ever starts";
    EXPECT_EQ(manager->get_tweens().size(), 2u) << "the zero tween and the zero wait stay listed, inactive";
}

TEST_F(ArcTweenTest, LoopingRunsCountExecutionsAndEveryLaterRunWaitsTheFullLoopDelay) {
    auto t = recorded(
        1, {.type = ArcTween::LOOPING, .onStart = note("start"), .onComplete = note("complete"), .loopDelay = 0.5});
    // The first run ends at 1.5, half a second late, and the next begins from a clock of zero.
    step(0.75, 2);
    EXPECT_EQ(t->executions, 1);
    EXPECT_TRUE(t->get_active());
    // The new run's clock is 0.75, less the loop delay of 0.5: a quarter of the run, hence 2.5.
    step(0.75);
    EXPECT_EQ(values.back(), 2.5) << "the overshoot of the run before is not carried over";
    // The second run ends when its clock reaches 0.5 + 1 = 1.5, in the first of these steps; the
    // second of them begins run three, which gives the last "start".
    step(0.75, 2);
    EXPECT_EQ(t->executions, 2);
    EXPECT_EQ(journal, (Journal{"start", "complete", "start", "complete", "start"}));
    EXPECT_TRUE(listed(t));
}

TEST_F(ArcTweenTest, PingPongAlternatesDirectionAndBackwardStartsTheOtherWay) {
    recorded(1, {.type = ArcTween::PINGPONG});
    step(0.5, 6);
    EXPECT_EQ(values, (std::vector<double>{5, 10, 5, 0, 5, 10}));
    values.clear();
    // The first ping-pong tween would go on forever and add its numbers to those of the backward
    // one.
    manager->clear();
    recorded(1, {.type = ArcTween::PINGPONG | ArcTween::BACKWARD});
    step(0.5, 4);
    EXPECT_EQ(values, (std::vector<double>{5, 0, 5, 10}));
}

TEST_F(ArcTweenTest, AOneShotBackwardTweenRunsFromEndToStartAndLeaves) {
    auto t = recorded(1, {.type = ArcTween::ONESHOT | ArcTween::BACKWARD});
    step(0.5, 2);
    EXPECT_EQ(values, (std::vector<double>{5, 0}));
    // Scale follows the direction too: a backward run goes from 1 to 0, so a finished one reads 0,
    // not 1.
    EXPECT_EQ(t->scale, 0);
    EXPECT_FALSE(listed(t));
}

TEST_F(ArcTweenTest, ATypeWithTwoKindsNeverLeavesAndFinishesOnEveryLaterStep) {
    auto t = recorded(0.5, {.type = ArcTween::LOOPING | ArcTween::PINGPONG, .onComplete = note("complete")});
    // The run ends in step 2. A combined type is neither restarted nor removed, so the clock stays
    // past the end, and steps 3, 4 and 5 each complete again: four executions.
    step(0.25, 5);
    EXPECT_EQ(t->executions, 4);
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_TRUE(t->get_active());
    EXPECT_TRUE(listed(t));
}

TEST_F(ArcTweenTest, PersistStopsAndStaysListedUntilStartedAgain) {
    auto t = recorded(0.5, {.type = ArcTween::PERSIST});
    step(0.25, 3);
    EXPECT_FALSE(t->get_active());
    EXPECT_TRUE(t->finished);
    EXPECT_TRUE(listed(t));
    EXPECT_EQ(values.size(), 2u) << "an inactive tween is not stepped";
    // Starting is enough here, with no second add, because the tween kept its place in the list.
    // The clock begins anew, so 0.25 of 0.5 gives 5.
    t->start();
    step(0.25);
    EXPECT_EQ(values.back(), 5);
}

TEST_F(ArcTweenTest, CancelHandsOverToTheChainWithoutOnComplete) {
    auto a = recorded(1, {.onComplete = note("a.complete")});
    auto b = ArcTween::num(0, 1, 1, {.onStart = note("b.start")});
    a->then(b);
    step(0.5);
    // Half way through a. The hand-over happens inside this call, but b's onStart waits for the
    // next step, as b has not been stepped yet.
    a->cancel();
    EXPECT_TRUE(b->get_active()) << "the next tween starts at once";
    EXPECT_TRUE(listed(b));
    EXPECT_FALSE(listed(a));
    EXPECT_EQ(a->get_manager(), nullptr) << "destroyed";
    EXPECT_EQ(a->executions, 0);
    step(0.5);
    EXPECT_EQ(journal, Journal{"b.start"});
}

TEST_F(ArcTweenTest, CancelChainStopsTheTweensAlreadyHandedOverAndThoseQueued) {
    // Persistent, so it still knows the tween it handed over to (a one-shot tween is destroyed at its end).
    auto a = ArcTween::num(0, 1, 0.5, {.type = ArcTween::PERSIST});
    auto b = ArcTween::num(0, 1, 1, {.onStart = note("b.start"), .onComplete = note("b.complete")});
    auto c = ArcTween::num(0, 1, 0.5, {.onStart = note("c.start")});
    a->then(b)->then(c);
    // The first step ends a and starts b; the second brings b half way, so b is running and c
    // still queued when the chain is cancelled.
    step(0.5, 2);
    EXPECT_TRUE(b->get_active());
    a->cancelChain();
    step(0.5, 4);
    EXPECT_EQ(journal, Journal{"b.start"});
    EXPECT_TRUE(manager->get_tweens().empty());
}

TEST_F(ArcTweenTest, CancelChainOnARunningTweenStartsNothingQueued) {
    auto a = ArcTween::num(0, 1, 1, {.onComplete = note("a.complete")});
    // The test keeps no pointer to the second tween, so from here on it depends on the chain to
    // hold it.
    a->then(ArcTween::num(0, 1, 0.5, {.onStart = note("b.start")}));
    step(0.5);
    a->cancelChain();
    step(0.5, 4);
    EXPECT_EQ(journal, Journal{});
    EXPECT_TRUE(manager->get_tweens().empty());
}

/// A tween whose destroy runs a hook of the test's.
class DestroyHook : public NumTween {
public:
    // Run at most once, after the base class has done its own destroying; empty means nothing
    // extra happens.
    std::function<void()> hook;

    void onDestroy() override {
        NumTween::onDestroy();
        // Empties the hook before calling it, so a destroy that comes round again finds nothing to
        // run.
        if (auto act = std::exchange(hook, nullptr)) act();
    }
};

TEST_F(ArcTweenTest, CancelChainReadsNothingOfATweenThatTheNextTweensDestroyLetGo) {
    // Outside any frame, so a tween whose last owner goes is freed at once unless the cancel holds it.
    auto a = ArcTween::num(0, 1, 0.5, {.type = ArcTween::PERSIST});
    auto b = lang::make<DestroyHook>(TweenOptions{.onStart = note("b.start")}, manager);
    b->tween(0, 1, 1);
    // Calling tween made b active. Removing it without destroying stops it but keeps its
    // callbacks, so that a can start it at the hand-over.
    manager->remove(b, false);
    // Watches a without owning it, so that expiry shows when the last owner has gone.
    std::weak_ptr<ArcTween> watched = a;
    a->then(b);
    step(0.5, 2);
    ASSERT_TRUE(b->get_active());
    // Drops both owners of a, the manager's list and the test's variable, while a's own
    // cancelChain is still running, because that call is what destroys b.
    b->hook = [&] {
        manager->remove(watched.lock(), false);
        a = nullptr;
    };
    // A plain pointer keeps the call possible without adding an owner, which would hide the very
    // case under test.
    ArcTween* const cancelled = a.get();
    cancelled->cancelChain();
    EXPECT_TRUE(watched.expired()) << "the dropped tween goes once its cancel returns";
    step(0.5, 2);
    EXPECT_EQ(journal, Journal{"b.start"});
    EXPECT_TRUE(manager->get_tweens().empty());
}

TEST_F(ArcTweenTest, ChainsRunInOrderAndAChainedTweensOwnChainComesFirst) {
    auto a = ArcTween::num(0, 1, 0.5, {.onStart = note("a")});
    auto b = ArcTween::num(0, 1, 0.5, {.onStart = note("b")});
    auto x = ArcTween::num(0, 1, 0.5, {.onStart = note("x")});
    auto c = ArcTween::num(0, 1, 0.5, {.onStart = note("c")});
    b->then(x);
    // x hangs on b and c on a's chain, so c has to wait for x as well, not only for b.
    a->then(b)->then(c);
    step(0.25, 16);
    EXPECT_EQ(journal, (Journal{"a", "b", "x", "c"}));
}

TEST_F(ArcTweenTest, WaitPausesTheChain) {
    auto a = ArcTween::num(0, 1, 0.5, {.onComplete = note("a.complete")});
    auto b = ArcTween::num(0, 1, 0.5, {.onStart = note("b.start")});
    a->wait(0.5)->then(b);
    for (int i = 1; i <= 5; ++i) {
        // The step's callbacks are logged before its number, so an entry in front of "2" happened
        // in step 2.
        step(0.25);
        journal.push_back(std::to_string(i));
    }
    // a ends in step 2; the pause, added then, runs steps 3 and 4; b begins in step 5.
    EXPECT_EQ(journal, (Journal{"1", "a.complete", "2", "3", "4", "b.start", "5"}));
}

TEST_F(ArcTweenTest, ThenStopsARunningTweenWhichLaterRunsFromItsStart) {
    auto a = ArcTween::num(0, 1, 0.5);
    auto b = recorded(1);
    step(0.25);
    EXPECT_EQ(values, std::vector<double>{2.5});
    a->then(b);
    EXPECT_FALSE(b->get_active());
    EXPECT_TRUE(b->finished);
    EXPECT_FALSE(listed(b));
    EXPECT_EQ(b->get_manager(), manager) << "not destroyed";
    // Here a ends and b is listed again, after the walk is over; b's first new value therefore
    // comes one step later.
    step(0.25);
    EXPECT_EQ(values, std::vector<double>{2.5}) << "b waits for a";
    step(0.25);
    EXPECT_EQ(values, (std::vector<double>{2.5, 2.5})) << "b starts over";
}

TEST_F(ArcTweenTest, ATweenAppendedToADestroyedTweenNeverStarts) {
    auto a = ArcTween::num(0, 1, 0.5);
    a->cancel();
    auto b = ArcTween::num(0, 1, 0.5, {.onStart = note("b")});
    // b was listed and ready to run when made. The chain takes it off the list, and a, being
    // destroyed, has no end left that could start it.
    a->then(b);
    step(0.25, 6);
    EXPECT_EQ(journal, Journal{});
}

TEST_F(ArcTweenTest, ALoopMadeInactiveInOnCompleteWaitsAndStartsWhenMadeActive) {
    auto t = recorded(0.5, {.type = ArcTween::LOOPING});
    // Acts between the end of one run and the start of the next: the loop stays listed but is not
    // stepped, so no new run can begin.
    t->onComplete = [](ArcTween* self) { self->set_active(false); };
    step(0.25, 2);
    EXPECT_EQ(values.size(), 2u);
    step(0.25, 3);
    EXPECT_EQ(values.size(), 2u) << "the next run waits";
    // Otherwise the next completion would switch the loop off again.
    t->onComplete = nullptr;
    t->set_active(true);
    step(0.25);
    EXPECT_EQ(values.back(), 5) << "the run begins from the start";
}

// A destroyed tween takes no further part: the end of its run stops at the completion that destroyed it, or, when an
// earlier tween's completion in the same step destroyed it, at once.
TEST_F(ArcTweenTest, ALoopDestroyedAtTheEndOfItsRunIsNotStartedAgain) {
    struct Case {
        const char* what;
        bool        byAnEarlierTween;
    };
    const std::vector<Case> cases = {
        {"its own completion destroys it", false},
        {"the completion of a tween before it destroys it", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<NumTween> loop;
        // Made before the loop, so it stands ahead of it in the list and completes first in the
        // same step. It captures the variable by reference, as the loop does not exist yet.
        if (c.byAnEarlierTween)
            ArcTween::num(0, 1, 0.5, {.onComplete = lang::detached([&loop](ArcTween*) { loop->destroy(); })});
        loop = recorded(0.5, {.type = ArcTween::LOOPING});
        if (!c.byAnEarlierTween) loop->onComplete = [](ArcTween* self) { self->destroy(); };
        step(0.25, 2);
        EXPECT_TRUE(loop->isDestroyed());
        // The ended run is counted in both cases, even where the loop was destroyed before its own
        // turn to complete.
        EXPECT_EQ(loop->executions, 1);
        EXPECT_TRUE(loop->finished) << "no new run began";
    }
}

TEST_F(ArcTweenTest, ChangingTheStartDelayDuringTheFirstRunKeepsItsProgress) {
    auto t = recorded(1);
    step(0.5);
    EXPECT_EQ(t->get_percent(), 0.5);
    t->set_startDelay(0.25);
    // The clock has to move along with the new delay; with it left at 0.5, only 0.25 of the run
    // would count as done.
    EXPECT_EQ(t->get_percent(), 0.5);
    step(0.25);
    EXPECT_EQ(values.back(), 7.5);
    t->set_percent(0.1);
    step(0.25);
    // From 0.1 the step of 0.25 leads to 0.35, hence 3.5, compared with a tolerance for rounding.
    EXPECT_DOUBLE_EQ(values.back(), 3.5);
}

TEST_F(ArcTweenTest, DestroyDropsCallbacksManagerAndChainButKeepsTheState) {
    auto t = recorded(1, {.ease = ArcEase::quadIn, .onComplete = note("c")});
    t->then(ArcTween::num(0, 1, 1));
    step(0.5);
    t->destroy();
    EXPECT_FALSE(t->onComplete);
    EXPECT_FALSE(t->ease);
    EXPECT_EQ(t->get_manager(), nullptr);
    EXPECT_TRUE(t->get_active());
    // The scale of the last step survives: quadIn of 0.5 is 0.25. The active flag is left as it
    // was too, so it does not tell whether a tween is destroyed.
    EXPECT_EQ(t->scale, 0.25);
    t->destroy();
}

TEST_F(ArcTweenTest, PropertiesAreReadAndWrittenByNameThroughTheSetters) {
    auto t = lang::make<ArcTween>();
    // Goes through the same normalising as set_type: 16 is stored as 17 and turns backward on. A
    // raw field write would leave 16 and backward off.
    lang::PropertyTable::write(t.get(), "type", lang::Dynamic(16));
    EXPECT_EQ(t->get_type(), 17);
    EXPECT_TRUE(t->backward);
    lang::PropertyTable::write(t.get(), "startDelay", lang::Dynamic(-2.0));
    EXPECT_EQ(t->get_startDelay(), 2);
    EXPECT_EQ(lang::PropertyTable::read(t.get(), "executions"), lang::Dynamic(0));
    EXPECT_TRUE(lang::PropertyTable::read(t.get(), "onComplete").isNull()) << "function fields are not listed";
}

TEST_F(ArcTweenTest, EveryFieldButTheFunctionsIsListedByNameInItsOrder) {
    EXPECT_EQ(
        ArcTween::properties().names(),
        (std::vector<std::string>{"manager", "active", "duration", "type", "percent", "finished", "scale", "backward",
                                  "executions", "startDelay", "loopDelay", "_secondsSinceStart", "_delayToUse",
                                  "_running", "_waitingForRestart", "_chainedTweens", "_nextTweenInChain"}));
    auto first = ArcTween::num(0, 1, 1);
    auto second = lang::make<NumTween>(TweenOptions{});
    first->then(second);
    step(0.25);
    EXPECT_TRUE(lang::PropertyTable::read(first.get(), "manager").same(lang::PropertyTable::ref(manager.get())));
    EXPECT_EQ(lang::PropertyTable::read(first.get(), "_secondsSinceStart"), lang::Dynamic(0.25));
    EXPECT_EQ(lang::PropertyTable::read(first.get(), "_running"), lang::Dynamic(true));
    lang::Dynamic chain = lang::PropertyTable::read(first.get(), "_chainedTweens");
    ASSERT_EQ(chain.array().size(), 1u);
    EXPECT_TRUE(chain.array()[0].same(lang::PropertyTable::ref(second.get())));
    // Stays null while the first tween runs; the second is still in the queue and has not been
    // handed over to.
    EXPECT_TRUE(lang::PropertyTable::read(first.get(), "_nextTweenInChain").isNull());
    EXPECT_TRUE(lang::PropertyTable::write(first.get(), "_delayToUse", lang::Dynamic(0.5)));
    EXPECT_EQ(lang::PropertyTable::read(first.get(), "_delayToUse"), lang::Dynamic(0.5));
    // The result tells whether the write was taken: true for the delay above, false here.
    EXPECT_FALSE(lang::PropertyTable::write(first.get(), "manager", lang::Dynamic())) << "the manager is read-only";
}

}  // namespace
}  // namespace arc
