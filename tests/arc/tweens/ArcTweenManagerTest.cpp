/*
 * Checks how a tween manager keeps and steps its list, above all when callbacks change that list
 * in the middle of an update. An update first walks the list and steps each active tween, then
 * finishes the runs that ended, in list order, which is when onComplete is called. Removal moves
 * the last tween into the freed slot, and the walk must still step the moved one once. The
 * fixture's manager serves as the global one, so tweens made by the static shortcuts land in it; a
 * few tests build a manager of their own instead.
 */
#include "arc/tweens/ArcTweenManager.h"

#include <gtest/gtest.h>

#include "arc/SignalFrontEnd.h"
#include "arc/tweens/TweenFixture.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/tweens/motion/LinearPath.h"
#include "lang/Error.h"

namespace arc {
namespace {

using Journal = std::vector<std::string>;

class ArcTweenManagerTest : public test::TweenFixture {};

TEST_F(ArcTweenManagerTest, IsAnInvisiblePlugin) {
    EXPECT_FALSE(manager->get_visible());
    EXPECT_TRUE(manager->get_active());
    EXPECT_TRUE(manager->get_exists());
}

TEST_F(ArcTweenManagerTest, AOneShotTweenLeavesInTheFrameItEndsAfterItsOnComplete) {
    std::shared_ptr<NumTween> t;
    bool                      listedInOnComplete = false;
    // The callback captures t by reference, since t is assigned only when num returns; the
    // callback first reads it during a later step.
    t = ArcTween::num(0, 1, 0.5, {.onComplete = lang::detached([&](ArcTween*) { listedInOnComplete = listed(t); })});
    EXPECT_TRUE(listed(t));
    EXPECT_EQ(t->value, 0) << "not stepped before the next update";
    step(0.25);
    EXPECT_EQ(t->value, 0.5);
    step(0.25);
    EXPECT_TRUE(listedInOnComplete);
    EXPECT_FALSE(listed(t));
}

TEST_F(ArcTweenManagerTest, ATweenMadeInsideAStepIsSteppedInTheSameWalk) {
    std::shared_ptr<NumTween> made;
    ArcTween::num(0, 1, 1, {.onUpdate = lang::detached([&](ArcTween*) {
                                if (!made) made = ArcTween::num(0, 10, 1);
                            })});
    step(0.25);
    ASSERT_TRUE(made);
    // The new tween joins the end of the list while the walk is under way and gets the same 0.25
    // seconds, a quarter of the way to 10.
    EXPECT_EQ(made->value, 2.5);
}

TEST_F(ArcTweenManagerTest, RemovingAnEarlierTweenDuringTheWalkSkipsNoOther) {
    auto a = ArcTween::num(0, 10, 1);
    auto b = ArcTween::num(0, 10, 1);
    auto c = ArcTween::num(0, 10, 1);
    // Cancelling a frees slot 0 while the walk stands at b in slot 1, and c, the last, moves into
    // slot 0.
    b->onUpdate = lang::detached([&](ArcTween*) { a->cancel(); });
    step(0.25);
    EXPECT_EQ(c->value, 2.5) << "c moved into a slot already passed, and is stepped all the same";
    EXPECT_EQ(manager->get_tweens(), (std::vector<std::shared_ptr<ArcTween>>{c, b}));
    // Without this the next step would cancel a, already destroyed, once more. The value 5 then
    // shows that c is stepped once per frame, not twice.
    b->onUpdate = nullptr;
    step(0.25);
    EXPECT_EQ(c->value, 5);
}

TEST_F(ArcTweenManagerTest, RemovingALaterTweenDuringTheWalkStillStepsTheOneMovedIntoItsSlot) {
    auto a = ArcTween::num(0, 10, 1);
    auto b = ArcTween::num(0, 10, 1);
    auto c = ArcTween::num(0, 10, 1);
    // The freed slot 1 still lies ahead of the walk, so c is met there in the normal course and
    // must not be stepped a second time.
    a->onUpdate = lang::detached([&](ArcTween*) { b->cancel(); });
    step(0.25);
    EXPECT_EQ(b->value, 0);
    EXPECT_EQ(c->value, 2.5);
}

TEST_F(ArcTweenManagerTest, RunsEndingInOneFrameAreFinishedInListOrderAfterAllWereStepped) {
    auto a = ArcTween::num(0, 1, 0.5);
    auto b = ArcTween::num(0, 1, 0.5);
    // Looks at b from a's completion: b is later in the list, yet already finished, because no run
    // is completed before the walk is over.
    a->onComplete =
        lang::detached([&](ArcTween*) { journal.push_back(b->finished ? "a, b stepped" : "a, b not stepped"); });
    b->onComplete = note("b");
    step(0.5);
    EXPECT_EQ(journal, (Journal{"a, b stepped", "b"}));
}

TEST_F(ArcTweenManagerTest, ATweenAddedTwiceIsSteppedTwicePerFrame) {
    auto t = ArcTween::num(0, 10, 1);
    manager->add(t);
    step(0.25);
    // Two entries give two steps of 0.25, hence 5 instead of 2.5. Adding null returns null and
    // leaves the list at two.
    EXPECT_EQ(t->value, 5);
    EXPECT_EQ(manager->add(std::shared_ptr<NumTween>()), nullptr);
    EXPECT_EQ(manager->get_tweens().size(), 2u);
}

TEST_F(ArcTweenManagerTest, RemoveWithoutDestroyKeepsTheTweenReadyToRunAgain) {
    auto t = ArcTween::num(0, 10, 1, {.onStart = note("start")});
    step(0.5);
    manager->remove(t, false);
    EXPECT_FALSE(t->get_active());
    EXPECT_FALSE(listed(t));
    EXPECT_TRUE(t->onStart) << "not destroyed";
    // The second argument starts the tween again: its clock returns to zero, so 0.25 seconds give
    // 2.5 and onStart is called a second time.
    manager->add(t, true);
    step(0.25);
    EXPECT_EQ(t->value, 2.5) << "from its start";
    EXPECT_EQ(journal, (Journal{"start", "start"}));
    EXPECT_EQ(manager->remove(nullptr), nullptr);
}

TEST_F(ArcTweenManagerTest, RemoveDeactivatesAndDestroysEvenATweenNotListed) {
    auto t = lang::make<NumTween>(TweenOptions{.onComplete = note("c")});
    // Starts the tween without listing it, so the remove below has nothing to take out and must
    // still deactivate and destroy.
    t->tween(0, 1, 1);
    ASSERT_TRUE(t->get_active());
    manager->remove(t);
    EXPECT_FALSE(t->get_active());
    EXPECT_FALSE(t->onComplete);
}

TEST_F(ArcTweenManagerTest, CompleteAllEndsOneShotRunsAndLeavesRepeatingOnesRunning) {
    auto once = ArcTween::num(0, 10, 1, {.onStart = note("once.start"), .onComplete = note("once.complete")});
    auto loop = ArcTween::num(0, 10, 1, {.type = ArcTween::LOOPING});
    auto back = ArcTween::num(0, 10, 1, {.type = ArcTween::PINGPONG | ArcTween::BACKWARD});
    // Only the one-shot run is brought to its end; a looping or ping-pong tween has no last run to
    // jump to, so both keep their start value.
    manager->completeAll();
    EXPECT_EQ(once->value, 10);
    EXPECT_TRUE(once->finished);
    EXPECT_EQ(journal, Journal{"once.start"}) << "onComplete waits for the next update";
    EXPECT_EQ(loop->value, 0);
    EXPECT_EQ(back->value, 0);
    step(0.25);
    EXPECT_EQ(journal, (Journal{"once.start", "once.complete"}));
    EXPECT_FALSE(listed(once));
    EXPECT_TRUE(loop->get_active());
    EXPECT_TRUE(back->get_active());
}

TEST_F(ArcTweenManagerTest, ClearDestroysEveryTweenWithoutCallingBack) {
    auto a = ArcTween::num(0, 10, 1, {.onComplete = note("a")});
    auto b = ArcTween::num(0, 10, 1, {.type = ArcTween::LOOPING, .onComplete = note("b")});
    manager->clear();
    EXPECT_TRUE(manager->get_tweens().empty());
    EXPECT_FALSE(a->get_active());
    EXPECT_FALSE(b->onComplete);
    // Two seconds would have ended both runs, so the empty journal proves that the callbacks are
    // gone.
    step(1, 2);
    EXPECT_EQ(journal, Journal{});
}

TEST_F(ArcTweenManagerTest, ClearDuringTheWalkEndsItAndStillFinishesWhatEndedBefore) {
    auto a = ArcTween::num(0, 10, 0.5, {.onComplete = note("a")});
    auto b = ArcTween::num(0, 10, 1);
    auto c = ArcTween::num(0, 10, 1);
    // By now a has been stepped to its end but not yet finished. The clear stops the walk before
    // c, while a's run is still counted as an execution.
    b->onUpdate = lang::detached([&](ArcTween*) { manager->clear(); });
    step(0.5);
    EXPECT_EQ(c->value, 0);
    EXPECT_EQ(a->executions, 1) << "finished";
    EXPECT_EQ(journal, Journal{}) << "without its callback: it was destroyed";
}

TEST_F(ArcTweenManagerTest, ForEachVisitsTheListInOrder) {
    auto                                   a = ArcTween::num(0, 1, 1);
    auto                                   b = ArcTween::num(0, 1, 1);
    std::vector<std::shared_ptr<ArcTween>> seen;
    manager->forEach([&](const std::shared_ptr<ArcTween>& t) { seen.push_back(t); });
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<ArcTween>>{a, b}));
}

