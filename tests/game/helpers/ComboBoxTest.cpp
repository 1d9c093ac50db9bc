/*
 * Checks how a chain of defeats raises the score multiplier, shows and retires the combo texts,
 * plays the sound and counts finished combos. Two clocks are at work: box->update(FRAME) runs down
 * the chain's time, while step() and steps() run the game loop that carries a text's fly-out. The
 * tests feed in defeats through one helper, end a chain by time-out or by forceEndCombo, and read
 * back the box, its text pool and the session statistics.
 */
#include "game/helpers/ComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/sound/ArcSound.h"
#include "game/GameLoopFixture.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/text/FlashingColorText.h"

using game::Reg;
using game::helpers::ComboBox;
using game::helpers::Statbox;

namespace {

constexpr double FRAME = 1.0 / 60;

class ComboBoxTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        Reg::soundBank = lang::make<game::helpers::SoundBank>();
        Reg::soundBank->loadSounds();
        step();
        box = lang::make<ComboBox>();
    }
    double combos() const { return Statbox::get_instance()->getSessionStat("totalCombos"); }
    /// Starts of the sound "combo" since the last call.
    bool comboSounded() {
        auto sound = Reg::soundBank->getSound("combo");
        if (!sound || !sound->get_playing()) return false;
        // A sound still playing would be reported again by the next call, so it is stopped once it
        // has been seen.
        Reg::soundBank->stopSound("combo");
        return true;
    }
    /// Points of a defeat of a robot worth 100, then the step it causes, in the play state's order.
    int defeat() {
        // The points are read before the increase, because the increase raises the multiplier: the
        // first defeat scores 1 * 100 and leaves 2 for the next.
        const int points = box->multiplier * 100;
        box->onIncreaseTriggered(nullptr);
        return points;
    }
    std::shared_ptr<game::helpers::text::FlashingColorText> pooled(int i) const {
        return std::dynamic_pointer_cast<game::helpers::text::FlashingColorText>((*box->textPool->members)[i]);
    }

    std::shared_ptr<ComboBox> box;
};

TEST_F(ComboBoxTest, TheKthDefeatOfAChainScoresKTimesAHundred) {
    std::vector<int> points;
    for (int k = 1; k <= 6; ++k) {
        points.push_back(defeat());
        box->update(FRAME);
    }
    EXPECT_EQ(points, (std::vector<int>{100, 200, 300, 400, 500, 600}));
    EXPECT_EQ(box->multiplier, box->get_comboCounter() + 1);
    EXPECT_EQ(box->maxCombo, 6);
}

TEST_F(ComboBoxTest, ASingleDefeatShowsNothingAndItsTimeOutCountsNoCombo) {
    EXPECT_EQ(defeat(), 100);
    EXPECT_EQ(box->get_currentText(), nullptr);
    EXPECT_FALSE(comboSounded());
    // 200 updates are about 3.3 seconds, well past the 2.6 a chain stays open.
    for (int i = 0; i < 200; ++i) box->update(FRAME);
    EXPECT_FALSE(box->comboActive);
    EXPECT_EQ(combos(), 0);
    EXPECT_EQ(box->maxCombo, 0);
    EXPECT_EQ(box->multiplier, 1);
}

TEST_F(ComboBoxTest, TheChainClosesInTheUpdateAfterTheOneThatUsedUpItsTime) {
    defeat();
    // On paper 156 updates use up 2.6 seconds (156 / 60), but subtracting a rounded 1/60 again and
    // again leaves a tiny rest, so it takes one more.
    for (int i = 0; i < 157; ++i) box->update(FRAME);
    EXPECT_TRUE(box->comboActive) << "2.6 lowered 157 times by 1/60 first reaches zero here";
    EXPECT_LE(box->get_timer(), 0);
    box->update(FRAME);
    EXPECT_FALSE(box->comboActive);
}

TEST_F(ComboBoxTest, ASecondDefeatShowsTheCentredTextSoundsAndCountsAComboWhenItEnds) {
    defeat();
    EXPECT_EQ(defeat(), 200);
    auto text = box->get_currentText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_text(), "COMBO x2");
    EXPECT_TRUE(text->get_alive());
    EXPECT_DOUBLE_EQ(text->get_x(), 208 - text->get_width() / 2);
    EXPECT_DOUBLE_EQ(text->get_y(), 120 - text->get_height() / 2);
    EXPECT_TRUE(comboSounded());
    EXPECT_EQ(box->maxCombo, 2);

    box->forceEndCombo();
    EXPECT_EQ(combos(), 1);
    // The fly-out needs only the game loop, with no update of the box: after 10 steps the text is
    // on its way, and by step 22 it has reached y 0 and is dead.
    steps(10);
    EXPECT_GT(text->get_y(), 0);
    EXPECT_TRUE(text->get_alive()) << "still flying out";
    steps(12);
    EXPECT_EQ(text->get_y(), 0);
    EXPECT_FALSE(text->get_alive());
}

TEST_F(ComboBoxTest, TheComboPowerUpAsFirstStepGivesTheMultiplierWithoutText) {
    box->forceIncrease(1);
    EXPECT_EQ(box->get_comboCounter(), 1);
    EXPECT_EQ(box->multiplier, 2);
    EXPECT_EQ(box->get_currentText(), nullptr);
    EXPECT_FALSE(comboSounded());
    EXPECT_EQ(defeat(), 200);
    EXPECT_EQ(box->get_currentText()->get_text(), "COMBO x2");
}

TEST_F(ComboBoxTest, ForceEndWithoutAnOpenChainChangesNothing) {
    box->forceEndCombo();
    EXPECT_EQ(combos(), 0);
    EXPECT_EQ(box->get_currentText(), nullptr);
}

TEST_F(ComboBoxTest, TheThreeTextsTakeTurnsAcrossChains) {
    // The first defeat shows no text, so defeats 2 to 5 use slots 0, 1, 2 and 0 again, and x5
    // replaces x2 in slot 0.
    for (int i = 0; i < 5; ++i) defeat();
    EXPECT_EQ(box->get_currentText(), pooled(0));
    EXPECT_EQ(pooled(0)->get_text(), "COMBO x5");
    EXPECT_EQ(pooled(1)->get_text(), "COMBO x3");
    EXPECT_EQ(pooled(2)->get_text(), "COMBO x4");
    EXPECT_FALSE(pooled(1)->get_alive()) << "replaced at once";
    box->forceEndCombo();
    defeat();
    defeat();
    EXPECT_EQ(box->get_currentText(), pooled(1)) << "the rotation goes on in the next chain";
    EXPECT_EQ(box->maxCombo, 5);
    EXPECT_EQ(combos(), 1);
}

TEST_F(ComboBoxTest, ANewChainsTextStaysWhenTheOldOnesFlyOutEnds) {
    defeat();
    defeat();
    auto old = box->get_currentText();
    box->forceEndCombo();
    defeat();
    defeat();
    auto current = box->get_currentText();
    ASSERT_NE(current, old);
    // 30 steps outlast the old text's fly-out, whose end must retire that text alone and not
    // whichever text is current by then.
    steps(30);
    EXPECT_FALSE(old->get_alive());
    EXPECT_TRUE(current->get_alive());
}

}  // namespace
