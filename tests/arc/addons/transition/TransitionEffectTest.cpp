/*
 * Checks the base transition effect and the substate that owns one. An effect's start fixes the
 * status it will end in, and its finish is handed to the timer manager, so the callback runs on a
 * later step and not inside the call. The substate builds its effect from the kind string, passes
 * the finish callback on to it and updates it. A probe subclass counts those updates and shows
 * protected state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TransitionFixture.h"
#include "TransitionTestAccess.h"
#include "arc/addons/transition/Transition.h"
#include "arc/addons/transition/TransitionEffect.h"
#include "arc/addons/transition/TransitionFade.h"
#include "arc/addons/transition/TransitionTiles.h"

namespace {

using arc::TransitionStatus;
using transitiontest::settings;
using TransitionEffects = transitiontest::TransitionLoop;

/// The base effect with its protected state shown and its updates counted.
class ProbeEffect : public arc::TransitionEffect {
public:
    int  updates = 0;
    int  endStatus() const { return get_endStatus(); }
    bool started() const { return isStarted(); }
    // Counts first and then runs the base update, so the probe still behaves like an ordinary
    // effect.
    void update(double elapsed) override {
        ++updates;
        arc::TransitionEffect::update(elapsed);
    }
};

// IN ends in FULL and the other four statuses end in EMPTY. One effect is started again for each
// pair, so every start has to work out the end anew.
TEST_F(TransitionEffects, StartFixesWhereTheAnimationEndsAndSetStatusChangesNothing) {
    auto effect = lang::make<ProbeEffect>(settings("fade"));
    for (auto [status, end] : {std::pair{TransitionStatus::IN, TransitionStatus::FULL},
                               std::pair{TransitionStatus::OUT, TransitionStatus::EMPTY},
                               std::pair{TransitionStatus::EMPTY, TransitionStatus::EMPTY},
                               std::pair{TransitionStatus::FULL, TransitionStatus::EMPTY},
                               std::pair{TransitionStatus::NONE, TransitionStatus::EMPTY}}) {
        effect->start(status);
        EXPECT_EQ(effect->endStatus(), end) << "status " << status;
        EXPECT_TRUE(effect->started());
    }
    effect->setStatus(TransitionStatus::FULL);
    EXPECT_EQ(effect->endStatus(), TransitionStatus::EMPTY);
    EXPECT_EQ(effect->get_length(), 0);
    effect->destroy();
}

TEST_F(TransitionEffects, TheFinishComesOnceAtTheTimerManagersNextUpdate) {
    auto effect = lang::make<ProbeEffect>(settings("fade"));
    int  calls = 0;
    effect->finishCallback = lang::detached([&] { ++calls; });
    effect->delayThenFinish();
    EXPECT_EQ(calls, 0) << "never inside the call";
    EXPECT_FALSE(effect->finished);
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(effect->finished);
    EXPECT_FALSE(static_cast<bool>(effect->finishCallback)) << "cleared after the call";
    // The second request still goes through the timer, but the callback was cleared after its
    // first call, so the count stays at 1.
    effect->delayThenFinish();
    step();
    EXPECT_EQ(calls, 1);
    effect->destroy();
}

TEST_F(TransitionEffects, AnEffectDestroyedOrFreedBeforeItsFinishIsHarmless) {
    auto effect = lang::make<ProbeEffect>(settings("fade"));
    int  calls = 0;
    effect->finishCallback = lang::detached([&] { ++calls; });
    effect->delayThenFinish();
    // Destroying twice must do no harm, and it happens while the finish is still waiting in the
    // timer manager. After the step the effect counts as finished, yet the callback is not run.
    effect->destroy();
    effect->destroy();
    step();
    EXPECT_TRUE(effect->finished);
    EXPECT_EQ(calls, 0);

    auto freed = lang::make<ProbeEffect>(settings("fade"));
    freed->finishCallback = lang::detached([&] { ++calls; });
    freed->delayThenFinish();
    // This gives up the test's only reference while the timer is pending. If the pending finish
    // kept the effect alive, its callback would still run and raise the count.
    freed = nullptr;
    step();
    EXPECT_EQ(calls, 0);
}

// Kinds are matched exactly, including case. An unknown kind is no error: it gives a substate with
// no effect and a length of 0, and the casts below then yield null for both types.
TEST_F(TransitionEffects, TheSubstateMakesTheEffectOfItsKindFixedToTheScreen) {
    struct Case {
        std::string kind;
        bool        fade, tiles;
    };
    for (const Case& c : {Case{"fade", true, false}, Case{"tiles", false, true}, Case{"none", false, false},
                          Case{"FADE", false, false}, Case{"Tiles", false, false}}) {
        SCOPED_TRACE(c.kind);
        auto transition = lang::make<arc::Transition>(settings(c.kind));
        EXPECT_EQ(
            std::dynamic_pointer_cast<arc::TransitionFade>(arc::TransitionTestAccess::effect(*transition)) != nullptr,
            c.fade);
        EXPECT_EQ(
            std::dynamic_pointer_cast<arc::TransitionTiles>(arc::TransitionTestAccess::effect(*transition)) != nullptr,
            c.tiles);
        EXPECT_EQ(transition->length, c.fade || c.tiles ? 1 : 0);
        EXPECT_EQ(transition->get_bgColor(), 0u);
        if (arc::TransitionTestAccess::effect(*transition)) {
            EXPECT_EQ(transition->members->at(0), arc::TransitionTestAccess::effect(*transition));
            // A scroll factor of 0 on both axes keeps the effect in place on the screen when the
            // camera scrolls.
            EXPECT_EQ(arc::TransitionTestAccess::effect(*transition)->scrollFactor->get_x(), 0);
            EXPECT_EQ(arc::TransitionTestAccess::effect(*transition)->scrollFactor->get_y(), 0);
        }
        transition->destroy();
    }
}

TEST_F(TransitionEffects, TheSubstateForwardsTheCallbackAndUpdatesItsEffectTwice) {
    auto transition = lang::make<arc::Transition>(settings("fade"));
    auto probe = lang::make<ProbeEffect>(settings("fade"));
    // The real effect is taken out and destroyed before the probe goes in. The probe must be set
    // both as the substate's effect and as a group member, because an update reaches it by each of
    // these two routes.
    transition->remove(arc::TransitionTestAccess::effect(*transition));
    arc::TransitionTestAccess::effect(*transition)->destroy();
    arc::TransitionTestAccess::replaceEffect(*transition, probe);
    transition->add(probe);

    int calls = 0;
    transition->set_finishCallback(lang::detached([&] { ++calls; }));
    EXPECT_TRUE(static_cast<bool>(probe->finishCallback));
    EXPECT_EQ(transition->get_finishCallback(), probe->finishCallback);
    transition->update(1.0 / 60);
    EXPECT_EQ(probe->updates, 2);
    // An inactive member is skipped by the group, but the substate's direct call still arrives, so
    // the count rises by one instead of two.
    probe->set_active(false);
    transition->update(1.0 / 60);
    EXPECT_EQ(probe->updates, 3) << "an inactive effect misses the group's update";

    // The test's own reference keeps the probe readable after this. With its effect gone the
    // substate has nowhere to store a callback, so the setter and the getter both return an empty
    // one.
    transition->destroy();
    EXPECT_EQ(arc::TransitionTestAccess::effect(*transition), nullptr);
    EXPECT_FALSE(static_cast<bool>(probe->finishCallback));
    EXPECT_EQ(probe->group, nullptr) << "destroyed";
    EXPECT_FALSE(static_cast<bool>(transition->set_finishCallback(lang::detached([&] { ++calls; }))));
    EXPECT_FALSE(static_cast<bool>(transition->get_finishCallback()));
}

}  // namespace
