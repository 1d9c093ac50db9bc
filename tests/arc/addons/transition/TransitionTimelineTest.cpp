/*
 * Follows transitions through the running game: an out-transition delays a switch, an
 * in-transition covers the new state, and settings are shared, defaulted or skipped. A switch
 * request first goes to the current state, which either agrees at once or plays its cover and asks
 * again when the effect ends. The tests count loop steps to fix when each part happens, and read
 * the journal to see which states were created and updated. Defaults and skip flags are static, so
 * they carry over from one state to the next within a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TransitionFixture.h"
#include "TransitionTestAccess.h"
#include "arc/addons/transition/ArcTransitionDefaults.h"
#include "arc/addons/transition/Transition.h"
#include "arc/addons/transition/TransitionFade.h"
#include "arc/math/ArcRect.h"
#include "arc/system/frontEnds/PluginFrontEnd.h"
#include "lang/Class.h"

namespace {

using arc::ArcG;
using arc::ArcTransitionableState;
using transitiontest::screen;
using transitiontest::Screen;
using transitiontest::settings;
using TransitionTimeline = transitiontest::TransitionLoop;

// Returns a copy of the pointer. The tests only compare it and let it go; a kept copy would hold
// the old state alive and stop its weak pointer from expiring.
std::shared_ptr<arc::ArcState> current() {
    return ArcG::get_state();
}

// A fade of 0.1 s is a tween on the global manager, advanced once per step by 1/60 s. Six such steps sum to
// 0.09999999999999999 in doubles, short of 0.1, so the tween completes in the seventh step counted from the one that
// first advances it. Its completion starts a timer of 0 s, which the timer manager (updated before the tween
// manager) completes in the next step: the effect finishes, and an out-transition asks for its switch again, now
// answered yes. The game makes a recorded switch at the start of the step after that.
constexpr int FADE_STEPS = 7;

TEST_F(TransitionTimeline, AnOutTransitionHoldsTheSwitchUntilItsEffectHasFinishedAndTheFirstTargetWins) {
    auto leaving = screen("a", nullptr, settings("fade"));
    enter(leaving);
    auto next = screen("b");
    auto other = screen("c");
    ArcG::switchState(next);
    EXPECT_EQ(current(), leaving) << "answered no";
    EXPECT_TRUE(leaving->exiting());
    EXPECT_EQ(leaving->subState, nullptr) << "the cover opens at the state's next update";
    // This second request arrives while the first is pending and must not replace its target.
    ArcG::switchState(other);

    // Only a weak pointer is kept from here on, so its expiry after the switch proves that the
    // game let go of the old state.
    std::weak_ptr<Screen> weakLeaving = leaving;
    leaving = nullptr;
    for (int i = 1; i <= FADE_STEPS; ++i) {
        step();
        ASSERT_FALSE(weakLeaving.lock()->transOutFinished) << "step " << i;
        ASSERT_NE(weakLeaving.lock()->subState, nullptr) << "step " << i;
    }
    step();
    ASSERT_EQ(current(), weakLeaving.lock()) << "finished in step 8, switched in step 9";
    EXPECT_TRUE(weakLeaving.lock()->transOutFinished);
    EXPECT_NE(weakLeaving.lock()->subState, nullptr) << "the screen stays covered until the switch";
    step();
    EXPECT_EQ(current(), next);
    EXPECT_TRUE(weakLeaving.expired()) << "destroyed with its cover";
    EXPECT_EQ(count("b.create"), 1);
    EXPECT_EQ(count("c.create"), 0) << "the request made while the cover came in was dropped";
}

TEST_F(TransitionTimeline, TheNextStateOpensCoveredAndUncovers) {
    auto entering = screen("b", settings("fade"));
    // This already runs one step, in which the state is created, opens its cover and advances the
    // fade once.
    enter(entering);
    // The in-transition's tween started in create, at the start of this step, and has had this step's advance.
    auto transition = std::dynamic_pointer_cast<arc::Transition>(entering->subState);
    ASSERT_NE(transition, nullptr) << "open from the first step on";
    auto fade = std::dynamic_pointer_cast<arc::TransitionFade>(arc::TransitionTestAccess::effect(*transition));
    ASSERT_NE(fade, nullptr);
    // One step of 1/60 s is a sixth of the 0.1 s fade, so alpha has dropped from 1 to about 0.833.
    EXPECT_NEAR(fade->back->get_alpha(), 1 - (1.0 / 60) / 0.1, 1e-9) << "covered, starting to uncover";
    EXPECT_EQ(count("b.update"), 1) << "the step of its creation still updates the state once";

    // The tween completes in step 7 (counted with the creation step as 1), the timer in step 8, whose state update
    // then closes the substate.
    auto closed = stepsUntil([&] { return entering->subState == nullptr; });
    ASSERT_TRUE(closed);
    // The step inside enter counts as the first, so seven more make the expected eight.
    EXPECT_EQ(*closed + 1, FADE_STEPS + 1);
    EXPECT_EQ(count("b.update"), 1) << "held back while the cover was open";
    step();
    EXPECT_EQ(count("b.update"), 2);
}

TEST_F(TransitionTimeline, AnOutTransitionOfTilesAlsoEndsInTheSwitch) {
    auto leaving = screen("a", nullptr, settings("tiles", 0.2, 1, 0));
    enter(leaving);
    auto next = screen("b", settings("tiles", 0.2, 1, 0));
    ArcG::switchState(next);
    // The number of steps is left open here; what matters is that the switch comes within the
    // default limit of 600 steps.
    auto steps = stepsUntil([&] { return current() == next; });
    ASSERT_TRUE(steps);
    ASSERT_NE(next->subState, nullptr) << "opens covered";
    EXPECT_TRUE(stepsUntil([&] { return next->subState == nullptr; }));
}

TEST_F(TransitionTimeline, SkipFlagsAndMissingTransitionsMakeTheSwitchImmediate) {
    auto leaving = screen("a", nullptr, settings("fade"));
    enter(leaving);
    ArcTransitionableState::skipNextTransOut = true;
    ArcTransitionableState::skipNextTransIn = true;
    auto next = screen("b", settings("fade"), settings("fade"));
    ArcG::switchState(next);
    // The out flag is used up while the request is being answered, whereas the in flag lasts until
    // the new state is created in the next step.
    EXPECT_FALSE(ArcTransitionableState::skipNextTransOut);
    step();
    EXPECT_EQ(current(), next) << "recorded at once, made at the start of the next step";
    EXPECT_EQ(next->subState, nullptr) << "opened uncovered";
    EXPECT_FALSE(ArcTransitionableState::skipNextTransIn);

    // Both flags are set again to show who uses them: b has an out-transition and clears its flag,
    // while c has no in-transition and leaves the other set.
    ArcTransitionableState::skipNextTransIn = true;
    ArcTransitionableState::skipNextTransOut = true;
    auto plain = screen("c");
    ArcG::switchState(plain);
    EXPECT_FALSE(ArcTransitionableState::skipNextTransOut) << "b's out-transition used it";
    step();
    EXPECT_EQ(current(), plain);
    EXPECT_TRUE(ArcTransitionableState::skipNextTransIn) << "only a state with an in-transition uses the flag";
    ArcTransitionableState::skipNextTransOut = true;
    // Calling switchTo directly gives only the state's answer; the current state does not change
    // here.
    EXPECT_TRUE(plain->switchTo(screen("d")));
    EXPECT_TRUE(ArcTransitionableState::skipNextTransOut) << "only a state with an out-transition uses the flag";
    EXPECT_EQ(plain->subState, nullptr);
}

TEST_F(TransitionTimeline, KindsWithoutAnEffectNeitherCrashNorTrapTheState) {
    // Kinds are matched with regard to case, so "Fade" is as unknown as "wipe".
    for (std::string kind : {"wipe", "Fade"}) {
        SCOPED_TRACE(kind);
        auto odd = screen("odd", settings(kind), settings(kind));
        enter(odd);
        // The state reports an in-transition because its settings name a kind, even though no
        // effect exists for it. A true result therefore does not promise a cover.
        EXPECT_TRUE(odd->get_hasTransIn());
        EXPECT_EQ(odd->subState, nullptr) << "opens uncovered";
        auto next = screen("next");
        ArcG::switchState(next);
        step();
        EXPECT_EQ(current(), next) << "left at once";
    }
}

TEST_F(TransitionTimeline, ADestroyedSettingsObjectPlaysNothing) {
    auto data = settings("fade");
    data->destroy();
    auto state = screen("a", data, data);
    EXPECT_FALSE(state->get_hasTransIn());
    enter(state);
    EXPECT_EQ(state->subState, nullptr);
    auto next = screen("b");
    // With nothing to play, the state agrees to the switch at once.
    EXPECT_TRUE(state->switchTo(next));

    auto transition = lang::make<arc::Transition>(data);
    // Destroyed settings leave the substate without an effect, and the calls below must all cope
    // with that.
    EXPECT_EQ(arc::TransitionTestAccess::effect(*transition), nullptr);
    transition->setStatus(arc::TransitionStatus::FULL);
    transition->start(arc::TransitionStatus::IN);
    transition->update(1.0 / 60);
    transition->set_finishCallback([] {});
    // The callback just set reads back empty, as there is no effect to carry it.
    EXPECT_FALSE(static_cast<bool>(transition->get_finishCallback()));
    transition->destroy();

    auto fade = lang::make<arc::TransitionFade>(data);
    fade->start(arc::TransitionStatus::IN);
    EXPECT_EQ(fade->tweenStr, "alpha") << "no direction reads as none";
    fade->destroy();
}

TEST_F(TransitionTimeline, StatesShareTheirSettingsAndNeverDestroyThem) {
    auto shared = settings("tiles", 0.1);
    ArcTransitionableState::set_defaultTransIn(shared);
    auto first = screen("a");
    // Changing the default after the first state was made must not reach that state.
    ArcTransitionableState::set_defaultTransIn(settings("fade"));
    EXPECT_EQ(first->transIn, shared) << "the defaults of the moment of construction";
    auto second = screen("b", shared);
    enter(first);
    ASSERT_TRUE(shared->tileData) << "the tile effect filled in its record";
    EXPECT_EQ(*shared->tileData->width, 32);
    // Entering the second state destroys the first, which used the same settings object, so the
    // checks below would see any damage done to it.
    enter(second);
    EXPECT_EQ(shared->type, "tiles") << "the first state's destruction left the settings alone";
    EXPECT_NE(shared->direction, nullptr);
    EXPECT_NE(second->subState, nullptr);
}

TEST_F(TransitionTimeline, TheGameKeepsDefaultsMadeForTheCallUntilTheyAreCleared) {
    const auto& defaults = lang::Class::of<arc::ArcTransitionDefaults>();
    ArcTransitionableState::set_defaultTransOut(nullptr);
    EXPECT_EQ(ArcG::plugins->get(defaults), nullptr) << "clearing needs no holder";

    // Both settings are temporaries, so they live on only if the game itself keeps them.
    ArcTransitionableState::set_defaultTransIn(settings("fade"));
    ArcTransitionableState::set_defaultTransOut(settings("tiles"));
    auto made = screen("a");
    ASSERT_TRUE(made->transIn && made->transOut) << "nothing but the game holds the settings";
    EXPECT_EQ(made->transIn->type, "fade");
    EXPECT_EQ(made->transOut->type, "tiles");
    auto holder = ArcG::plugins->get(defaults);
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->get_active()) << "it runs nothing each step";

    std::weak_ptr<arc::TransitionData> in = made->transIn;
    // The state is the other owner of the settings; letting it go first makes the expiry below
    // depend on the cleared default alone.
    made = nullptr;
    ArcTransitionableState::set_defaultTransIn(nullptr);
    EXPECT_TRUE(in.expired());
    EXPECT_EQ(ArcTransitionableState::get_defaultTransIn(), nullptr);
    // Clearing one default leaves the other in place.
    EXPECT_EQ(ArcTransitionableState::get_defaultTransOut()->type, "tiles");
}

}  // namespace
