/*
 * Checks the text of one high-score table row, built from a rank and a score record.
 */
#include "game/ScoreState.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using game::ScoreState;
using lang::Dynamic;

TEST(ScoreStateTable, ARowShowsTheScoreInSixPlacesFilledWithZerosAfterTheSign) {
    // The sign uses one of the six places, so -10 gives "-00010"; a wider score such as 1234567 is
    // shown uncut.
    const std::pair<int, const char*> cases[] = {
        {0, "000000"},   {500, "000500"},    {1234567, "1234567"},
        {-10, "-00010"}, {-99999, "-99999"}, {INT_MIN, "-2147483648"},
    };
    for (const auto& [score, shown] : cases) {
        Dynamic     entry = Dynamic::makeRecord({{"score", score}, {"name", "AB"}, {"stage", 3}});
        std::string row = ScoreState::tableRow(1, entry);
        EXPECT_EQ(row, std::string(" 1   ") + shown + "     3   AB \n") << score;
    }
}
