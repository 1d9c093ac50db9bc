#include "game/substates/CountDownSubState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arc/math/ArcPoint.h"
#include "arc/sound/ArcSound.h"
#include "arc/text/ArcText.h"
#include "game/GameLoopFixture.h"
#include "game/helpers/SoundBank.h"

using arc::ArcG;
using game::Reg;
using game::substates::CountDownSubState;

namespace {

class CountDownTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        Reg::soundBank = lang::make<game::helpers::SoundBank>();
        Reg::soundBank->loadSounds();
        step();
        countDown = lang::make<CountDownSubState>();
        state()->openSubState(countDown);
        step();
    }
    /// Counts a start of the effect and stops it, so the next start shows.
    bool started(const std::string& name) {
        auto sound = Reg::soundBank->getSound(name);
        if (!sound || !sound->get_playing()) return false;
        Reg::soundBank->stopSound(name);
        return true;
    }

    std::shared_ptr<CountDownSubState> countDown;
};

TEST_F(CountDownTest, TheNumbersRiseToTheCentreOneAfterAnotherCentredWithTheirOwnWidth) {
    auto text = countDown->get_numText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(countDown->get_bgColor(), 0xAA000000u);
    EXPECT_EQ(text->scrollFactor->get_x(), 0);
    EXPECT_EQ(countDown->yCenter, std::floor(120 - text->get_height() / 2));
    EXPECT_EQ(countDown->yBottom, 240 + text->get_height() + 10);
    EXPECT_EQ(countDown->yTop, -text->get_height() - 10);

    std::vector<std::string> atCentre;
    for (int i = 0; i < 250 && state()->subState; ++i) {
        if (text->get_y() == countDown->yCenter && (atCentre.empty() || atCentre.back() != text->get_text())) {
            atCentre.push_back(text->get_text());
            if (text->get_text() != "3") {
                EXPECT_EQ(text->get_x(), std::floor(208 - text->get_width() / 2)) << text->get_text();
            }
        }
        step();
    }
    EXPECT_EQ(atCentre, (std::vector<std::string>{"3", "2", "1", "GO!"}));
}

TEST_F(CountDownTest, ThreeTicksAndOneGoThenTheOverlayClosesAfterFourSeconds) {
    std::vector<std::string> sounds;
    int                      frames = 0;
    while (state()->subState && frames < 300) {
        step();
        ++frames;
        if (started("tick")) sounds.push_back("tick " + countDown->get_numText()->get_text());
        if (started("go")) sounds.push_back("go " + countDown->get_numText()->get_text());
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"tick 3", "tick 2", "tick 1", "go GO!"}));
    // A rise or an exit of 0.3 s takes 18 steps of 1/60 s, a hold of 0.4 s 25 (24 steps add up to just under
    // 0.4 s); each part of the chain is first stepped in the step after the one before it ends, and the parent
    // drops the overlay in the step in which its last part ends: 4 x (18 + 25 + 18).
    EXPECT_EQ(frames, 244);
    EXPECT_EQ(state()->subState, nullptr);
    EXPECT_EQ(countDown->num, 0);
}

TEST_F(CountDownTest, TheStateUnderneathIsNotUpdatedWhileTheCountDownRuns) {
    const int before = state()->updates;
    steps(244);
    EXPECT_EQ(state()->updates, before);
    step();
    EXPECT_EQ(state()->updates, before + 1) << "updated again from the step after the overlay is dropped";
}

}  // namespace
