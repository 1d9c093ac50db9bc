/*
 * Checks the floating score texts and the pool that hands them out. Spawning through the box sets
 * the text, centres it on a point, plays a sound and starts a lifetime; updating the box then
 * moves the text up, switches its colour and finally removes it. The first three tests read the
 * members directly, and the last one renders a text and examines the pixels.
 */
#include "game/helpers/effects/ScoreText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/RenderFixture.h"
#include "game/helpers/effects/ScoreStringBox.h"

using game::helpers::effects::ScoreStringBox;
using game::helpers::effects::ScoreText;

namespace gametest {
namespace {

constexpr double SCORE_FRAME = 1 / 60.0;

class ScoreTextTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        loadSoundsAsPlayDoes();
    }
    void TearDown() override {
        // A test that fails before it has built the box leaves the pointer empty, so it is checked
        // first.
        if (box) box->destroy();
        RenderFixture::TearDown();
    }
    std::shared_ptr<ScoreText> member(int i) const { return box->at(static_cast<size_t>(i)); }

    std::shared_ptr<ScoreStringBox> box;
};

TEST_F(ScoreTextTest, ThePoolIsFilledWithDeadShadowedTextsAndHandsThemOutInTurn) {
    box = lang::make<ScoreStringBox>();
    ASSERT_EQ(box->length, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(member(i)->get_exists());
        EXPECT_EQ(member(i)->get_borderStyle(), arc::ArcTextBorderStyle::SHADOW);
        EXPECT_EQ(member(i)->get_borderColor(), 0xFF000000u);
        EXPECT_EQ(member(i)->get_size(), 8);
        EXPECT_EQ(member(i)->get_alignment(), "center");
    }
    // Six spawns for five members: the sixth, with x 105 and the score 600, lands on member 0,
    // while member 1 keeps its 200.
    for (int i = 0; i < 6; ++i) {
        box->spawnScoreText(100 + i, 50, 100 * (i + 1));
        EXPECT_TRUE(played("points")) << "every spawn plays, also one that takes over a living text";
    }
    EXPECT_EQ(member(0)->get_text(), "600") << "the sixth spawn takes over the oldest";
    EXPECT_EQ(member(1)->get_text(), "200");
    // The text is placed by its centre, so the expected x and y are those of the spawn, whatever
    // the size of the text.
    EXPECT_DOUBLE_EQ(member(0)->get_x() + member(0)->get_width() / 2, 105);
    EXPECT_DOUBLE_EQ(member(0)->get_y() + member(0)->get_height() / 2, 50);
}

TEST_F(ScoreTextTest, ATextRisesForItsLifetimeAndDiesOneUpdateAfterIt) {
    box = lang::make<ScoreStringBox>(1);
    box->spawnScoreText(100, 50, 300);
    auto   text = member(0);
    double y0 = text->get_y();
    int    updates = 0;
    // The limit of 500 ends the loop if the text never dies. The text rises 16 pixels per second
    // during every one of the 122 updates, the last included, about 32.5 pixels in all.
    while (text->get_exists() && updates < 500) {
        box->update(SCORE_FRAME);
        ++updates;
    }
    EXPECT_EQ(updates, 122);
    EXPECT_NEAR(y0 - text->get_y(), 122 * 16 * SCORE_FRAME, 1e-9);

    text->spawn(10, 10, "1", -1);
    EXPECT_EQ(text->get__lifeTimer(), 2.0) << "a lifespan not above 0 is the default";
}

TEST_F(ScoreTextTest, ASpawnOverALivingTextRestartsItsLifeButNotItsFlashing) {
    box = lang::make<ScoreStringBox>(1);
    box->spawnScoreText(100, 50, 100);
    auto text = member(0);
    // Seven updates are about 0.117 s, past the first colour switch at 0.08 s.
    for (int i = 0; i < 7; ++i) box->update(SCORE_FRAME);
    uint32_t colour = text->get_color();
    EXPECT_EQ(colour, 0xFFFFA500u) << "orange after the first 0.08 s";
    box->spawnScoreText(40, 30, 200);
    EXPECT_EQ(text->get_text(), "200");
    EXPECT_EQ(text->get__lifeTimer(), 2.0);
    EXPECT_EQ(text->get_color(), colour);
    // Three more make ten updates since the first spawn, about 0.167 s and just past the second
    // switch at 0.16 s. Had the second spawn restarted the flashing, only 0.05 s would have passed
    // and no switch would be due.
    for (int i = 0; i < 3; ++i) box->update(SCORE_FRAME);
    EXPECT_EQ(text->get_color(), 0xFFFFFFFFu) << "the switch comes on the phase it had reached";
}

TEST_F(ScoreTextTest, AScoreTextShowsWhiteDigitsWithABlackShadowDownAndRight) {
    box = lang::make<ScoreStringBox>(1);
    // The background is neither white nor black, so exact matches of those two colours count only
    // pixels of the text.
    view->bgColor = 0xFF4060A0;
    box->spawnScoreText(104, 60, 500);
    auto pixels = show(std::vector{member(0)});
    ASSERT_TRUE(::test::saveRender("score-text", window.width, window.height, pixels));

    int whites = 0, shadows = 0, shadowedWhites = 0;
    for (int y = 40; y < 80; ++y) {
        for (int x = 60; x < 150; ++x) {
            uint32_t p = at(pixels, x, y);
            whites += p == 0xFFFFFFFF;
            shadows += p == 0xFF000000;
            // Every white pixel whose lower-right neighbour is not white has the shadow there.
            if (p == 0xFFFFFFFF && at(pixels, x + 1, y + 1) != 0xFFFFFFFF) {
                shadowedWhites += at(pixels, x + 1, y + 1) == 0xFF000000;
                EXPECT_EQ(at(pixels, x + 1, y + 1), 0xFF000000u) << x << "," << y;
            }
        }
    }
    EXPECT_GT(whites, 20);
    EXPECT_GT(shadows, 10);
    EXPECT_GT(shadowedWhites, 10);
    // The digits are centred on x 104.
    int left = 208, right = -1;
    // The bounds start crossed, left beyond the last column and right before the first, so the
    // first white pixel found sets both. The count of whites above is what catches a picture
    // without any.
    for (int x = 0; x < 208; ++x) {
        for (int y = 40; y < 80; ++y) {
            if (at(pixels, x, y) == 0xFFFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_NEAR((left + right) / 2.0, 104, 2);
}

}  // namespace
}  // namespace gametest
