/*
 * Checks the dummy character's image for each player type, its two named animations and its free
 * movement. The first test only builds dummies; the others add one to the fixture's state, so that
 * advance updates it at 60 steps per second.
 */
#include "game/entities/Dummy.h"

#include <gtest/gtest.h>

#include <optional>

#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/ArcGraphic.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/EntityFixture.h"

using game::PlayerTypes;
using game::entities::Dummy;

namespace {

using DummyTest = gametest::EntityFixture;

TEST_F(DummyTest, EachKindShowsItsCharacterAndNoneOrNothingShowsTheDefault) {
    struct Case {
        std::optional<PlayerTypes> kind;
        PlayerTypes                shown;
        const char*                image;
    };
    // A missing kind becomes Health, while None stays None as the type and only shares the image
    // of Health.
    for (Case c : {Case{std::nullopt, PlayerTypes::Health, "assets/images/Gorm.png"},
                   Case{PlayerTypes::None, PlayerTypes::None, "assets/images/Gorm.png"},
                   Case{PlayerTypes::Power, PlayerTypes::Power, "assets/images/Pellow.png"}}) {
        auto dummy = lang::make<Dummy>(0, 0, c.kind);
        EXPECT_EQ(dummy->type, c.shown);
        EXPECT_EQ(dummy->get_graphic()->assetsKey, c.image);
        EXPECT_DOUBLE_EQ(dummy->get_width(), 12);
        EXPECT_EQ(dummy->animation->get_curAnim(), nullptr) << "no animation until a screen plays one";
        dummy->destroy();
    }
}

TEST_F(DummyTest, StareHoldsFrameNineAndWaveAlternatesTenAndEleven) {
    auto dummy = lang::make<Dummy>();
    state->add(dummy);
    dummy->animation->play("stare");
    advance(30);
    EXPECT_EQ(dummy->animation->get_frameIndex(), 9);
    EXPECT_TRUE(dummy->animation->get_finished());
    dummy->animation->play("wave");
    advance(1);
    EXPECT_EQ(dummy->animation->get_frameIndex(), 10);
    // The checks fall after 1, 11 and 21 steps and see frames 10, 11 and 10, so the wave loops.
    advance(10);
    EXPECT_EQ(dummy->animation->get_frameIndex(), 11);
    advance(10);
    EXPECT_EQ(dummy->animation->get_frameIndex(), 10);
}

TEST_F(DummyTest, AWalkingDummyLeavesTheScreenWithoutWrapping) {
    auto dummy = lang::make<Dummy>(8, 100);
    state->add(dummy);
    // At -86 pixels per second, 60 steps make one second: x goes from 8 to -78, past the left
    // edge.
    dummy->velocity->set_x(-86);
    advance(60);
    EXPECT_NEAR(dummy->get_x(), 8 - 86, 1e-6);
}

}  // namespace
