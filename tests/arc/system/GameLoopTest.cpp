/*
 * Runs the whole game loop in a test window and checks when updates, draws, state switches, resets
 * and focus changes happen. The fixture starts the game and keeps a journal in which signals,
 * states, inputs, plugins and sounds write their calls, so most tests clear it, run a frame of a
 * chosen length and compare the order. Time comes only from those lengths: each frame adds to an
 * accumulator that the loop spends in fixed steps. Requests such as a switch or a reset wait for
 * the next step, so a test has to run a frame before it can see their effect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "arc/ArcCamera.h"
#include "arc/ArcSprite.h"
#include "arc/BaseScaleMode.h"
#include "arc/graphics/tile/ArcDrawBaseItem.h"
#include "arc/math/ArcPoint.h"
#include "arc/math/ArcRect.h"
#include "arc/system/LoopFixture.h"
#include "arc/system/frontEnds/VCRFrontEnd.h"
#include "arc/tweens/ArcTimer.h"
#include "arc/tweens/ArcTimerManager.h"
#include "arc/util/ArcSave.h"
#include "dais/display/Stage.h"
#include "lang/Error.h"
#include "support/OpenerScript.h"

using namespace looptest;
using arc::ArcG;
using Journal = std::vector<std::string>;

namespace {

using GameLoop = LoopFixture;

// The game's clock is a plain function: a lambda that holds anything cannot become one.
using Clock = decltype(arc::ArcGame::getTimer);
// Checked at compile time. A std::function would take both lambdas, so the second line fails the
// build if the clock's type ever becomes one.
static_assert(std::is_assignable_v<Clock&, decltype([] { return int64_t(0); })>);
static_assert(!std::is_assignable_v<Clock&, decltype([now = int64_t(0)] { return now; })>);

/// A state whose class the program never registers.
class UnregisteredState : public JournalState {
public:
    // The reset test below looks for the last part of this name in the error text.
    static constexpr const char* CLASS_NAME = "test.UnregisteredState";
};

TEST_F(GameLoop, StartUpSendsTheGameSignalsAroundTheFirstStatesCreate) {
    // No frame has run yet: the start-up itself wrote all of this, with the first state's creation
    // nested inside the signals for the game start and the switch.
    EXPECT_EQ(journal, (Journal{"preGameReset", "postGameReset", "preStateSwitch", "preGameStart", "preStateCreate",
                                "state.create", "postGameStart", "postStateSwitch", "gameResized 832x480"}));
    ASSERT_NE(state(), nullptr);
    EXPECT_EQ(ArcG::game, game);
}

TEST_F(GameLoop, TimingFollowsTheRates) {
    EXPECT_DOUBLE_EQ(game->get_stepMS(), 1000.0 / 60);
    // The cap is two draw intervals less 1 ms, here 32.33 ms. That is just under two steps of
    // 16.67 ms, so at equal rates a frame can never run two.
    EXPECT_DOUBLE_EQ(game->get_maxAccumulation(), 2000.0 / 60 - 1);
    EXPECT_DOUBLE_EQ(game->get_accumulator(), 1000.0 / 60);
    EXPECT_EQ(window->stage->get_frameRate(), 60);
    // At 20 updates a second a step lasts 50 ms, while 60 draws give a cap of 32.33 ms. Without
    // raising the cap, the accumulator could never hold a whole step and the game would stand
    // still.
    ArcG::set_updateFramerate(20);
    ArcG::set_drawFramerate(60);
    EXPECT_DOUBLE_EQ(game->get_maxAccumulation(), 50) << "raised to one step";
    // The setter returns its argument as given, but the rate it stores is the absolute value.
    EXPECT_EQ(ArcG::set_drawFramerate(-30), -30);
    EXPECT_EQ(ArcG::get_drawFramerate(), 30);
}

TEST_F(GameLoop, TheFirstFrameAlwaysUpdatesAndNoFrameRunsTwoSteps) {
    frame(0);
    EXPECT_EQ(state()->updates, 1) << "the accumulator starts with one step";
    EXPECT_EQ(state()->draws, 1);
    // The first frame left the accumulator empty. After 10 and 20 ms one step runs and 3.33 ms
    // remain, and the next pair leaves 6.67. The fifth frame should reach exactly one step, but
    // rounding in the doubles leaves it a hair short, so the step comes with the sixth.
    int steps[6];
    for (int i = 0; i < 6; ++i) {
        int before = state()->updates;
        frame(10);
        steps[i] = state()->updates - before;
    }
    // 10 ms frames: steps where the accumulated time reaches 16.667 ms.
    EXPECT_EQ(std::vector<int>(steps, steps + 6), (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(state()->draws, 7) << "every frame draws";
}

TEST_F(GameLoop, ALongFrameIsCappedAndTheRestDropped) {
    // Spends the step that the accumulator starts with, so that the long frame is measured from
    // zero.
    frame(0);
    frame(100);
    EXPECT_EQ(state()->updates, 2) << "only one step for 100 ms";
    // The 100 ms were cut to 32.33 and one step of 16.67 was spent, so 15.67 ms stay for the next
    // frame.
    EXPECT_NEAR(game->get_accumulator(), 2000.0 / 60 - 1 - 1000.0 / 60, 1e-9);
}

TEST_F(GameLoop, AFasterUpdateRateRunsSeveralStepsInALongFrame) {
    frame(0);
    // The cap follows the draw rate, which is still 60, so only the step gets shorter. Three steps
    // take 25 of the 32.33 ms and the rest is less than a fourth.
    ArcG::set_updateFramerate(120);
    frame(100);
    EXPECT_EQ(state()->updates, 1 + 3) << "cap 32.33 ms of 8.33 ms steps";
}

TEST_F(GameLoop, ElapsedIsOneStepScaledOrMeasuredTimeCapped) {
    ArcG::timeScale = 0.5;
    frame(16);
    // With the fixed step the measured 16 ms do not matter: elapsed is one sixtieth of a second
    // times the scale.
    EXPECT_DOUBLE_EQ(ArcG::elapsed, 0.5 / 60);
    ArcG::fixedTimestep = false;
    ArcG::timeScale = 1;
    frame(40);
    EXPECT_DOUBLE_EQ(ArcG::elapsed, 0.04);
    int before = state()->updates;
    frame(500);
    EXPECT_DOUBLE_EQ(ArcG::elapsed, 0.1) << "capped at maxElapsed";
    EXPECT_EQ(state()->updates, before + 1) << "one step per frame without the fixed step";
}

TEST_F(GameLoop, TheDrawCallCounterCountsOneFrame) {
    // The two colours give the sprites different graphics, so they cannot share a batch and each
    // costs one draw call. A counter that was not reset for each frame would show 4 and 6 later
    // on.
    for (double x : {10.0, 200.0}) {
        auto sprite = lang::make<arc::ArcSprite>(x, 10);
        sprite->makeGraphic(4, 4, x < 100 ? 0xFFFF0000 : 0xFF00FF00);
        state()->add(sprite);
    }
    for (int i = 0; i < 3; ++i) {
        frame(17);
        EXPECT_EQ(arc::ArcDrawBaseItem::get_drawCalls(), 2) << "frame " << i;
    }
}

TEST_F(GameLoop, OneUpdateAndOneDrawRunInTheirOrder) {
    ArcG::inputs->add(lang::make<JournalInput>());
    ArcG::plugins->add(lang::make<JournalPlugin>());
    playJournalSound();
    // Drops what start-up and the additions above wrote, so the journal holds just one frame.
    journal.clear();
    frame(17);
    EXPECT_EQ(journal, (Journal{"preUpdate", "input.update", "sound.update", "plugin.update", "state.update",
                                "postUpdate", "preDraw", "plugin.draw", "state.draw", "postDraw"}));
}

TEST_F(GameLoop, ASwitchIsAppliedAtTheStartOfTheNextUpdate) {
    frame(17);
    auto next = lang::make<JournalState>();
    next->name = "next";
    auto ignored = lang::make<JournalState>();
    ignored->name = "ignored";
    ArcG::inputs->add(lang::make<JournalInput>());
    auto effect = playJournalSound();
    ArcG::sound->playMusic(soundtest::flatSound(60000));
    std::shared_ptr<arc::ArcCamera> cameraSeenBySwitch;
    // This signal comes before the old state's destroy, so the camera kept here shows what was in
    // place at that moment.
    ArcG::signals->preStateSwitch->add(lang::detached([&] { cameraSeenBySwitch = ArcG::camera; }));
    auto oldCamera = ArcG::camera;
    ArcG::switchState(ignored);
    // The later request replaces the earlier one. The count at the end shows that the ignored
    // state was neither created nor destroyed.
    ArcG::switchState(next);
    EXPECT_EQ(ArcG::get_state(), state()) << "nothing happens before the next step";
    journal.clear();
    frame(17);
    // Inputs and sounds are cleared before anyone hears of the switch, and the old state is gone
    // before the new one is created. The new state then updates and draws in the same frame.
    EXPECT_EQ(journal, (Journal{"input.reset", "sound.destroy", "sound.active off", "preStateSwitch", "state.destroy",
                                "preStateCreate", "next.create", "postStateSwitch", "preUpdate", "input.update",
                                "next.update", "postUpdate", "preDraw", "next.draw", "postDraw"}));
    EXPECT_FALSE(effect->get_exists()) << "a sound that is not persistent goes with the state";
    EXPECT_TRUE(ArcG::sound->music->get_playing()) << "the music plays on";
    EXPECT_EQ(ArcG::get_state(), next);
    EXPECT_NE(cameraSeenBySwitch, oldCamera) << "a fresh default camera is in place before the old state goes";
    EXPECT_EQ(cameraSeenBySwitch, ArcG::camera);
    EXPECT_EQ(count("ignored.create") + count("ignored.destroy"), 0);
}

TEST_F(GameLoop, ASwitchClearsTheTimersAndKeepsTheBackgroundColour) {
    ArcG::cameras->set_bgColor(0xFF123456);
    auto timer = lang::make<arc::ArcTimer>();
    // Ten seconds cannot run out in one 17 ms frame, so the count of zero below must come from the
    // switch.
    timer->start(10);
    EXPECT_EQ(arc::ArcTimer::globalManager->numTimers(), 1u);
    ArcG::switchState(lang::make<JournalState>());
    frame(17);
    EXPECT_EQ(arc::ArcTimer::globalManager->numTimers(), 0u);
    EXPECT_EQ(ArcG::cameras->get_bgColor(), 0xFF123456u);
    EXPECT_EQ(ArcG::camera->ID, 0);
}

TEST_F(GameLoop, ASwitchFreesTheOldState) {
    // A weak pointer, since a shared one would itself keep the old state alive.
    std::weak_ptr<JournalState> old = state();
    ArcG::switchState(lang::make<JournalState>());
    frame(17);
    EXPECT_TRUE(old.expired());
}

TEST_F(GameLoop, ARefusedSwitchKeepsTheCurrentState) {
    class Stubborn : public JournalState {
    public:
        // The loop asks the current state before leaving it, and false turns the request down.
        bool switchTo(const std::shared_ptr<arc::ArcState>&) override { return false; }
    };
    // The fixture's state lets this first switch through, so the second one is put to the stubborn
    // state.
    ArcG::switchState(lang::make<Stubborn>());
    frame(17);
    ArcG::switchState(lang::make<JournalState>());
    frame(17);
    EXPECT_NE(std::dynamic_pointer_cast<Stubborn>(ArcG::get_state()), nullptr);
}

TEST_F(GameLoop, AnInactiveStateHoldsItsUpdateAndAnyPendingSwitchButStillDraws) {
    // An inactive state stops the step before any switch is applied, and not even preUpdate is
    // sent. The request is kept and takes effect in the first step after the state wakes up.
    state()->set_active(false);
    auto next = lang::make<JournalState>();
    ArcG::switchState(next);
    frame(17);
    frame(17);
    EXPECT_EQ(state()->updates, 0);
    EXPECT_EQ(state()->draws, 2);
    EXPECT_EQ(count("preUpdate"), 0);
    state()->set_active(true);
    frame(17);
    EXPECT_EQ(ArcG::get_state(), next);
}

TEST_F(GameLoop, AResetRequestRestartsAtANewInitialStateWithinTheNextStep) {
    auto first = state();
    // The request is made in the middle of an update and carried out in the next frame, which
    // leaves room to set up the sounds in between. The new state has no such callback, so it does
    // not ask again.
    state()->onUpdate = [] { ArcG::resetGame(); };
    frame(17);
    auto effect = playJournalSound();
    effect->persist = true;
    ArcG::sound->playMusic(soundtest::flatSound(60000));
    // Keeps the music alive after the front end drops it, so that it can still be asked whether it
    // plays.
    auto music = ArcG::sound->music;
    journal.clear();
    ArcG::autoPause = false;
    frame(17);
    // Unlike a plain switch, a reset first clears the sounds between its own two signals and then
    // goes through the whole game start again, all before the update of the same frame.
    EXPECT_EQ(journal, (Journal{"preGameReset", "sound.destroy", "sound.active off", "postGameReset", "preStateSwitch",
                                "state.destroy", "preGameStart", "preStateCreate", "state.create", "postGameStart",
                                "postStateSwitch", "preUpdate", "state.update", "postUpdate", "preDraw", "state.draw",
                                "postDraw"}));
    EXPECT_NE(state(), first);
    EXPECT_TRUE(ArcG::autoPause) << "the reset restores the defaults";
    EXPECT_EQ(ArcG::sound->music, nullptr) << "every sound goes, persistent or not";
    EXPECT_FALSE(music->get_playing());
}

TEST_F(GameLoop, ResetStateMakesANewInstanceOfTheCurrentClass) {
    // Holding the old state also keeps its memory in use, so the new one cannot get the same
    // address and pass for it.
    auto first = state();
    ArcG::resetState();
    frame(17);
    ASSERT_NE(state(), nullptr);
    EXPECT_NE(state(), first);
}

TEST_F(GameLoop, ResetStateOfAnUnregisteredClassFailsNamingItAndKeepsTheState) {
    // An instance made directly can be switched to without registration. Only making another one
    // from its class needs that.
    ArcG::switchState(lang::make<UnregisteredState>());
    frame(17);
    auto current = state();
    try {
        // The error comes from the request itself and not from the next step. The frame after it
        // shows that no half-made switch was left pending.
        ArcG::resetState();
        ADD_FAILURE() << "no error";
    } catch (const lang::Error& error) {
        EXPECT_NE(std::string(error.what()).find("UnregisteredState"), std::string::npos) << error.what();
    }
    frame(17);
    EXPECT_EQ(state(), current);
}

TEST_F(GameLoop, LosingFocusPausesUpdateAndDrawAndDropsTheFrameRate) {
    ArcG::inputs->add(lang::make<JournalInput>());
    frame(17);
    auto sound = playJournalSound();
    journal.clear();
    window->stage->onFocus(false);
    EXPECT_EQ(journal, (Journal{"focusLost", "sound.active off", "input.onFocusLost"}));
    EXPECT_TRUE(sound->get_paused());
    EXPECT_EQ(window->stage->get_frameRate(), 10);
    EXPECT_TRUE(game->get_focusLostScreen()->get_visible());
    int updates = state()->updates, draws = state()->draws;
    // Each of these frames is long enough for a step, so unchanged counts mean that the loop is
    // paused.
    frame(100);
    frame(100);
    EXPECT_EQ(state()->updates, updates);
    EXPECT_EQ(state()->draws, draws);
    journal.clear();
    window->stage->onFocus(true);
    EXPECT_EQ(journal, (Journal{"focusGained", "sound.active on", "input.onFocus"}));
    EXPECT_TRUE(sound->get_playing());
    EXPECT_EQ(window->stage->get_frameRate(), 60);
    EXPECT_FALSE(game->get_focusLostScreen()->get_visible());
    // The long frame is cut to the cap as usual, so the time is not made up in a burst of steps.
    frame(1000);
    EXPECT_EQ(state()->updates, updates + 1) << "at most one update in the first frame after the pause";
}

TEST_F(GameLoop, WithoutAutoPauseFocusLossOnlyTellsTheListeners) {
    ArcG::autoPause = false;
    // The input and the sound are there so that their absence from the journal means something:
    // with autoPause off neither is told about the focus.
    ArcG::inputs->add(lang::make<JournalInput>());
    playJournalSound();
    journal.clear();
    window->stage->onFocus(false);
    EXPECT_EQ(journal, (Journal{"focusLost"}));
    EXPECT_EQ(window->stage->get_frameRate(), 60);
    int updates = state()->updates;
    frame(17);
    EXPECT_EQ(state()->updates, updates + 1);
}

TEST_F(GameLoop, APausedReplayFreezesFramesUnlessAStepIsRequestedOrASwitchPending) {
    ArcG::vcr->paused = true;
    frame(17);
    EXPECT_EQ(state()->draws, 0);
    // A request lets one frame through and is then cleared, while paused stays set. The pending
    // switch below gets past the pause without any request.
    ArcG::vcr->stepRequested = true;
    frame(17);
    EXPECT_EQ(state()->draws, 1);
    EXPECT_FALSE(ArcG::vcr->stepRequested);
    auto next = lang::make<JournalState>();
    ArcG::switchState(next);
    frame(17);
    EXPECT_EQ(ArcG::get_state(), next);
}

TEST_F(GameLoop, ResetRestoresTheTimingAndWorldSettings) {
    ArcG::autoPause = false;
    ArcG::fixedTimestep = false;
    ArcG::timeScale = 3;
    ArcG::worldDivisions = 2;
    ArcG::reset();
    EXPECT_TRUE(ArcG::autoPause);
    EXPECT_TRUE(ArcG::fixedTimestep);
    EXPECT_EQ(ArcG::timeScale, 1);
    EXPECT_EQ(ArcG::elapsed, 0);
    EXPECT_EQ(ArcG::maxElapsed, 0.1);
    EXPECT_EQ(ArcG::worldDivisions, 6);
    // The bounds are the game's size with a margin of 10 on each side: 416 + 20 is 436 wide and
    // 240 + 20 is 260 high.
    EXPECT_EQ(ArcG::worldBounds->x, -10);
    EXPECT_EQ(ArcG::worldBounds->y, -10);
    EXPECT_EQ(ArcG::worldBounds->width, 436);
    EXPECT_EQ(ArcG::worldBounds->height, 260);
}

TEST_F(GameLoop, InitSetsTheGameSizeZoomAndServices) {
    // The 832 by 480 window at zoom 2 gives a game of 416 by 240.
    EXPECT_EQ(ArcG::width, 416);
    EXPECT_EQ(ArcG::height, 240);
    EXPECT_EQ(ArcG::initialWidth, 416);
    EXPECT_EQ(ArcG::initialZoom, 2);
    EXPECT_EQ(arc::ArcCamera::defaultZoom, 2);
    EXPECT_TRUE(ArcG::renderTile) << "the window draws through OpenGL";
    EXPECT_TRUE(ArcG::save->isBound());
    EXPECT_EQ(ArcG::plugins->list.at(0), arc::ArcTimer::globalManager);
    // Looking up by a base class finds the first plugin that derives from it, which is the timer
    // manager at index 0.
    EXPECT_EQ(ArcG::plugins->get(lang::Class::of<arc::ArcBasic>()), arc::ArcTimer::globalManager);
    EXPECT_EQ(ArcG::get_scaleMode()->scale->get_x(), 1);
    ASSERT_NE(ArcG::sound, nullptr);
    EXPECT_EQ(ArcG::sound->get_volume(), 1) << "nothing saved yet";
}

TEST_F(GameLoop, ResizingMeasuresAgainAndPlacesTheGame) {
    window->stage->onResize(1000, 480);
    // The game stays 832 wide, so half of the 168 pixels left over goes on each side. The veil is
    // a child of the game and has to step back by the same 84.
    EXPECT_EQ(game->get_x(), 84);
    EXPECT_EQ(game->get_focusLostScreen()->get_x(), -84) << "the veil starts at the stage's edge";
    EXPECT_EQ(journal.back(), "gameResized 1000x480");
}

TEST_F(GameLoop, OpenURLPrefixesAddressesWithoutAWebScheme) {
    EXPECT_EQ(ArcG::resolveURL("example.com"), "http://example.com");
    EXPECT_EQ(ArcG::resolveURL("https://example.com"), "https://example.com");
    EXPECT_EQ(ArcG::resolveURL("http://example.com"), "http://example.com");
    // The scheme is compared letter by letter, so one in capitals does not count and gets the
    // prefix too.
    EXPECT_EQ(ArcG::resolveURL("HTTP://example.com"), "http://HTTP://example.com");
}

TEST_F(GameLoop, OpenURLHandsThePrefixedAddressToTheBrowserOpenerAsOneArgument) {
    OpenerScript opener;
    ASSERT_TRUE(opener.ready());
    ArcG::openURL("example.com/a b;$(touch pwned)");
    // The opener writes how many arguments it got and then the text. The space and the shell
    // characters arrive unchanged inside a single argument.
    EXPECT_EQ(opener.output(), "1\nhttp://example.com/a b;$(touch pwned)\n");
    // The target is not passed on: the opener still gets one argument, and the https address goes
    // through without a prefix.
    ArcG::openURL("https://example.com/", "_self");
    EXPECT_EQ(opener.output(), "1\nhttps://example.com/\n");
}

}  // namespace
