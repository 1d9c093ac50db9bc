/*
 * Pins down the session statistics: three named counters start at 0, take adds and sets, and clear
 * back to 0, while get_instance hands out the same shared object until it is destroyed.
 */
#include "game/helpers/Statbox.h"

#include <gtest/gtest.h>

using game::helpers::Statbox;

TEST(Statbox, CountsTheThreeStatisticsOnly) {
    Statbox stats;
    EXPECT_EQ(stats.getSessionStat("totalKilled"), 0);
    EXPECT_EQ(stats.getSessionStat("score"), -1);
    // Adding to an unknown name must not create it, so the read afterwards still gives -1.
    stats.addToSessionStat("score", 1);
    EXPECT_EQ(stats.getSessionStat("score"), -1);
    for (int i = 0; i < 3; ++i) stats.addToSessionStat("stagesCompleted", 1);
    stats.addToSessionStat("totalCombos", 2);
    stats.setSessionStat("totalKilled", 7);
    EXPECT_EQ(stats.getSessionStat("stagesCompleted"), 3);
    EXPECT_EQ(stats.getSessionStat("totalCombos"), 2);
    EXPECT_EQ(stats.getSessionStat("totalKilled"), 7);
    stats.clearSessionStats();
    for (const char* name : {"totalKilled", "totalCombos", "stagesCompleted"}) EXPECT_EQ(stats.getSessionStat(name), 0);
}

TEST(Statbox, OneInstance) {
    Statbox::destroyInstance();
    auto first = Statbox::get_instance();
    EXPECT_EQ(Statbox::get_instance(), first);
    Statbox::destroyInstance();
}
