#include <gtest/gtest.h>

#include "lang/Dynamic.h"

namespace {

TEST(DynamicDate, ADateBeyondTheRangeOfDatesPrintsAsInvalid) {
    EXPECT_EQ(arc::Dynamic::makeDate(1e300).toString(), "Invalid Date");
    EXPECT_EQ(arc::Dynamic::makeDate(-8.65e15).toString(), "Invalid Date");
    EXPECT_NE(arc::Dynamic::makeDate(8.64e15).toString(), "Invalid Date");
}

}  // namespace
