/*
 * Runs the game with its splash switched on and follows it from the first frame to the hand-over
 * to the real first state. Tests move game time in 16 ms frames and look at the splash's sprite,
 * text, sound and tweens at chosen moments. The splash takes over global settings such as the
 * background colour, the timestep and the keys, so several tests compare these during and after
 * it. Others resize the window or reset the game, some of them after restarting the fixture with
 * different start settings.
 */
#include <gtest/gtest.h>

#include "LoopFixture.h"
#include "arc/input/keyboard/ArcKeyboard.h"
#include "arc/sound/ArcSound.h"
#include "arc/sound/SoundFrontEnd.h"
#include "arc/system/ArcSplash.h"
#include "arc/tweens/ArcTween.h"
#include "arc/tweens/ArcTweenManager.h"
#include "dais/display/Sprite.h"
#include "dais/display/Stage.h"
#include "dais/text/TextField.h"
#include "dais/utils/Assets.h"

using namespace looptest;

namespace {

// LoopFixture with the splash left on. A test that needs another start calls TearDown and SetUp
// again before it runs any frames, since elapsedMs is not set back by them.
class Splash : public LoopFixture {
protected:
    // The flag is cleared before the base SetUp, which starts the game and so decides whether
    // there is a splash.
    void SetUp() override {
        skipSplash = false;
        LoopFixture::SetUp();
    }

    // Gives null as soon as another state is current, so tests also use it to ask whether the
    // splash is still running.
    std::shared_ptr<arc::ArcSplash> splash() const {
        return std::dynamic_pointer_cast<arc::ArcSplash>(arc::ArcG::get_state());
    }

    /// Frames of 16 ms until `seconds` of game time have passed since the splash began.
    void runUntil(double seconds) {
        // The time is counted from the start and not from the last call, so a moment already
        // passed runs no frame. The loop may overshoot by less than one frame: 0.7 s takes 44
        // frames and stops at 704 ms.
        while (elapsedMs < seconds * 1000) {
            frame(16);
            elapsedMs += 16;
        }
    }

    // A null object counts as not on the stage.
    bool onStage(const std::shared_ptr<dais::DisplayObject>& object) const {
        return object && window->stage->contains(object);
    }

