/*
 * Checks the queries and setters for colour transforms, then the axes enum and its text forms. A
 * table of single changes to a fresh transform states what each of the four queries must answer.
 * The setters are checked for writing into the object they are given and returning that same
 * object.
 */
#include "arc/util/ArcColorTransformUtil.h"

#include <gtest/gtest.h>

#include <cmath>

#include "arc/util/ArcAxes.h"

using namespace arc;
using Util = ArcColorTransformUtil;

TEST(ArcColorTransformUtil, TestsAreExactPerChannelGroup) {
    // The flags stand in the order of the four checks in the loop. The RGB answers ignore alpha,
    // the RGBA ones include it, and there is no tolerance: 0.9999999 counts as a multiplier, NaN
    // counts as an offset because it is unequal to 0, and -0.0 does not because it equals 0.
    struct Case {
        const char* name;
        void (*change)(dais::ColorTransform&);
        bool rgbMultipliers, rgbaMultipliers, rgbOffsets, rgbaOffsets;
    } cases[] = {
        {"fresh", [](dais::ColorTransform&) {}, false, false, false, false},
        {"alpha multiplier", [](dais::ColorTransform& t) { t.alphaMultiplier = 0.5; }, false, true, false, false},
        {"alpha offset", [](dais::ColorTransform& t) { t.alphaOffset = -255; }, false, false, false, true},
        {"blue multiplier", [](dais::ColorTransform& t) { t.blueMultiplier = 0.9999999; }, true, true, false, false},
        {"NaN offset", [](dais::ColorTransform& t) { t.greenOffset = std::nan(""); }, false, false, true, true},
        {"negative zero", [](dais::ColorTransform& t) { t.redOffset = -0.0; }, false, false, false, false},
    };
    for (const auto& c : cases) {
        dais::ColorTransform t;
        c.change(t);
        EXPECT_EQ(Util::hasRGBMultipliers(t), c.rgbMultipliers) << c.name;
        EXPECT_EQ(Util::hasRGBAMultipliers(t), c.rgbaMultipliers) << c.name;
        EXPECT_EQ(Util::hasRGBOffsets(t), c.rgbOffsets) << c.name;
        EXPECT_EQ(Util::hasRGBAOffsets(t), c.rgbaOffsets) << c.name;
    }
}

TEST(ArcColorTransformUtil, SettersWriteInPlaceAndChain) {
    dais::ColorTransform t;
    EXPECT_EQ(&Util::setOffsets(t, 255, 0, 0, 0), &t);
    EXPECT_EQ(t.redOffset, 255.0);
    EXPECT_TRUE(Util::hasRGBOffsets(t));
    Util::setOffsets(t, 0, 0, 0, 0);
    EXPECT_FALSE(Util::hasRGBOffsets(t));
    EXPECT_EQ(&Util::setMultipliers(t, 0.1, 0.2, 0.3, 0.4), &t);
    EXPECT_EQ(t, dais::ColorTransform(0.1, 0.2, 0.3, 0.4));
}

TEST(ArcAxes, TextNamesAndIncludedAxes) {
    EXPECT_EQ(toString(ArcAxes::XY), "ArcAxes.XY");
    EXPECT_EQ(toString(ArcAxes::X), "ArcAxes.X");
    EXPECT_EQ(arcAxesFromName("Y"), ArcAxes::Y);
    // The lookup takes the bare value name, without the prefix that toString writes, and is
    // case-sensitive.
    EXPECT_FALSE(arcAxesFromName("xy").has_value());
    EXPECT_TRUE(includesX(ArcAxes::X) && !includesY(ArcAxes::X));
    EXPECT_TRUE(includesY(ArcAxes::Y) && !includesX(ArcAxes::Y));
    EXPECT_TRUE(includesX(ArcAxes::XY) && includesY(ArcAxes::XY));
}
