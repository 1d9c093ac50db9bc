/*
 * Checks the end-of-level and end-of-game summaries: their result text, the timeline of their
 * animation, the sound at opening and the follow-up call. The fixture loads the sounds, and its
 * open helper builds a summary, sets its values and steps once, so tests begin with the overlay
 * already running. Time is then advanced in steps of 1/60 s, and followUps records how often the
 * callback ran.
 */
#include "game/substates/SummarySubState.h"

#include <gtest/gtest.h>

#include <cmath>

#include "arc/math/ArcPoint.h"
#include "arc/sound/ArcSound.h"
#include "arc/text/ArcText.h"
#include "game/GameLoopFixture.h"
#include "game/helpers/SoundBank.h"

using game::Reg;
using game::substates::GameEndSubState;
using game::substates::LevelEndSubState;
using game::substates::SummarySubState;

namespace {

class SummaryTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        Reg::soundBank = lang::make<game::helpers::SoundBank>();
        Reg::soundBank->loadSounds();
        step();
    }
    template <class Summary>
    std::shared_ptr<Summary> open(int score, int combo) {
        // The negative values are placeholders that setValues must replace. If they showed up in
        // the text, a value of 0 would have been mistaken for one not set.
        auto summary = lang::make<Summary>(state(), lang::detached([this] { ++followUps; }), -5, -7);
        summary->setValues(score, combo);
        state()->openSubState(summary);
        step();
        return summary;
    }
    // A name without a sound in the bank also counts as not playing.
    bool playing(const std::string& name) const {
        auto sound = Reg::soundBank->getSound(name);
        return sound && sound->get_playing();
    }

    int followUps = 0;
};

TEST_F(SummaryTest, TheResultLinesShowTheLastValuesSetEvenZero) {
    EXPECT_EQ(open<LevelEndSubState>(0, 0)->get_lines()->get_text(), "Score: 0\nMax Combo: 0");
    // The text can be built without a state, a callback or an opening, straight from the
    // constructor's values.
    EXPECT_EQ(lang::make<GameEndSubState>(nullptr, nullptr, 0, 0)->resultText(), "Final Score: 0\nBest Combo: 0");
    auto gameEnd = lang::make<GameEndSubState>(nullptr, nullptr, 1, 2);
    gameEnd->setValues(12300, 14);
    EXPECT_EQ(gameEnd->resultText(), "Final Score: 12300\nBest Combo: 14");
}

TEST_F(SummaryTest, TitleAndLinesSlideInHoldFadeAndTheFollowUpRunsOnceAtFivePointTwoSeconds) {
    auto summary = open<LevelEndSubState>(2500, 3);
    auto title = summary->get_title();
    auto lines = summary->get_lines();
    EXPECT_EQ(title->get_text(), "LEVEL COMPLETE");
    EXPECT_EQ(summary->get_bgColor(), 0xAA000000u);
    EXPECT_EQ(lines->scrollFactor->get_x(), 0);
    // The title rests 32 pixels above the vertical centre: a height of 20 would give (240 - 20) /
    // 2 - 32 = 78.
    const double titleRest = (240 - title->get_height()) / 2 - 32;
    // The wide tolerance allows for the movement already made during the step inside open.
    EXPECT_NEAR(title->get_y(), titleRest + 1000, 50) << "starts off screen";

    steps(40);  // 0.67 s: the title is in place, the lines wait for their delay
    EXPECT_NEAR(title->get_y(), titleRest, 1);
    // Still the full 1000 pixels below their resting place, so the lines have not begun to move.
    EXPECT_NEAR(lines->get_y(), titleRest + title->get_height() + 6 + 1000, 1);
    EXPECT_NEAR(lines->get_x(), std::floor((416 - lines->get_width()) / 2), 1) << "the box, not each line, is centred";
    steps(50);  // 1.5 s
    EXPECT_NEAR(lines->get_y(), titleRest + title->get_height() + 6, 1);
    EXPECT_EQ(title->get_alpha(), 1);
    steps(140);  // 3.83 s
    EXPECT_EQ(title->get_alpha(), 0);
    EXPECT_GT(lines->get_alpha(), 0);
    steps(30);  // 4.33 s
    EXPECT_EQ(lines->get_alpha(), 0);
    EXPECT_EQ(state()->subState, summary) << "the darkened background stays until 5.2 s";
    // The running total is 40 + 50 + 140 + 30 + 50 = 310 steps, just short of the 312 that make
    // 5.2 s; the next 15 cross that mark.
    steps(50);  // 5.17 s
    EXPECT_EQ(followUps, 0);
    steps(15);
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(state()->subState, nullptr);
    // Another half second shows that the callback does not fire again once the overlay is gone.
    steps(30);
    EXPECT_EQ(followUps, 1);
}

TEST_F(SummaryTest, OnlyTheGameEndSummaryPlaysGameOverInTheFrameItOpens) {
    open<LevelEndSubState>(10, 0);
    EXPECT_FALSE(playing("gameover"));
    // 330 steps are 5.5 s, enough for the first summary to finish and close before the second one
    // opens.
    steps(330);
    open<GameEndSubState>(10, 0);
    EXPECT_TRUE(playing("gameover"));
    EXPECT_EQ(std::dynamic_pointer_cast<SummarySubState>(state()->subState)->get_title()->get_text(), "GAME OVER");
}

TEST_F(SummaryTest, WithoutAFollowUpTheSummaryOnlyCloses) {
    // Built directly, because open always passes a callback.
    auto summary = lang::make<LevelEndSubState>(state(), nullptr, 0, 0);
    state()->openSubState(summary);
    steps(330);
    EXPECT_EQ(state()->subState, nullptr);
}

}  // namespace
