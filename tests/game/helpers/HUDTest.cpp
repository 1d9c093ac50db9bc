/*
 * Adds a HUD to a running play state and checks what its items show and how they move as frames
 * pass. Tests add items by name, change them through `updateHUDItem` or `setValue`, then advance
 * the loop with `step` or `steps` and read text and position. Text changes at once, while dips,
 * flashes and slides need frames to run. Items are looked up by index, so the order in which they
 * are added matters.
 */
#include "game/helpers/HUD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "arc/math/ArcPoint.h"
#include "game/GameLoopFixture.h"
#include "game/helpers/effects/Flasher.h"

using game::helpers::HUD;
using game::helpers::HUDItem;

namespace {

class HUDTest : public gametest::GameLoopFixture {
protected:
    void SetUp() override {
        GameLoopFixture::SetUp();
        step();
        hud = lang::make<HUD>(state().get());
        state()->add(hud);
    }
    /// The items as the play state makes them at the start of a new game.
    void addGameItems(int score, int stage, int lives, int hiscore) {
        hud->addHUDItem("score", 300, 8, "Score: ", score, true);
        hud->addHUDItem("stage", 8, 8, "Stage: ", stage, true, 2, "0");
        hud->addHUDItem("lives", 8, 16, "Rest:  ", lives, true, 2, "0");
        hud->addHUDItem("hiscore", 150, 8, "Hiscore: ", hiscore, true);
    }
    // Members are in the order they were added, so after `addGameItems` 0 is the score, 1 the
    // stage, 2 the lives and 3 the high score. The cast gives null for a member that is not a
    // HUDItem.
    std::shared_ptr<HUDItem> item(int i) const { return std::dynamic_pointer_cast<HUDItem>((*hud->members)[i]); }

    std::shared_ptr<HUD> hud;
};

TEST_F(HUDTest, TheItemsReadLabelAndPaddedNumber) {
    addGameItems(0, 1, 3, 4200);
    EXPECT_EQ(item(0)->get_text(), "Score: 0");
    EXPECT_EQ(item(1)->get_text(), "Stage: 01");
    EXPECT_EQ(item(2)->get_text(), "Rest:  03");
    EXPECT_EQ(item(3)->get_text(), "Hiscore: 4200");
    EXPECT_EQ(item(0)->get_x(), 300);
    EXPECT_EQ(item(2)->get_y(), 16);
    // The stage is padded with "0" to two characters: 0 becomes 00, 12 already fits, and 123 is
    // longer but must not be cut.
    struct Case {
        int         value;
        const char* shown;
    } cases[] = {{12, "Stage: 12"}, {0, "Stage: 00"}, {123, "Stage: 123"}};
    for (const auto& c : cases) {
        item(1)->setValue(c.value);
        EXPECT_EQ(item(1)->get_text(), c.shown);
    }
    // One "ab" before the 7 makes three characters, still short of four, so a second one is added
    // and the result is five long.
    hud->addHUDItem("odd", 0, 0, "N", 7, true, 4, "ab");
    EXPECT_EQ(item(4)->get_text(), "Nabab7") << "whole fill strings until the fill is long enough";
}

TEST_F(HUDTest, AnUpdateFlashesAndDipsFiveDownAndBack) {
    addGameItems(0, 1, 3, 0);
    auto score = item(0);
    hud->updateHUDItem("score", 500);
    EXPECT_EQ(score->get_text(), "Score: 500");
    step();
    EXPECT_TRUE(score->get_flasher()->get__isFlashing());
    EXPECT_GT(score->get_y(), 8);
    // y grows downwards, so the lowest point on screen is the largest y.
    double lowest = score->get_y();
    for (int i = 0; i < 10; ++i) {
        step();
        lowest = std::max(lowest, score->get_y());
    }
    // The dip is seen only at whole frames and may turn between two of them, hence the tolerance
    // of 1.5 around 8 + 5.
    EXPECT_NEAR(lowest, 13, 1.5);
    EXPECT_EQ(score->get_y(), 8);
    EXPECT_FALSE(score->get_flasher()->get__isFlashing());
}

TEST_F(HUDTest, ASecondChangeDuringADipDipsAgainAndEndsAtTheItemsPlace) {
    addGameItems(0, 1, 3, 0);
    // The score and the high score change together at every point while a game beats the best score; two defeats
    // in quick succession change them again before the first dip is back.
    for (int gap = 0; gap <= 5; ++gap) {
        for (const char* name : {"score", "hiscore"}) {
            SCOPED_TRACE(std::string(name) + " after " + std::to_string(gap) + " steps");
            auto changed = std::string(name) == "score" ? item(0) : item(3);
            hud->updateHUDItem(name, 100);
            steps(gap);
            hud->updateHUDItem(name, 200);
            // The item may already be below its place here. A second dip measured from, say, 11
            // would reach 16 and come back to 11, and both checks below would fail.
            double lowest = changed->get_y();
            for (int i = 0; i < 12; ++i) {
                step();
                lowest = std::max(lowest, changed->get_y());
            }
            EXPECT_NEAR(lowest, 13, 1.5) << "the second dip goes down 5 px from the item's place";
            EXPECT_EQ(changed->get_y(), 8);
        }
    }
}

TEST_F(HUDTest, SetValueWithoutFlashKeepsTheOldText) {
    addGameItems(0, 1, 3, 0);
    // Without the flash the number is stored but the text is not rebuilt, so the two differ
    // afterwards.
    item(2)->setValue(2, false);
    EXPECT_EQ(item(2)->value, 2);
    EXPECT_EQ(item(2)->get_text(), "Rest:  03");
}

TEST_F(HUDTest, EveryItemOfTheNameIsUpdatedAndAnUnknownNameChangesNothing) {
    // A name is not a unique key: two items may share one, and an update has to reach both.
    hud->addHUDItem("twin", 0, 0, "A", 1, true);
    hud->addHUDItem("twin", 0, 20, "B", 1, true);
    hud->updateHUDItem("twin", 9);
    hud->updateHUDItem("nobody", 5);
    EXPECT_EQ(item(0)->get_text(), "A9");
    EXPECT_EQ(item(1)->get_text(), "B9");
}

TEST_F(HUDTest, HideableItemsSlideInAndHideAgainAfterTheLastShow) {
    // The false at the end makes the item hideable, unlike the game's own items, which pass true.
    hud->addHUDItem("hideable", 20, 30, "H", 0, false);
    auto hideable = item(0);
    EXPECT_EQ(hideable->get_y(), 30) << "added after init: starts shown";
    const double hiddenY = hideable->positionWhenHidden->get_y();
    // The hidden place lies more than the item's own height above its shown place.
    EXPECT_LT(hiddenY, 30 - hideable->get_height());
    // With false the item is moved at once, so its position can be checked without a step in
    // between.
    hud->hideHUD(false);
    EXPECT_EQ(hideable->get_y(), hiddenY);
    hud->showHUD();
    steps(60);
    EXPECT_EQ(hideable->get_y(), 30);
    hud->showHUD();
    steps(100);  // 2.6 s after the first show, 1.7 s after the second
    // Still shown although the wait begun by the first show would be over, so the second show must
    // have started it anew. Another 100 steps bring it to about 3.3 s after the second show, and
    // the item is gone.
    EXPECT_EQ(hideable->get_y(), 30);
    steps(100);
    EXPECT_EQ(hideable->get_y(), hiddenY);
    hud->init(false);
    EXPECT_TRUE(hud->autoHide) << "a second init does nothing";
}

}  // namespace
