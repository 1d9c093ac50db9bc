/*
 * Checks the game's static registry: its start values, what init and staticInit keep or drop, and
 * how the game slot passes between memory and disk. The save tests call restart between writing
 * and reading, so a value found afterwards can only have come from the file. The last test covers
 * the player type enum and needs no fixture.
 */
#include "game/Reg.h"

#include <gtest/gtest.h>

#include "arc/util/ArcSave.h"
#include "game/GameFixture.h"
#include "game/PlayerTypes.h"
#include "game/entities/virtual/Player.h"
#include "game/helpers/ControlBox.h"
#include "game/helpers/HighScoreBox.h"
#include "game/helpers/MusicBox.h"
#include "game/helpers/SaveBox.h"
#include "game/helpers/SoundBank.h"
#include "game/helpers/Statbox.h"
#include "game/helpers/levelstuff/LevelManager.h"
#include "lang/Enum.h"

using game::PlayerTypes;
using game::Reg;
using game::helpers::SaveBox;
using game::helpers::SaveSlots;
using lang::Dynamic;

using RegTest = gametest::GameFixture;

TEST_F(RegTest, StartValues) {
    EXPECT_STREQ(Reg::GAME_ID, "VELTRANE");
    EXPECT_EQ(Reg::TILE_WIDTH, 16);
    EXPECT_EQ(Reg::COL_RED, 0xFFBE0000u);
    EXPECT_EQ(Reg::COL_ORANGE, 0xFFFFA300u);
    EXPECT_EQ(Reg::GRAVITY, 600.0);
    EXPECT_EQ(Reg::locale, "en-EN");
    EXPECT_TRUE(Reg::soundEnabled);
    EXPECT_FALSE(Reg::gameBeaten);
    EXPECT_EQ(Reg::soundBank, nullptr);
}

TEST_F(RegTest, InitKeepsOneSoundBankAndOneSaveBox) {
    Reg::init();
    auto bank = Reg::soundBank;
    auto saves = Reg::saveBox;
    ASSERT_TRUE(bank);
    Reg::init();
    Reg::init();
    EXPECT_EQ(Reg::soundBank, bank);
    EXPECT_EQ(Reg::saveBox, saves);
    EXPECT_EQ(saves, SaveBox::get_instance());
}

TEST_F(RegTest, AFreshStartForgetsEveryServiceOfTheLastRun) {
    using namespace game::helpers;
    // Weak pointers, so this list does not itself keep the services alive: one expires only once
    // its last owner has let go.
    const std::vector<std::weak_ptr<lang::Object>> services = {SaveBox::get_instance(),
                                                               HighScoreBox::get_instance(),
                                                               MusicBox::get_instance(),
                                                               Statbox::get_instance(),
                                                               levelstuff::LevelManager::get_instance(),
                                                               ControlBox::get_instance()};
    // The player class holds the control box as a second owner, so staticInit must clear this
    // field too or the box would outlive the reset.
    game::entities::virtual_::Player::_controller = ControlBox::get_instance();
    Reg::staticInit();
    for (size_t i = 0; i < services.size(); ++i) EXPECT_TRUE(services[i].expired()) << "service " << i;
    EXPECT_EQ(game::entities::virtual_::Player::_controller, nullptr);
}

// With no file on disk yet, loadGame writes the slot from the values already in memory, here
// "beat".
TEST_F(RegTest, LoadGameMakesTheGameSlotOnAFirstStart) {
    Reg::init();
    Reg::saveBox->addSaveObject("beat", true);
    Reg::loadGame();
    EXPECT_TRUE(storage.exists("game.sol"));
    restart();
    Reg::init();
    // The slot is chosen and loaded by hand because loadGame would make a missing file itself and
    // hide that none had been written.
    Reg::saveBox->setSaveSlot(SaveSlots::game);
    EXPECT_TRUE(Reg::saveBox->load());
    EXPECT_EQ(Reg::saveBox->getSaveObject("beat"), Dynamic(true));
}

TEST_F(RegTest, LoadGameOfAnExistingSlotOnlyReadsIt) {
    Reg::init();
    Reg::saveBox->addSaveObject("beat", true);
    Reg::saveGame();
    restart();
    Reg::init();
    // This value exists only in memory; loadGame finds the file of the earlier saveGame and must
    // not write the 7 into it.
    Reg::saveBox->addSaveObject("scorelist", 7);
    Reg::loadGame();
    EXPECT_EQ(Reg::saveBox->getSaveObject("beat"), Dynamic(true));
    // The second restart drops the 7 from memory, so the null below speaks for the file alone.
    restart();
    Reg::init();
    Reg::loadGame();
    EXPECT_TRUE(Reg::saveBox->getSaveObject("scorelist").isNull());
}

TEST_F(RegTest, InitSaveBindsTheGameIdOnce) {
    Reg::initSave();
    ASSERT_TRUE(Reg::save);
    EXPECT_EQ(Reg::save->name, "VELTRANE");
    auto first = Reg::save;
    Reg::initSave("other");
    EXPECT_EQ(Reg::save, first);
    EXPECT_EQ(Reg::save->name, "VELTRANE");
}

// The name lookup is case-sensitive: "health" gives nullopt, not Health.
TEST(PlayerTypes, ConstructorsInOrderAndByName) {
    EXPECT_EQ(static_cast<int>(PlayerTypes::Health), 0);
    EXPECT_EQ(static_cast<int>(PlayerTypes::Power), 1);
    EXPECT_EQ(static_cast<int>(PlayerTypes::None), 2);
    EXPECT_EQ(game::toString(PlayerTypes::Power), "Power");
    EXPECT_EQ(game::playerTypeFromName("Health"), PlayerTypes::Health);
    EXPECT_EQ(game::playerTypeFromName("health"), std::nullopt);
    EXPECT_EQ(game::enumType(PlayerTypes::None).name(), "PlayerTypes");
}
