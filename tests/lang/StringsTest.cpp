/*
 * Pins down the edge cases of splitting text at a separator and trimming its outer white space.
 */
#include "lang/Strings.h"

#include <gtest/gtest.h>

using namespace lang;

TEST(Strings, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    // Pieces number one more than separators: three commas give four.
    EXPECT_EQ(strings::split("a,,b,", ','), (V{"a", "", "b", ""}));
    EXPECT_EQ(strings::split("", ','), (V{""}));
    EXPECT_EQ(strings::split("abc", ','), (V{"abc"}));
}

TEST(Strings, TrimRemovesOnlyOuterWhiteSpace) {
    EXPECT_EQ(strings::trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(strings::trim(" \n "), "");
    EXPECT_EQ(strings::trim("x"), "x");
}
