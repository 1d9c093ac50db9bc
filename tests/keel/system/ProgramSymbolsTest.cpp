/*
 * Checks how a code address is turned into text: the function's name followed by its hexadecimal
 * offset, or an empty string when the address lies outside the program's own code. A local
 * function with a known address serves as the sample.
 */
#include "keel/system/ProgramSymbols.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using keel::ProgramSymbols;

namespace {

/// A function of the test program itself, kept out of line so it has an address of its own.
[[gnu::noinline]] int programFunction(int value) {
    return value * 3 + 1;
}

}  // namespace

TEST(ProgramSymbols, NamesTheProgramsOwnFunctionWithTheOffsetInside) {
    const auto* start = reinterpret_cast<const char*>(&programFunction);
    std::string at = ProgramSymbols::nameAt(start), inside = ProgramSymbols::nameAt(start + 2);
    EXPECT_NE(at.find("programFunction"), std::string::npos) << at;
    EXPECT_EQ(at.substr(at.size() - 4), "+0x0") << at;
    // Without their last four characters both texts must match, so two bytes further in changes
    // only the offset, from +0x0 to +0x2.
    EXPECT_EQ(inside.substr(0, inside.size() - 4), at.substr(0, at.size() - 4)) << inside;
    EXPECT_EQ(inside.substr(inside.size() - 4), "+0x2") << inside;
}

TEST(ProgramSymbols, AnAddressOutsideTheProgramsCodeHasNoName) {
    int local = 0;
    for (const void* address : {static_cast<const void*>(nullptr), reinterpret_cast<const void*>(&std::free),
                                static_cast<const void*>(&local)}) {
        EXPECT_EQ(ProgramSymbols::nameAt(address), "") << address;
    }
}
