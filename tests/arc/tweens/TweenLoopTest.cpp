/*
 * Runs the game loop step by step and checks where the global tween manager takes its turn in it.
 * Tweens are made through ArcTween's static functions, the game is moved on with stepGame, and the
 * tween, its manager or a recorded callback is read afterwards. The tests fix the order against
 * the state's own update, what a state switch does to running tweens, and the exact step in which
 * a chained tween begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/ArcSprite.h"
#include "arc/system/LoopFixture.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/tweens/misc/VarTween.h"
#include "lang/Class.h"

namespace {

using arc::ArcG;
using arc::ArcTween;
using looptest::JournalState;

class TweenLoop : public looptest::LoopFixture {
protected:
    // The static pointer would carry over into the next test, so it is cleared here, after the
    // base teardown, which still finds it set.
    void TearDown() override {
        LoopFixture::TearDown();
        ArcTween::globalManager = nullptr;
    }
    /// One update step of the game (1/60 s).
    void stepGame() { frame(17); }
};

TEST_F(TweenLoop, TheTweenManagerIsThePluginAfterTheTimerManager) {
    const auto& plugins = ArcG::plugins->list;
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_TRUE(lang::Class::of<arc::ArcTimerManager>().isInstance(plugins[0].get()));
    EXPECT_EQ(plugins[1], ArcTween::globalManager);
}

TEST_F(TweenLoop, ATweenAdvancesOncePerUpdateStepBeforeTheState) {
    // 60 units in one second make 1 unit per step of 1/60 s, so the value reads as the number of
    // steps taken.
    auto   t = ArcTween::num(0, 60, 1);
    double seenByState = -1;
    state()->onUpdate = [&] { seenByState = t->value; };
    stepGame();
    EXPECT_NEAR(t->value, 1, 1e-9);
    EXPECT_EQ(seenByState, t->value) << "stepped before the state in the same step";
    stepGame();
    stepGame();
    EXPECT_NEAR(t->value, 3, 1e-9);
}

TEST_F(TweenLoop, TweensKeepRunningUnderAnOpenSubstate) {
    // Opened one step before the tween is made, so the value of 2 counts only steps taken under
    // the substate.
    state()->openSubState(lang::make<looptest::JournalSubState>());
    stepGame();
    auto t = ArcTween::num(0, 60, 1);
    stepGame();
    stepGame();
    EXPECT_NEAR(t->value, 2, 1e-9);
}

TEST_F(TweenLoop, AStateSwitchDestroysEveryTweenAndFreesTheOldStatesTargets) {
    std::weak_ptr<JournalState> oldState = state();
    auto                        sprite = lang::make<arc::ArcSprite>();
    state()->add(sprite);
    std::weak_ptr<arc::ArcSprite> weakSprite = sprite;
    int                           completions = 0;
    // Ten seconds is far longer than the test runs, so a completion could only come from the
    // switch, which must not report one.
    auto                          tween = ArcTween::tween(sprite, lang::Dynamic::makeRecord({{"x", 100.0}}), 10,
                                                          {.onComplete = lang::detached([&](ArcTween*) { ++completions; })});
    auto                          loop = ArcTween::num(0, 1, 0.5, {.type = ArcTween::LOOPING});
    // From here the sprite lives only through the state and the tween; both must let go for
    // weakSprite to expire.
    sprite = nullptr;
    stepGame();
    EXPECT_GT(weakSprite.lock()->get_x(), 0);

    ArcG::switchState(lang::make<JournalState>());
    stepGame();
    EXPECT_TRUE(ArcTween::globalManager->get_tweens().empty());
    EXPECT_FALSE(loop->get_active());
    EXPECT_EQ(tween->get_manager(), nullptr) << "destroyed";
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(oldState.expired());
    EXPECT_TRUE(weakSprite.expired()) << "the tween no longer holds its target";
}

TEST_F(TweenLoop, TweensMadeBySubstatesDoNotSurviveASwitchEither) {
    auto sub = lang::make<looptest::JournalSubState>();
    state()->openSubState(sub);
    std::shared_ptr<arc::NumTween> made;
    sub->onUpdate = [&] {
        if (!made) made = ArcTween::num(0, 1, 5);
    };
    stepGame();
    ASSERT_TRUE(made);
    ArcG::switchState(lang::make<JournalState>());
    stepGame();
    EXPECT_FALSE(made->get_active());
    EXPECT_TRUE(ArcTween::globalManager->get_tweens().empty());
}

TEST_F(TweenLoop, AChainedTweenIsFirstSteppedInTheStepAfterTheOneBeforeItEnds) {
    int                      step = 0;
    std::vector<std::string> seen;
    auto                     mark = [&](const std::string& what) {
        // step is captured by reference and read when the callback fires; what is copied because
        // the callback outlives the call of mark.
        return arc::TweenCallback(
                                lang::detached([&seen, &step, what](ArcTween*) { seen.push_back(what + " " + std::to_string(step)); }));
    };
    auto first = ArcTween::num(0, 1, 0.3, {.onComplete = mark("first ends")});
    first->then(ArcTween::num(0, 1, 0.3, {.onStart = mark("second starts"), .onComplete = mark("second ends")}));
    first->wait(0.4);
    first->then(ArcTween::num(0, 1, 0.3, {.onStart = mark("third starts"), .onComplete = mark("third ends")}));
    // The second tween runs in steps 19 to 36, the wait in 37 to 61, the third tween in 62 to 79;
    // 100 steps leave room to spare.
    for (step = 1; step <= 100; ++step) stepGame();
    // 0.3 s is 18 steps of 1/60 s; 24 steps add up to just under 0.4 s, so the wait ends on its 25th step.
    EXPECT_EQ(seen, (std::vector<std::string>{"first ends 18", "second starts 19", "second ends 36", "third starts 62",
                                              "third ends 79"}));
}

}  // namespace
