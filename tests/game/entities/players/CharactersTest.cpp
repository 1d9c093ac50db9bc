/*
 * Pins down the starting values of the two playable characters and of the spawn point: lives, gun
 * type and strength, sprite sheet, body size and offset. The characters are built on the fixture's
 * state, level and controls and added to the state, while the spawn point stands alone.
 */
#include <gtest/gtest.h>

#include "arc/graphics/ArcGraphic.h"
#include "arc/math/ArcPoint.h"
#include "game/entities/ChargeGun.h"
#include "game/entities/EntityFixture.h"
#include "game/entities/PowerGun.h"
#include "game/entities/invisible/PlayerSpawn.h"
#include "game/entities/players/HealthGuy.h"
#include "game/entities/players/PowerGuy.h"

using game::entities::ChargeGun;
using game::entities::PowerGun;
using game::entities::invisible::PlayerSpawn;
using game::entities::players::HealthGuy;
using game::entities::players::PowerGuy;

namespace {

using CharactersTest = gametest::EntityFixture;

TEST_F(CharactersTest, TheDefaultCharacterHasThreeLivesAndAChargeGunAtOneHundredAndTen) {
    auto guy = lang::make<HealthGuy>(state.get(), 40, 160, level, controls);
    state->add(guy);
    EXPECT_EQ(guy->lives, 3);
    // Ends the test here when there is no gun, before the next lines dereference it.
    ASSERT_TRUE(guy->get_hasGun());
    // The cast gives null for a gun that is not a PowerGun, which sets this character apart from
    // the second one.
    EXPECT_EQ(dynamic_cast<PowerGun*>(guy->gun.get()), nullptr);
    EXPECT_DOUBLE_EQ(guy->gun->get_bulletStrength(), 110);
    EXPECT_EQ(guy->get_graphic()->assetsKey, "assets/images/Gorm.png");
    EXPECT_EQ(guy->frameWidth, 16);
    EXPECT_EQ(guy->frameHeight, 22);
    EXPECT_EQ(guy->numFrames, 12);
    EXPECT_DOUBLE_EQ(guy->get_width(), 12);
    EXPECT_DOUBLE_EQ(guy->get_height(), 18);
    EXPECT_EQ(guy->fixWidth, 12);
    // Half of the 18-pixel body height.
    EXPECT_EQ(guy->fixCenterV, 9);
    EXPECT_EQ(guy->depth, 100);
    EXPECT_FALSE(guy->get_active()) << "stepped by the play state, not updated by it";
    EXPECT_FALSE(guy->get_moves());
}

TEST_F(CharactersTest, TheSecondCharacterHasTwoLivesAndAPowerGunAtOneHundred) {
    auto guy = lang::make<PowerGuy>(state.get(), 40, 160, level, controls);
    state->add(guy);
    EXPECT_EQ(guy->lives, 2);
    ASSERT_NE(dynamic_cast<PowerGun*>(guy->gun.get()), nullptr);
    EXPECT_DOUBLE_EQ(guy->gun->get_bulletStrength(), 100);
    EXPECT_EQ(guy->get_graphic()->assetsKey, "assets/images/Pellow.png");
    EXPECT_EQ(guy->frameWidth, 16);
    EXPECT_EQ(guy->frameHeight, 22);
    // The body sits inside the 16 x 22 frame: 2 pixels in from the left and 4 down from the top,
    // where 22 - 4 leaves 18.
    EXPECT_DOUBLE_EQ(guy->offset->get_x(), 2);
    EXPECT_DOUBLE_EQ(guy->offset->get_y(), 4);
}

TEST_F(CharactersTest, ASpawnPointIsAnEmptyBoxAtItsPosition) {
    auto spawn = lang::make<PlayerSpawn>(40, 160);
    EXPECT_DOUBLE_EQ(spawn->get_x(), 40);
    EXPECT_DOUBLE_EQ(spawn->get_y(), 160);
    EXPECT_DOUBLE_EQ(spawn->get_width(), 0);
    EXPECT_DOUBLE_EQ(spawn->get_height(), 0);
    // The spawn point was never added to the state, so the test destroys it itself.
    spawn->destroy();
}

}  // namespace