    double elapsedMs = 0;
};

// The fixture has already started a game with a splash, so that one is torn down and a second is
// started with the flag set.
TEST_F(Splash, SkippingItNeverMakesTheSplash) {
    skipSplash = true;
    LoopFixture::TearDown();
    LoopFixture::SetUp();
    EXPECT_NE(state(), nullptr);
    // The first start had filled this static, so null also shows that nothing of that run is left
    // in it.
    EXPECT_EQ(arc::ArcSplash::nextState, nullptr);
}

TEST_F(Splash, ComesFirstAndTakesOverTheSettingsWhileItRuns) {
    ASSERT_NE(splash(), nullptr);
    // Compares addresses, which works because the class object of a type is handed out by
    // reference.
    EXPECT_EQ(arc::ArcSplash::nextState, &lang::Class::of<JournalState>());
    EXPECT_EQ(arc::ArcG::cameras->get_bgColor(), 0xFF000000u);
    EXPECT_FALSE(arc::ArcG::fixedTimestep);
    EXPECT_FALSE(arc::ArcG::autoPause);
    EXPECT_FALSE(arc::ArcG::keys->enabled);
    EXPECT_TRUE(onStage(splash()->get_sprite()));
    EXPECT_TRUE(onStage(splash()->get_text()));
    EXPECT_EQ(splash()->get_text()->get_text(), "Ostrel");
    EXPECT_EQ(splash()->get_text()->get_textColor(), 0xFFFFFFu);
    // No game start before the real first state.
    EXPECT_EQ(count("preGameStart"), 0);
}

TEST_F(Splash, PlaysTheStartUpSound) {
    auto startUp = dais::Assets::getSound("arc/sounds/arc.ogg");
    ASSERT_NE(startUp, nullptr);
    int playing = 0;
    // Counts entries that are playing and hold the same sound object as the asset, so a second
    // copy of the start-up sound would fail the test as well.
    arc::ArcG::sound->list->forEach(lang::detached([&](const std::shared_ptr<arc::ArcSound>& sound) {
        if (sound->get_playing() && sound->get_sound() == startUp) ++playing;
    }));
    EXPECT_EQ(playing, 1);
}

TEST_F(Splash, PaintsTheFivePartsInTurnAndTheTextTakesEachColour) {
    // Seconds at which the five parts are painted. The margin of 0.02 s on both sides is wider
    // than a 16 ms frame, so the overshoot of runUntil cannot cross the moment itself: for part 0
    // the frames stop at 32 ms and then at 64 ms, around 41 ms.
    const double times[] = {0.041, 0.184, 0.334, 0.495, 0.636};
    for (int part = 0; part < 5; ++part) {
        runUntil(times[part] - 0.02);
        EXPECT_EQ(splash()->get_curPart(), part) << "before part " << part;
        runUntil(times[part] + 0.02);
        // The counter is the index of the next part to paint, so it reaches 5 once the last one is
        // done.
        EXPECT_EQ(splash()->get_curPart(), part + 1) << "after part " << part;
        EXPECT_EQ(splash()->get_text()->get_textColor(), arc::ArcSplash::PART_COLORS[part]);
    }
}

TEST_F(Splash, AfterTheFifthPartTwoFadesRunAndOnlyTheLogosReportsItsEnd) {
    // Stops at 624 ms, just short of the fifth part at 636 ms, when no fade may have been started
    // yet.
    runUntil(0.62);
    EXPECT_TRUE(arc::ArcTween::globalManager->get_tweens().empty());
    runUntil(0.7);
    EXPECT_EQ(splash()->get_curPart(), 5);
    const auto& tweens = arc::ArcTween::globalManager->get_tweens();
    // Stops the test here on a wrong count, because the lines below index both entries.
    ASSERT_EQ(tweens.size(), 2u);
    EXPECT_DOUBLE_EQ(tweens[0]->duration, 3.0);
    EXPECT_DOUBLE_EQ(tweens[1]->duration, 3.0);
    // One callback is enough as both fades last 3 s; with a second one the end would be reported
    // twice.
    EXPECT_TRUE(static_cast<bool>(tweens[0]->onComplete));
    EXPECT_FALSE(static_cast<bool>(tweens[1]->onComplete));
}

TEST_F(Splash, TheLogoIsDrawnAroundTheSpriteCentreInTheShapesColours) {
    runUntil(0.7);
    auto   sprite = splash()->get_sprite();
    double cx = sprite->get_x(), cy = sprite->get_y(), scale = sprite->get_scaleX();
    // The picture has to be drawn before readPixels can find it.
    window->stage->render();
    // Takes offsets in the logo's own units from the sprite's position and scales them to window
    // pixels. The 1 x 1 read leaves one pixel to return.
    auto pixelAt = [&](double dx, double dy) {
        return window->stage->readPixels(static_cast<int>(cx + dx * scale), static_cast<int>(cy + dy * scale), 1, 1)[0];
    };
    // Alpha has started to fade, so compare the colour channels only.
    struct Case {
        double   dx, dy;
        uint32_t rgb;
    };
    // The centre and one point in each of the four diagonal directions, one for each painted part.
    for (Case c : {Case{0, 0, 0x00B922}, Case{-45, -45, 0xFFC132}, Case{45, -45, 0xF5274E}, Case{-45, 45, 0x3641FF},
                   Case{45, 45, 0x04CDFB}}) {
        uint32_t pixel = pixelAt(c.dx, c.dy);
        // Goes through blue, green and red. The shift binds tighter than the mask, so the channel
        // is moved down first and then cut to 8 bits.
        for (int shift : {0, 8, 16}) {
            int got = static_cast<int>(pixel >> shift & 0xFF), want = static_cast<int>(c.rgb >> shift & 0xFF);
            EXPECT_NEAR(got, want, 24) << std::hex << "at " << c.dx << "," << c.dy << " pixel " << pixel;
        }
    }
}

TEST_F(Splash, AResizeRecentresAndRescalesTheLogoAndText) {
    // One and a half times 832 x 480, with its centre at 624, 360. At a game scale of 1.5 the logo
    // lies at y 360 - 30 = 330 and the text at 330 + 120 = 450.
    window->stage->onResize(1248, 720);
    auto   sprite = splash()->get_sprite();
    auto   text = splash()->get_text();
    double scale = arc::ArcG::game->get_scaleY();
    EXPECT_DOUBLE_EQ(sprite->get_x(), 624);
    EXPECT_DOUBLE_EQ(sprite->get_y(), 360 - 20 * scale);
    EXPECT_DOUBLE_EQ(text->get_y(), sprite->get_y() + 80 * scale);
    EXPECT_DOUBLE_EQ(text->get_scaleX(), arc::ArcG::game->get_scaleX());
    EXPECT_DOUBLE_EQ(sprite->get_scaleX(), text->get_scaleX());
    EXPECT_DOUBLE_EQ(sprite->get_scaleY(), scale);
}

TEST_F(Splash, FadesOutThenRestoresWhatWasSetBeforeAndStartsTheGame) {
    // Start again with settings of this test's own, set just before the splash's create caches them.
    LoopFixture::TearDown();
    beforeStart = [] {
        arc::ArcG::signals->preStateCreate->add([](std::shared_ptr<arc::ArcState> next) {
            // Acts for the splash only. Without this check the settings would be made again before
            // the first game state, and a splash that restored nothing would still pass.
            if (!std::dynamic_pointer_cast<arc::ArcSplash>(next)) return;
            arc::ArcG::cameras->set_bgColor(0xFF112233);
            arc::ArcG::autoPause = false;
            arc::ArcG::keys->enabled = false;
        });
    };
    LoopFixture::SetUp();
    ASSERT_NE(splash(), nullptr);
    runUntil(0.7);
    // Both objects are kept here because splash() gives null once the state has changed.
    auto sprite = splash()->get_sprite();
    auto text = splash()->get_text();
    runUntil(2.0);
    EXPECT_GT(sprite->get_alpha(), 0);
    EXPECT_LT(sprite->get_alpha(), 1);
    EXPECT_DOUBLE_EQ(text->get_alpha(), sprite->get_alpha());
    EXPECT_NE(splash(), nullptr);
    // The fades begin at about 0.636 s and last 3 s, so they are over by 3.64 s.
    runUntil(3.75);
    EXPECT_NE(state(), nullptr) << "the first state follows the splash";
    EXPECT_FALSE(onStage(sprite));
    EXPECT_FALSE(onStage(text));
    EXPECT_EQ(arc::ArcG::cameras->get_bgColor(), 0xFF112233u);
    // The test never set this one: the splash had turned it off, and true is the value from
    // before.
    EXPECT_TRUE(arc::ArcG::fixedTimestep);
    EXPECT_FALSE(arc::ArcG::autoPause);
    // The keys come back enabled although the hook had turned them off, unlike autoPause, which
    // returns to the value it had.
    EXPECT_TRUE(arc::ArcG::keys->enabled);
    EXPECT_EQ(count("preGameStart"), 1);
    EXPECT_EQ(count("postGameStart"), 1);
}

TEST_F(Splash, ALaterResetGoesStraightToTheFirstStateAndStartsTheGameAgain) {
    runUntil(3.75);
    ASSERT_NE(state(), nullptr);
    // Forgets the first start, so the count below covers only the one after the reset.
    journal.clear();
    arc::ArcG::resetGame();
    frame(17);
    frame(17);
    EXPECT_NE(state(), nullptr);
    EXPECT_EQ(splash(), nullptr);
    EXPECT_EQ(count("preGameStart"), 1);
}

TEST_F(Splash, AResetDuringTheSplashLeavesNothingOfItOnStage) {
    // Stops between the second part at 184 ms and the third at 334 ms, so the reset arrives while
    // the logo is half painted and no fade is running.
    runUntil(0.3);
    auto sprite = splash()->get_sprite();
    auto text = splash()->get_text();
    arc::ArcG::resetGame();
    frame(16);
    frame(16);
    EXPECT_NE(state(), nullptr);
    EXPECT_FALSE(onStage(sprite));
    EXPECT_FALSE(onStage(text));
    EXPECT_EQ(count("postGameStart"), 1);
}

}  // namespace
