/*
 * Drives the volume overlay inside a running game and checks its place, its bars, its timing, its
 * beep and what it saves. Each test brings the tray up, either by calling show or by pressing a
 * volume key on the stage, and then moves it with frames of a chosen length. The tray reads volume
 * and mute from the shared sound front end and writes them to the shared save once it has slid
 * out, so tests of saving must first run enough frames to hide it.
 */
#include "arc/sound/ArcSoundTray.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "arc/input/keyboard/ArcKey.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/system/LoopFixture.h"
#include "arc/util/ArcSave.h"
#include "dais/display/Bitmap.h"
#include "dais/display/Stage.h"
#include "dais/net/SharedObject.h"
#include "keel/Clock.h"
#include "keel/WindowHandler.h"

using namespace looptest;
using arc::ArcG;
using arc::ArcKey;

namespace {

/// The running game with its volume overlay; sound time stands still unless a test moves it.
class SoundTray : public LoopFixture {
protected:
    // The manual clock goes in before the game starts, so whatever reads the time during start-up
    // already reads the standing clock. The tray belongs to the game and can be fetched only after
    // the base set-up.
    void SetUp() override {
        keel::Clock::install(clock);
        LoopFixture::SetUp();
        tray = game->soundTray;
    }
    // Undoes the set-up in reverse: the test's hold on the tray goes first, then the game, and the
    // clock last, so that the game still has it while it shuts down.
    void TearDown() override {
        tray = nullptr;
        LoopFixture::TearDown();
        keel::Clock::install(nullptr);
    }

    // Counts the bars at full alpha. Dimmed bars hold 0.5, which a double stores exactly, so
    // comparing with 1 is enough.
    int litBars() const {
        int lit = 0;
        for (const auto& bar : tray->get_bars()) lit += bar->get_alpha() == 1 ? 1 : 0;
        return lit;
    }
    // Each half of the key stroke gets its own frame. 17 ms is longer than one step of 16.67 ms,
    // so an update sees the key down before the release arrives.
    void pressAndRelease(int code) {
        keel::KeyInput input;
        input.keyCode = code;
        window->stage->onKey(input);
        frame(17);
        input.down = false;
        window->stage->onKey(input);
        frame(17);
    }
    // Searches by file name at any depth, so the tests need not know in which folder below the
    // storage directory the save lands.
    bool saveFileWritten() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(storage.dir)) {
            if (entry.path().filename() == "arc.sol") return true;
        }
        return false;
    }

    std::shared_ptr<keel::ManualClock> clock = std::make_shared<keel::ManualClock>(0);
    std::shared_ptr<arc::ArcSoundTray> tray;
};

TEST_F(SoundTray, TheGameMakesItHiddenCentredAndAboveTheWindow) {
    ASSERT_NE(tray, nullptr);
    EXPECT_FALSE(tray->get_visible());
    EXPECT_FALSE(tray->active);
    EXPECT_EQ(tray->get_scaleX(), 2);
    EXPECT_EQ(tray->get_scaleY(), 2);
    EXPECT_EQ(tray->get_width(), 160);
    EXPECT_EQ(tray->get_x(), 336) << "(832 - 160) / 2";
    EXPECT_EQ(tray->get_y(), -92) << "its label reaches 46 pixels down, scaled by 2";
    int input = game->getChildIndex(game->get_inputContainer());
    EXPECT_EQ(game->getChildIndex(tray), input + 1);
    EXPECT_EQ(game->getChildIndex(game->get_focusLostScreen()), input + 2);
    ASSERT_EQ(tray->get_bars().size(), 10u);
    EXPECT_EQ(tray->get_bars()[0]->get_height(), 1);
    EXPECT_EQ(tray->get_bars()[9]->get_height(), 10);
    EXPECT_EQ(tray->get_bars()[9]->get_x(), 64);
}

TEST_F(SoundTray, ShowLightsOneBarPerTenthOfTheVolume) {
    struct Case {
        double volume;
        bool   muted;
        int    lit;
    };
    // Volume times ten is rounded to the nearest bar: 0.45 gives 4.5 and lights 5, 0.55 gives 5.5
    // and lights 6, 0.04 gives 0.4 and lights none. Mute counts as zero whatever the volume is.
    for (Case c : {Case{1, false, 10}, Case{0.5, false, 5}, Case{0.45, false, 5}, Case{0.55, false, 6},
                   Case{0.04, false, 0}, Case{1, true, 0}}) {
        ArcG::sound->set_volume(c.volume);
        ArcG::sound->muted = c.muted;
        tray->show(true);
        EXPECT_EQ(litBars(), c.lit) << c.volume << (c.muted ? " muted" : "");
        EXPECT_EQ(tray->get_bars()[9]->get_alpha(), c.lit == 10 ? 1 : 0.5) << "dimmed bars stay at half alpha";
    }
}

