/*
 * Pins the ends of the level table, level1 first and level10 last of ten, and the map extension.
 */
#include "game/helpers/macrostuff/QuvMacros.h"

#include <gtest/gtest.h>

using game::helpers::macrostuff::QuvMacros;

TEST(QuvMacros, TenLevelNamesAndTheExtension) {
    ASSERT_EQ(QuvMacros::LEVELS.size(), 10u);
    EXPECT_EQ(QuvMacros::LEVELS.front(), "level1");
    EXPECT_EQ(QuvMacros::LEVELS.back(), "level10");
    EXPECT_EQ(QuvMacros::FILE_EXT, ".tmx");
}
