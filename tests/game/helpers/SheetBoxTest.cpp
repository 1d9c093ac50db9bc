/*
 * Checks the shared registry of sprite sheets: sheets are found by exact name, loaded once and
 * kept across state switches, until destroyInstance makes way for a new registry.
 */
#include "game/helpers/SheetBox.h"

#include <gtest/gtest.h>

#include "arc/graphics/ArcGraphic.h"
#include "arc/graphics/BitmapFrontEnd.h"
#include "arc/graphics/frames/ArcAtlasFrames.h"
#include "game/GameFixture.h"
#include "lang/Error.h"

using game::helpers::SheetBox;

using SheetBoxTest = gametest::GameFixture;

TEST_F(SheetBoxTest, ThePowerUpSheetIsLoadedOnceAndOutlivesStateSwitches) {
    auto registry = SheetBox::get_instance();
    auto sheet = registry->getSheet("powerups");
    EXPECT_EQ(SheetBox::get_instance(), registry);
    EXPECT_EQ(registry->getSheet("powerups"), sheet);
    EXPECT_EQ(sheet->get_numFrames(), 21);
    ASSERT_TRUE(sheet->getByName("score1.png"));
    arc::ArcG::bitmap->clearCache();  // what a state switch does
    EXPECT_TRUE(arc::ArcG::bitmap->checkCache("assets/images/sheets/powerups.png"));
    EXPECT_TRUE(sheet->parent->persist);
}

TEST_F(SheetBoxTest, UnknownNamesThrow) {
    auto registry = SheetBox::get_instance();
    // An empty name, one with the wrong case and one that is not registered: no near match is
    // accepted.
    for (const char* name : {"", "Powerups", "enemies"}) {
        try {
            registry->getSheet(name);
            ADD_FAILURE() << name;
        } catch (const lang::Error& error) {
            EXPECT_STREQ(error.what(), "No Sheet by that name!");
        }
    }
}

TEST_F(SheetBoxTest, AGameResetForgetsTheRegistry) {
    auto registry = SheetBox::get_instance();
    SheetBox::destroyInstance();
    auto next = SheetBox::get_instance();
    // The old registry is still held here, so the new one cannot have reused its address and the
    // comparison is reliable.
    EXPECT_NE(next, registry);
    EXPECT_EQ(next->getSheet("powerups")->get_numFrames(), 21);
}