TEST_F(SoundTray, ItStaysASecondThenSlidesOutAndSavesTheSettings) {
    // Both values differ from the starting ones, so finding them in the save shows that the tray
    // wrote the current settings.
    ArcG::sound->set_volume(0.3);
    ArcG::sound->muted = true;
    tray->show(true);
    EXPECT_TRUE(tray->get_visible());
    EXPECT_TRUE(tray->active);
    EXPECT_EQ(tray->get_y(), 0);
    frame(500);
    frame(500);
    EXPECT_EQ(tray->get_y(), 0) << "the step that ends the second only counts";
    frame(50);
    EXPECT_DOUBLE_EQ(tray->get_y(), -24) << "twice the game height per second: 480 pixels";
    frame(100);
    EXPECT_DOUBLE_EQ(tray->get_y(), -72);
    EXPECT_TRUE(tray->get_visible());
    EXPECT_TRUE(ArcG::save->data.get("volume").isNull()) << "nothing saved before it is out";
    // Another 24 pixels bring the tray to -96, past the -92 at which it is out of sight. Only this
    // step hides it and saves.
    frame(50);
    EXPECT_FALSE(tray->get_visible());
    EXPECT_FALSE(tray->active);
    EXPECT_EQ(ArcG::save->data.get("volume").asFloat(), 0.3);
    EXPECT_TRUE(ArcG::save->data.get("mute").asBool());
    EXPECT_TRUE(saveFileWritten());
}

TEST_F(SoundTray, ShowingAgainWhileSlidingStartsOver) {
    tray->show(true);
    frame(1000);
    frame(1000);
    frame(100);
    ASSERT_LT(tray->get_y(), 0);
    tray->show(true);
    EXPECT_EQ(tray->get_y(), 0);
    // The timer counts in seconds and is back at its full value, so the tray stays for another
    // whole second.
    EXPECT_EQ(tray->get_timer(), 1);
}

TEST_F(SoundTray, OnlyAShowThatIsNotSilentBeeps) {
    tray->show(true);
    EXPECT_EQ(ArcG::sound->list->length, 0);
    tray->show();
    ASSERT_EQ(ArcG::sound->list->length, 1);
    auto beep = ArcG::sound->list->at(0);
    EXPECT_TRUE(beep->get_playing());
    EXPECT_EQ(beep->get_length(), 80);
    EXPECT_EQ(beep->get_group(), ArcG::sound->defaultSoundGroup);
    EXPECT_FALSE(beep->autoDestroy) << "an ended beep stays loaded until the next state switch";
}

TEST_F(SoundTray, ItSlidesOutAndSavesWhileTheGameIsPausedForLostFocus) {
    tray->show(true);
    window->stage->onFocus(false);
    int updates = state()->updates;
    // Ten of these frames use up the second and two or three more cover the 92 pixels at 48 a
    // frame, so fifteen are enough.
    for (int i = 0; i < 15; ++i) frame(100);
    EXPECT_EQ(state()->updates, updates) << "the game itself is paused";
    EXPECT_FALSE(tray->active);
    EXPECT_TRUE(saveFileWritten());
}

TEST_F(SoundTray, AResizeCentresItAgainAndKeepsItsHeight) {
    tray->show(true);
    frame(1000);
    frame(1000);
    frame(30);
    double y = tray->get_y();
    window->stage->onResize(1000, 480);
    // The tray's x is relative to the game, which a resize moves too: 420 in the window less the
    // game's own 84 gives 336.
    EXPECT_EQ(tray->get_x(), (1000 - 160) / 2.0 - game->get_x());
    EXPECT_EQ(tray->get_y(), y);
}

TEST_F(SoundTray, VolumeKeysChangeTheVolumeAndTheSettingsSurviveARestart) {
    pressAndRelease(ArcKey::MINUS);
    EXPECT_DOUBLE_EQ(ArcG::sound->get_volume(), 0.9);
    EXPECT_TRUE(tray->active);
    EXPECT_EQ(litBars(), 9);
    // Mute is kept apart from the volume: no bar is lit now, yet 0.9 is still what gets saved
    // below.
    pressAndRelease(ArcKey::NUMPADZERO);
    EXPECT_TRUE(ArcG::sound->muted);
    EXPECT_EQ(litBars(), 0);
    // The settings reach the file only when the tray has slid out, so the restart has to wait for
    // that.
    for (int i = 0; i < 15; ++i) frame(100);
    EXPECT_FALSE(tray->active);
    ASSERT_TRUE(saveFileWritten());

    // A new run: the storage forgets what it held and the front end reads the file.
    dais::SharedObject::unloadAll();
    ArcG::save->bind("arc");
    auto restarted = lang::make<arc::SoundFrontEnd>();
    EXPECT_DOUBLE_EQ(restarted->get_volume(), 0.9);
    EXPECT_TRUE(restarted->muted);
}

TEST_F(SoundTray, WithTheOverlayDisabledVolumeChangesShowNothing) {
    ArcG::sound->soundTrayEnabled = false;
    pressAndRelease(ArcKey::PLUS);
    EXPECT_FALSE(tray->active);
}

}  // namespace
