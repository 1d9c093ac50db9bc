/*
 * Checks that 8.64e15 still prints as a date while -8.65e15 and 1e300 give the invalid text.
 */
#include <gtest/gtest.h>

#include "lang/Dynamic.h"

namespace {

TEST(DynamicDate, ADateBeyondTheRangeOfDatesPrintsAsInvalid) {
    EXPECT_EQ(lang::Dynamic::makeDate(1e300).toString(), "Invalid Date");
    EXPECT_EQ(lang::Dynamic::makeDate(-8.65e15).toString(), "Invalid Date");
    EXPECT_NE(lang::Dynamic::makeDate(8.64e15).toString(), "Invalid Date");
}

}  // namespace