TEST_F(ArcTweenManagerTest, TheStateSwitchSignalClearsItUntilItIsDestroyed) {
    auto signals = lang::make<SignalFrontEnd>();
    auto saved = ArcG::signals;
    // The manager picks up its signal from ArcG::signals while it is built, so the private set is
    // in place just for that line and then the old one returns.
    ArcG::signals = signals;
    auto own = lang::make<ArcTweenManager>();
    ArcG::signals = saved;
    auto a = own->num(0, 1, 1);
    signals->preStateSwitch->dispatch();
    EXPECT_TRUE(own->get_tweens().empty());
    auto b = own->num(0, 1, 1);
    own->destroy();
    EXPECT_FALSE(own->get_exists());
    signals->preStateSwitch->dispatch();
    // Destroying the manager removes its listener but does not empty the list, so b remains until
    // the clear below.
    EXPECT_EQ(own->get_tweens().size(), 1u) << "no longer listening";
    own->clear();
}

TEST_F(ArcTweenManagerTest, ShortcutsOfAManagerPutTheirTweensThere) {
    auto own = lang::make<ArcTweenManager>();
    auto t = own->num(0, 1, 1);
    EXPECT_EQ(t->get_manager(), own);
    EXPECT_TRUE(manager->get_tweens().empty());
    own->update(0.5);
    EXPECT_EQ(t->value, 0.5);
    own->clear();
}

TEST_F(ArcTweenManagerTest, APathFromNoPointsCannotStart) {
    auto object = sprite();
    try {
        ArcTween::linearPath(object, {});
        FAIL();
    } catch (const lang::Error& e) {
        EXPECT_STREQ(e.what(), "A LinearPath must have at least 2 points to operate.");
    }
    EXPECT_TRUE(manager->get_tweens().empty());
}

TEST_F(ArcTweenManagerTest, StaticShortcutsNeedTheGlobalManager) {
    ArcTween::globalManager = nullptr;
    // The pointer is static and is put back afterwards; otherwise the fixture would be torn down
    // with no global manager set.
    EXPECT_THROW(ArcTween::num(0, 1), lang::Error);
    ArcTween::globalManager = manager;
}

}  // namespace
}  // namespace arc
