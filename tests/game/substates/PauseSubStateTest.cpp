/*
 * Drives the pause overlay with simulated keys on top of a running state and checks its layout,
 * its menu choices and what it leaves alone. The fixture opens one pause object and counts its two
 * outcomes separately: the exit signal raises exits and the close callback raises resumes. Tests
 * change the keys, step the loop and then read the overlay or the counters.
 */
#include "game/substates/PauseSubState.h"

#include <gtest/gtest.h>

#include "arc/ArcSprite.h"
#include "arc/input/keyboard/ArcKey.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/text/ArcText.h"
#include "arc/util/ArcSignal.h"
#include "game/GameLoopFixture.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/MusicBox.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/gui/MenuBox.h"

using arc::ArcKey;
using game::Reg;
using game::substates::PauseSubState;

namespace {

class PauseTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        Reg::init();
        Reg::soundBank->loadSounds();
        game::helpers::ControlBox::setupManager();
        step();
        // The pause object has to outlive its closing, because one test opens the same object a
        // second time.
        state()->destroySubStates = false;  // as the play state keeps its substates
        pause = lang::make<PauseSubState>(state().get());
        // The signal and the callback are hooked up before the first opening, so no outcome can go
        // uncounted.
        pause->sigPickedExit->add(lang::detached([this] { ++exits; }));
        pause->closeCallback = lang::detached([this] { ++resumes; });
        open();
    }
    // Also used for reopening; the step lets the loop take up the requested substate before a test
    // looks at it.
    void open() {
        state()->openSubState(pause);
        step();
    }
    bool panelShown() const { return pause->get_bg()->get_visible() && pause->get_title()->get_visible(); }

    std::shared_ptr<PauseSubState> pause;
    int                            exits = 0;
    int                            resumes = 0;
};

TEST_F(PauseTest, ThePanelTitleAndMenuStandCentred) {
    EXPECT_EQ(pause->get_bg()->get_x(), 144);
    EXPECT_EQ(pause->get_bg()->get_y(), 70);
    EXPECT_EQ(pause->get_title()->get_y(), 78);
    EXPECT_EQ(pause->get_title()->get_text(), "Pause");
    // With two entries, index 0 is Resume and index 1 is the exit choice, which is why a single
    // DOWN reaches it in the quit test.
    ASSERT_EQ(pause->get_menu()->get__numItems(), 2);
    EXPECT_EQ(pause->get_menu()->getValueAt(0)->get_y(), 110);
    EXPECT_EQ(pause->get_menu()->get__currentIndex(), 0) << "Resume is highlighted";
}

TEST_F(PauseTest, HoldingShootHidesPanelAndTitleButNotTheMenu) {
    // X stays down across the step, since the panel is hidden only for as long as the key is held.
    key(ArcKey::X, true);
    step();
    EXPECT_FALSE(pause->get_bg()->get_visible());
    EXPECT_FALSE(pause->get_title()->get_visible());
    EXPECT_TRUE(pause->get_menu()->getValueAt(0)->get_visible());
    key(ArcKey::X, false);
    step();
    EXPECT_TRUE(panelShown());
}

TEST_F(PauseTest, ResumeClosesAndAReopeningReusesTheMenuAndShowsThePanel) {
    auto menu = pause->get_menu();
    // Resuming with X still held closes the overlay while its panel is hidden. The key is released
    // only after closing, so the reopening itself must bring the panel back.
    key(ArcKey::X, true);
    step();
    tap(ArcKey::C);
    step();
    EXPECT_EQ(state()->subState, nullptr);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(exits, 0);
    key(ArcKey::X, false);
    open();
    EXPECT_EQ(pause->get_menu(), menu) << "create runs once";
    EXPECT_TRUE(panelShown());
}

TEST_F(PauseTest, QuitAsksForTheExitAndThePauseKeyOrCancelDoNothing) {
    // Neither key may close the overlay or move the highlight; the DOWN that follows depends on
    // starting from Resume.
    tap(ArcKey::ESCAPE);
    tap(ArcKey::X);
    EXPECT_EQ(state()->subState, pause);
    tap(ArcKey::DOWN);
    tap(ArcKey::C);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(resumes, 0);
    // Choosing the exit only raised the signal, and the menu still takes keys: the highlight goes
    // from index 1 past the end to 0.
    tap(ArcKey::DOWN);
    EXPECT_EQ(pause->get_menu()->get__currentIndex(), 0) << "wraps to Resume";
}

TEST_F(PauseTest, TheStateUnderneathIsFrozenWhileThePauseIsOpen) {
    const int before = state()->updates;
    steps(30);
    EXPECT_EQ(state()->updates, before);
}

TEST_F(PauseTest, TheRestartOverAStateThatIsNoPlayStateOnlyStopsTheMusic) {
    game::helpers::MusicBox::get_instance()->playTrack("assets/music/Varnel - Te Deum.ogg");
    // This copy keeps the sound object alive after the front end drops it, so its playing flag can
    // still be read below.
    auto music = arc::ArcG::sound->music;
    ASSERT_NE(music, nullptr);
    auto parent = state();
    pause->restartStage();
    step();
    EXPECT_EQ(arc::ArcG::sound->music, nullptr);
    EXPECT_FALSE(music->get_playing());
    // Both the state and the open pause must be the same objects as before, so no restart took
    // place.
    EXPECT_EQ(state(), parent);
    EXPECT_EQ(state()->subState, pause);
}

}  // namespace
