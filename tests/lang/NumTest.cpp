/*
 * Pins down the number helpers: conversion of doubles to 32-bit integers, rounding, remainder,
 * wrapping arithmetic, and text in both directions. Most tests run a table of inputs and exact
 * results, chosen at the edges where plain C++ operators would be undefined or would depend on the
 * locale.
 */
#include "lang/Num.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "lang/Error.h"

using namespace lang;

TEST(NumToInt, TruncatesTowardZeroAndWrapsOutOfRange) {
    struct Case {
        double value;
        int    expected;
    } cases[] = {
        {1.9, 1},
        {-1.9, -1},
        {2147483647.0, 2147483647},
        {2147483648.0, -2147483648},
        {4294967296.0 + 5.0, 5},
        {-2147483649.0, 2147483647},
        {std::numeric_limits<double>::quiet_NaN(), -2147483648},
        {1e300, 0},
    };
    // Out of range, the truncated value is reduced modulo 2^32: 4294967301 leaves 5, and
    // -2147483649 + 4294967296 gives 2147483647. 1e300 is a multiple of 2^32, hence 0. NaN has no
    // such remainder and gives the smallest int.
    for (const auto& c : cases) EXPECT_EQ(num::toInt(c.value), c.expected) << c.value;
}

TEST(NumRound, RoundsHalfUpLikeFloorOfValuePlusHalf) {
    EXPECT_EQ(num::roundInt(0.5), 1);
    // Halves go up, not away from zero: floor(-0.5 + 0.5) is 0, and -1.5 below gives floor(-1.0),
    // which is -1.
    EXPECT_EQ(num::roundInt(-0.5), 0);
    EXPECT_EQ(num::roundInt(-1.5), -1);
    EXPECT_EQ(num::floorInt(-0.1), -1);
    EXPECT_EQ(num::ceilInt(-0.9), 0);
    EXPECT_EQ(num::ceilInt(1.1), 2);
}

TEST(NumMod, KeepsDividendSignAndRefusesZero) {
    EXPECT_EQ(num::mod(-7, 3), -1);
    EXPECT_EQ(num::mod(7, -3), 1);
    // The plain % is undefined for this pair, because the quotient 2147483648 does not fit an int.
    EXPECT_EQ(num::mod(INT32_MIN, -1), 0);
    try {
        num::mod(1, 0);
        FAIL() << "no throw";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Mod by 0 Error.");
    }
}

TEST(NumWrap, ArithmeticWrapsAt32Bits) {
    EXPECT_EQ(num::addWrap(2147483647, 1), -2147483648);
    // The product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(num::mulWrap(65536, 65536), 0);
    EXPECT_EQ(num::subWrap(-2147483648, 1), 2147483647);
}

TEST(NumFormat, WritesFifteenSignificantDigitsIndependentOfLocale) {
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may be missing; the point is that it cannot matter
    struct Case {
        double      value;
        const char* text;
    } cases[] = {
        {1.0, "1"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.3"},
        {-2.25, "-2.25"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {123456789012345678.0, "1.23456789012346e+17"},
        {3.141592653589793, "3.14159265358979"},
    };
    for (const auto& c : cases) EXPECT_EQ(num::formatFloat(c.value), c.text);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(num::formatInt(-1), "-1");
}

namespace {

/// Equal as doubles, with the sign of a zero counted and NaN equal to NaN.
bool sameParse(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // 0.0 == -0.0 holds, so without the sign check the row "-1e-400" would also accept a positive
    // zero.
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

TEST(NumParseFloat, ReadsTheLeadingNumberAndGivesAnInfinityPastTheRange) {
    const double      inf = std::numeric_limits<double>::infinity();
    const double      nan = std::numeric_limits<double>::quiet_NaN();
    // A one and 309 zeros is 1e309, past the largest double of about 1.8e308 without any exponent.
    const std::string digits310 = "1" + std::string(309, '0');
    // The value is 1e395, still too large after its negative exponent; the next one is 1e-396,
    // still too small after its positive exponent. The sign of the exponent alone therefore cannot
    // decide between infinity and zero.
    const std::string largeWithNegativeExponent = "1" + std::string(400, '0') + "e-5";
    const std::string smallWithPositiveExponent = "0." + std::string(400, '0') + "1e5";
    const struct {
        std::string text;
        double      expected;
    } cases[] = {
        {"0.5", 0.5},
        {".5e1", 5},
        {"  -2.5px", -2.5},
        {"+.5", 0.5},
        {"1e", 1},
        {"1e+", 1},
        {"0x10", 0},
        {"", nan},
        {"abc", nan},
        {"-", nan},
        {"--1", nan},
        {".", nan},
        {"inf", nan},
        {"-infinity", nan},
        {"nan", nan},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.7976931348623159e308", inf},
        {"1.8e308", inf},
        {"1e309", inf},
        {"-1e309", -inf},
        {"1e99999", inf},
        {"1e99999999999999999999999", inf},
        {digits310, inf},
        {"-" + digits310 + ".5", -inf},
        {largeWithNegativeExponent, inf},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1e-99999999999999999999999", 0.0},
        {smallWithPositiveExponent, 0.0},
        {"0e99999", 0.0},
    };
    for (const auto& c : cases) EXPECT_PRED2(sameParse, num::parseFloat(c.text), c.expected) << c.text;
}
