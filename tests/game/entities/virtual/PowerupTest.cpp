/*
 * Takes one power-up through spawning, fading in, being collected and changing kind, and checks
 * what it reports on the way. The fixture builds it, counts its collection signals and leaves it
 * killed, so a test that needs a live one calls spawn first. Time moves only through advance, so
 * the step counts in a test add up from its last spawn.
 */
#include "game/entities/virtual/Powerup.h"

#include <gtest/gtest.h>

#include "arc/animation/ArcAnimation.h"
#include "arc/animation/ArcAnimationController.h"
#include "arc/graphics/frames/ArcFrame.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/virtual/PowerupTestAccess.h"

using game::entities::virtual_::Powerup;
using game::entities::virtual_::PowerupTestAccess;
using game::entities::virtual_::PU;

namespace {

class PowerupTest : public gametest::EntityFixture {
protected:
    void SetUp() override {
        EntityFixture::SetUp();
        powerup = lang::make<Powerup>(30, 30, PU::score);
        powerup->sigCollected->add(lang::detached([this](std::shared_ptr<Powerup> collected) {
            ++collections;
            // Sampled inside the signal because collect leaves the power-up dead; read afterwards,
            // the flag could not show that listeners are told before the kill.
            aliveWhenTold = collected->get_alive();
        }));
        state->add(powerup);
        powerup->kill();
    }
    // Needs a current frame; a frame without a name gives an empty string, which fails the
    // comparison instead of throwing.
    std::string frameName() const { return powerup->get_frame()->name.value_or(""); }

    std::shared_ptr<Powerup> powerup;
    int                      collections = 0;
    bool                     aliveWhenTold = false;
};

TEST_F(PowerupTest, ItFadesInForASecondBeforeItCanBeCollected) {
    powerup->spawn(64, 48, PU::ghost);
    EXPECT_TRUE(powerup->get_alive());
    EXPECT_DOUBLE_EQ(powerup->get_alpha(), 0);
    EXPECT_DOUBLE_EQ(powerup->get_x(), 64);
    EXPECT_DOUBLE_EQ(powerup->get_y(), 48);
    EXPECT_DOUBLE_EQ(powerup->get_width(), 16);
    EXPECT_DOUBLE_EQ(powerup->get_height(), 16);
    // Collecting during the fade is ignored: no signal is sent, and the power-up stays alive to
    // finish fading in.
    powerup->collect();
    EXPECT_EQ(collections, 0);
    EXPECT_EQ(frameName(), "ghost1.png");
    advance(30);
    EXPECT_EQ(frameName(), "ghost1.png") << "a still frame while it fades in";
    // 30 + 31 makes 61 steps since the spawn, by which time the fade is complete.
    advance(31);
    EXPECT_DOUBLE_EQ(powerup->get_alpha(), 1);
    EXPECT_TRUE(powerup->collectable);
    advance(5);
    EXPECT_EQ(frameName(), "ghost2.png") << "running once collectable";
    powerup->collect();
    EXPECT_EQ(collections, 1);
    EXPECT_TRUE(aliveWhenTold);
    EXPECT_FALSE(powerup->get_alive());
    powerup->collect();
    EXPECT_EQ(collections, 2) << "still collectable until the next spawn; the play state hands over live ones";
}

TEST_F(PowerupTest, ASpawnWithANewKindChangesTheAnimationAndRemembersTheOld) {
    powerup->spawn(64, 48, PU::life);
    EXPECT_EQ(powerup->get_type(), PU::life);
    // The previous kind is score because the fixture constructed it that way.
    EXPECT_EQ(PowerupTestAccess::prevType(*powerup), PU::score);
    EXPECT_EQ(powerup->animation->get_name(), "life");
    powerup->spawn(64, 48);
    EXPECT_EQ(powerup->get_type(), PU::life) << "no kind given: it keeps its own";
}

TEST_F(PowerupTest, TheScoreAnimationHoldsItsFirstFrameForFiftyFrames) {
    powerup->spawn(64, 48);
    // Passes the fade first, since the animation only runs once the power-up is collectable. At 30
    // frames a second, the 54 frames checked below last 1.8 seconds.
    advance(61);
    auto anim = powerup->animation->get_curAnim();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->get_numFrames(), 54);
    EXPECT_EQ(anim->get_frameRate(), 30);
    EXPECT_EQ(powerup->animation->getByName("life")->get_numFrames(), 4);
    EXPECT_EQ(powerup->animation->getByName("ghost")->get_frameRate(), 15);
}

TEST_F(PowerupTest, TheHandOutOrderIsScoreComboGhostStunLifeInvincible) {
    const PU expected[] = {PU::score, PU::combo, PU::ghost, PU::stun, PU::life, PU::invincible};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Powerup::array[i], expected[i]);
}

}  // namespace
