/*
 * Checks that engine objects and callbacks stop hearing the engine once their owner is dropped or
 * destroyed. Four tests run on the loop fixture's headless game: owners dropped without destroy, a
 * focused text field dropped the same way, a sprite that ends itself inside its own callback, and
 * an object destroyed while still held. Weak pointers show when an owner has gone, and counters
 * show which calls reached it. The table-driven tests share one game across their cases, so each
 * case measures against what it found or uses a fresh object, and time moves only through `frame`.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arc/ArcCamera.h"
#include "arc/ArcSprite.h"
#include "arc/SignalFrontEnd.h"
#include "arc/addons/display/ArcBackdrop.h"
#include "arc/addons/util/ArcFSMStack.h"
#include "arc/addons/util/ArcFSMStackSignal.h"
#include "arc/graphics/atlas/ArcAtlas.h"
#include "arc/input/mouse/ArcMouse.h"
#include "arc/system/LoopFixture.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "arc/tweens/misc/NumTween.h"
#include "arc/ui/ArcUIInputText.h"
#include "dais/display/Stage.h"
#include "dais/events/TextEvent.h"
#include "lang/Connection.h"
#include "lang/Dynamic.h"

using namespace looptest;
using arc::ArcG;

namespace {

using Lifetime = LoopFixture;

/// How many listeners a signal holds now; each case reads the signal its owner subscribes to. Null where the
/// signal does not tell (a dispatch into a freed owner is then what the sanitizers catch).
using ListenerCount = std::function<size_t()>;

// The lambda keeps its own shared pointer to the signal, so the counter stays valid however long a
// case holds it.
template <class Signal>
ListenerCount countOf(const std::shared_ptr<Signal>& signal) {
    return [signal] { return signal->numListeners(); };
}

TEST_F(Lifetime, AnEngineObjectDroppedWithoutDestroyLeavesNoHandlerOnTheSignalsItListenedTo) {
    auto& signals = *ArcG::signals;
    struct Case {
        const char*                                    what;
        ListenerCount                                  count;
        std::function<std::shared_ptr<lang::Object>()> make;
        std::function<void()>                          dispatch;
    };
    // The counters are taken from the signals before any owner is made. The state-machine stack
    // has a null counter, so for it just the expiry check and the final dispatch apply.
    const std::vector<Case> cases = {
        {"timer manager", countOf(signals.preStateSwitch),
         [&] { return lang::make<arc::ArcTimerManager>(signals.preStateSwitch); },
         [&] { signals.preStateSwitch->dispatch(); }},
        {"tween manager", countOf(signals.preStateSwitch), [] { return lang::make<arc::ArcTweenManager>(); },
         [&] { signals.preStateSwitch->dispatch(); }},
        {"atlas", countOf(signals.preStateCreate), [] { return lang::make<arc::ArcAtlas>("lifetime atlas"); },
         [&] { signals.preStateCreate->dispatch(nullptr); }},
        {"backdrop", countOf(signals.gameResized), [] { return lang::make<arc::ArcBackdrop>(); },
         [&] { signals.gameResized->dispatch(10, 10); }},
        {"mouse", countOf(signals.postGameStart), [] { return lang::make<arc::ArcMouse>(lang::make<dais::Sprite>()); },
         [&] { signals.postGameStart->dispatch(); }},
        {"state-machine stack", nullptr, [] { return lang::make<arc::ArcFSMStack>(); },
         [] { arc::ArcFSMStackSignal::globalLock(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Other listeners are already there, such as the fixture's own on `preStateSwitch`, so the
        // count is compared with this one: n before, n + 1 while the owner lives, n again after.
        const size_t                before = c.count ? c.count() : 0;
        std::weak_ptr<lang::Object> gone;
        {
            // `owner` is the one strong pointer the test keeps; it ends with this block, with no
            // call to `destroy()`.
            auto owner = c.make();
            gone = owner;
            if (c.count) {
                // A failed ASSERT leaves the whole test, so the later cases are not run.
                ASSERT_EQ(c.count(), before + 1) << "the owner listens";
            }
        }
        // Fails if the subscription holds its owner by a strong pointer, since nothing in the test
        // does so any longer.
        EXPECT_TRUE(gone.expired()) << "the signal does not keep its listener's owner";
        if (c.count) {
            EXPECT_EQ(c.count(), before) << "dropping the owner cut its handler";
        }
        c.dispatch();  // the sanitizers would report a call into the freed owner
    }
}

TEST_F(Lifetime, AFocusedTextFieldDroppedWithoutDestroyStopsListeningToTheStage) {
    auto& stage = *window->stage;
    // Without this, a listener left by something else would make the last check fail for a reason
    // unrelated to the field.
    ASSERT_FALSE(stage.hasEventListener(dais::TextEvent::TEXT_INPUT));
    std::weak_ptr<arc::ArcUIInputText> gone;
    {
        auto field = lang::make<arc::ArcUIInputText>();
        // Taking focus is what subscribes the field to the stage, so the test needs it before the
        // drop.
        field->set_hasFocus(true);
        ASSERT_TRUE(stage.hasEventListener(dais::TextEvent::TEXT_INPUT)) << "a focused field hears typed text";
        gone = field;
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(stage.hasEventListener(dais::TextEvent::TEXT_INPUT));
    // Typing after the field has gone would run any handler left behind on freed memory.
    dais::TextEvent typed(dais::TextEvent::TEXT_INPUT, true, false, "a");
    stage.dispatchEvent(typed);
}

/// A sprite of the current state that ends its own life from one of its callbacks: it leaves the state (so nothing
/// else holds it) and destroys itself, while the engine is still calling it.
class SelfEndingSprite : public arc::ArcSprite {
public:
    static constexpr const char* CLASS_NAME = "test.SelfEndingSprite";
    // Points at the test's own counter, as the sprite is gone by the time the count is read. It
    // must be set before any callback can come, because `end()` writes through it unchecked.
    int*                         ends = nullptr;
    lang::Connection             postUpdate;

    // The three handlers differ just in the signature their caller wants; each leads to `end()`.
    void onSignal() { end(); }
    void onTimer(arc::ArcTimer*) { end(); }
    void onTween(arc::ArcTween*) { end(); }

private:
    void end() {
        // The pointer from `self()` lasts for this statement alone, so it does not keep the sprite
        // alive for the lines below.
        ArcG::get_state()->remove(self<SelfEndingSprite>(), true);
        destroy();
        // Read after both: the engine holds this sprite until its call returns.
        ++*ends;
    }
};

TEST_F(Lifetime, ASpriteMayDestroyItselfAndBeDroppedByItsStateFromInsideItsOwnCallback) {
    struct Case {
        const char*                                                   what;
        std::function<void(const std::shared_ptr<SelfEndingSprite>&)> subscribe;
    };
    const std::vector<Case> cases = {
        {"signal handler",
         [](const auto& sprite) {
             // `postUpdate` fires again in later steps and the sprite never disconnects itself, so
             // a second call would show as `ends` of 2.
             sprite->postUpdate = ArcG::signals->postUpdate->connect(sprite.get(), &SelfEndingSprite::onSignal);
         }},
        {"timer callback",
         [](const auto& sprite) {
             // The test keeps no pointer to the timer, so the engine has to hold it until it
             // fires.
             lang::make<arc::ArcTimer>()->start(
                 0.02, arc::ArcTimer::Callback::bind(sprite.get(), &SelfEndingSprite::onTimer));
         }},
        {"completion of a tween that does not hold the sprite",
         [](const auto& sprite) {
             arc::ArcTween::num(0, 1, 0.02,
                                {.onComplete = arc::TweenCallback::bind(sprite.get(), &SelfEndingSprite::onTween)});
         }},
        {"completion of a tween of the sprite itself",
         [](const auto& sprite) {
             // Here the tween is handed the sprite as its target, so it too must let go of it
             // before the expiry check can pass.
             arc::ArcTween::tween(sprite, lang::Dynamic::makeRecord({{"x", 40.0}}), 0.02,
                                  {.onComplete = arc::TweenCallback::bind(sprite.get(), &SelfEndingSprite::onTween)});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int                             ends = 0;
        std::weak_ptr<SelfEndingSprite> gone;
        // Taken before the sprite is added, so the last check proves that its place in the state
        // was removed as well.
        const int                       members = state()->length;
        {
            // Once this block ends the test holds the sprite weakly, and the state's membership
            // keeps it until `end()` runs.
            auto sprite = lang::make<SelfEndingSprite>();
            sprite->ends = &ends;
            state()->add(sprite);
            c.subscribe(sprite);
            gone = sprite;
        }
        // Six frames move the clock 6 x 17 = 102 ms. The 20 ms timers and tweens are due well
        // before that, which leaves frames in which a wrong second call would be counted.
        for (int i = 0; i < 6; ++i) frame(17);
        EXPECT_EQ(ends, 1) << "called once, and never after it ended";
        EXPECT_TRUE(gone.expired()) << "freed once its callback returned";
        EXPECT_EQ(state()->length, members);
    }
}

/// An object that hears what it subscribed to, counting each call.
class Hearer : public arc::ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "test.Hearer";
    int                          calls = 0;
    // Filled by the signal case alone; keeping it in the hearer ties the connection to the
    // hearer's life.
    lang::Connection             connection;
};

// Destroyed while something still holds it (a step keeps it to its end), an object is called no more by the
// callbacks it left behind.
TEST_F(Lifetime, AStoredCallbackOfADestroyedObjectIsNotCalled) {
    // The lambdas reach the hearer by plain reference, so the owner given to `of` is what can stop
    // a call; the reference itself knows nothing of `destroy()`.
    struct Case {
        const char*                    what;
        std::function<void(Hearer& h)> subscribe;
    };
    const std::vector<Case> cases = {
        {"timer completion",
         [](Hearer& h) {
             lang::make<arc::ArcTimer>()->start(0.02,
                                                arc::ArcTimer::Callback::of(&h, [&h](arc::ArcTimer*) { ++h.calls; }));
         }},
        {"signal listener",
         [](Hearer& h) {
             h.connection = ArcG::signals->postUpdate->connect(arc::ArcSignal0::Listener::of(&h, [&h] { ++h.calls; }));
         }},
        {"tween completion",
         [](Hearer& h) {
             arc::ArcTween::num(0, 1, 0.02,
                                {.onComplete = arc::TweenCallback::of(&h, [&h](arc::ArcTween*) { ++h.calls; })});
         }},
        {"number tween's function",
         [](Hearer& h) {
             // This one is called as the tween runs, not at its completion, so it may count more
             // than one call.
             arc::ArcTween::num(0, 1, 0.02, {}, arc::TweenFunction::of(&h, [&h](double) { ++h.calls; }));
         }},
        {"camera flash completion",
         [](Hearer& h) {
             ArcG::camera->flash(0xFFFFFFFF, 0.02, arc::ArcCamera::Callback::of(&h, [&h] { ++h.calls; }));
         }},
    };
    for (const auto& c : cases) {
        // The alive run proves that the callback does arrive; without it, a count of 0 in the
        // destroyed run could just mean a subscription that never worked.
        for (bool destroyed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (destroyed ? ", destroyed" : ", alive"));
            auto hearer = lang::make<Hearer>();
            c.subscribe(*hearer);
            // Destroyed after subscribing, while `hearer` still holds it, so an expired weak
            // pointer cannot be what stops the call.
            if (destroyed) hearer->destroy();
            for (int i = 0; i < 6; ++i) frame(17);
            // Compares with zero and not an exact count, as some sources call repeatedly: alive
            // needs at least 1 call, destroyed needs 0.
            EXPECT_EQ(hearer->calls > 0, !destroyed);
        }
    }
}

}  // namespace
