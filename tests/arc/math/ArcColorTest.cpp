/*
 * Checks ArcColor, a 32-bit colour with alpha in the top byte, followed by red, green and blue.
 * The cases cover parsing and printing, channel writes, conversion to and from HSB, HSL and CMYK,
 * harmonies, and blending. Expected values are mostly literal hex, so they also fix the rounding:
 * writing a fraction rounds halves up, while interpolation truncates. Cases with NaN, negative
 * hues and black record what happens where a colour model has no defined answer.
 */
#include "arc/math/ArcColor.h"

#include "arc/math/ArcMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace arc;

namespace arc {
// Colours print as 0xAARRGGBB in failure messages.
void PrintTo(ArcColor c, std::ostream* os) {
    *os << ArcColor::toHexString(c);
}
}  // namespace arc

namespace {

ArcColor hex(uint32_t value) {
    return ArcColor(value);
}

}  // namespace

TEST(ArcColor, NamedColoursInTableOrder) {
    const std::pair<const char*, uint32_t> expected[] = {
        {"TRANSPARENT", 0x00000000}, {"WHITE", 0xFFFFFFFF},   {"GRAY", 0xFF808080},   {"BLACK", 0xFF000000},
        {"GREEN", 0xFF008000},       {"LIME", 0xFF00FF00},    {"YELLOW", 0xFFFFFF00}, {"ORANGE", 0xFFFFA500},
        {"RED", 0xFFFF0000},         {"PURPLE", 0xFF800080},  {"BLUE", 0xFF0000FF},   {"BROWN", 0xFF8B4513},
        {"PINK", 0xFFFFC0CB},        {"MAGENTA", 0xFFFF00FF}, {"CYAN", 0xFF00FFFF},
    };
    const auto& table = ArcColor::colorsByName();
    // A size mismatch has to end the test here, since the loop indexes `expected` by the table's
    // size.
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].first, expected[i].first);
        EXPECT_EQ(table[i].second, hex(expected[i].second)) << expected[i].first;
    }
    // Read as signed 32-bit integers, opaque colours are negative: 0xFF000000 is -16777216 and all
    // bits set is -1.
    EXPECT_EQ(int(ArcColor::BLACK), -16777216);
    EXPECT_EQ(int(ArcColor::WHITE), -1);
}

// Surrounding whitespace and letter case don't matter. Hex text needs a # or 0x prefix and exactly
// six or eight digits: six digits yield an opaque colour, eight start with the alpha, so
// "0X00ff0000" is fully transparent red. Anything else, including an unknown name, gives no value.
TEST(ArcColor, FromString) {
    struct Case {
        const char*             text;
        std::optional<uint32_t> expected;
    } cases[] = {
        {"#FF0000", 0xFFFF0000},    {"0xff0000", 0xFFFF0000},   {" red ", 0xFFFF0000},
        {"Red", 0xFFFF0000},        {"\t\nlime\r", 0xFF00FF00}, {"#80FF0000", 0x80FF0000},
        {"0X00ff0000", 0x00FF0000}, {"#FFFFFFFF", 0xFFFFFFFF},  {"transparent", 0x00000000},
        {"grey", std::nullopt},     {"#FFF", std::nullopt},     {"FF0000", std::nullopt},
        {"", std::nullopt},         {"#FF00000", std::nullopt}, {"0x #FF0000", std::nullopt},
        {"#GG0000", std::nullopt},
    };
    for (const auto& c : cases) {
        auto color = ArcColor::fromString(c.text);
        if (c.expected) {
            // ASSERT leaves the test on failure, so the next line can't dereference an empty
            // optional.
            ASSERT_TRUE(color.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*color, hex(*c.expected)) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(color.has_value()) << '"' << c.text << '"';
        }
    }
}

// Integer channels are cut to 0..255, so 300, -5, 128 become FF, 00, 80. Fractions are scaled by
// 255 and rounded: 0.5 gives 127.5, stored as 128 (0x80).
TEST(ArcColor, BuildingClampsEveryChannel) {
    EXPECT_EQ(ArcColor::fromRGB(255, 0, 0), ArcColor::RED);
    EXPECT_EQ(ArcColor::fromRGB(300, -5, 128), hex(0xFFFF0080));
    EXPECT_EQ(ArcColor::fromRGBFloat(1, 0, 0), ArcColor::RED);
    EXPECT_EQ(ArcColor::fromRGBFloat(0.5, 0.5, 0.5, 0.5), hex(0x80808080));
    EXPECT_EQ(ArcColor(), ArcColor::TRANSPARENT);
    EXPECT_EQ(ArcColor::fromInt(-1), ArcColor::WHITE);
}

// 0.998 * 255 = 254.49 rounds to 254. Fractions beyond 0..1 end at the nearest limit, and NaN is
// stored as 0.
TEST(ArcColor, FractionWritesRoundHalfUpAndClamp) {
    struct Case {
        double fraction;
        int    channel;
    } cases[] = {{0.5, 128}, {1.0, 255}, {0.998, 254}, {2.0, 255}, {-0.1, 0}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        ArcColor color = ArcColor::BLACK;
        double   returned = ArcColor::set_redFloat(color, c.fraction);
        // The setter returns the fraction it was given, not the clamped one. NaN never equals
        // itself, so that case needs its own test.
        EXPECT_TRUE(returned == c.fraction || (std::isnan(returned) && std::isnan(c.fraction))) << c.fraction;
        EXPECT_EQ(ArcColor::get_red(color), c.channel) << c.fraction;
        EXPECT_EQ(ArcColor::get_alpha(color), 255);
    }
    ArcColor c = ArcColor::WHITE;
    ArcColor::set_alphaFloat(c, -0.1);
    EXPECT_EQ(ArcColor::get_alpha(c), 0);
}

TEST(ArcColor, ChannelWritesTouchOnlyTheirChannel) {
    ArcColor c = hex(0x12345678);
    // The write returns 300 although the stored alpha is 255.
    EXPECT_EQ(ArcColor::set_alpha(c, 300), 300);
    EXPECT_EQ(c, hex(0xFF345678));
    ArcColor::set_red(c, 0xAB);
    ArcColor::set_green(c, -4);
    ArcColor::set_blue(c, 0xCD);
    EXPECT_EQ(c, hex(0xFFAB00CD));
    EXPECT_DOUBLE_EQ(ArcColor::get_redFloat(c), 0xAB / 255.0);
}

// The second argument of toHexString keeps or drops the alpha, the third the 0x prefix. The web
// form and to24Bit leave the alpha out: 0xFF0000 is 16711680.
TEST(ArcColor, TextForms) {
    ArcColor c = hex(0x80FF0000);
    EXPECT_EQ(ArcColor::toHexString(c), "0x80FF0000");
    EXPECT_EQ(ArcColor::toHexString(c, false, false), "FF0000");
    EXPECT_EQ(ArcColor::toHexString(c, true, false), "80FF0000");
    EXPECT_EQ(ArcColor::toWebString(c), "#FF0000");
    EXPECT_EQ(ArcColor::toHexString(ArcColor::TRANSPARENT), "0x00000000");
    EXPECT_EQ(ArcColor::to24Bit(c), 16711680);
}

TEST(ArcColorModels, Properties) {
    EXPECT_EQ(ArcColor::get_hue(ArcColor::CYAN), 180);
    EXPECT_EQ(ArcColor::get_hue(ArcColor::GRAY), 0);
    EXPECT_EQ(ArcColor::get_hue(hex(0xFF800000)), 0);
    EXPECT_NEAR(ArcColor::get_hue(ArcColor::BLUE), 240, 1e-12);
    EXPECT_NEAR(ArcColor::get_hue(ArcColor::MAGENTA), 300, 1e-12);
    // The hue agrees with atan2(sqrt(3) * (G - B), 2R - G - B): for orange, atan2(285.8, 345) is
    // 39.637 degrees. The piecewise hue formula would give about 38.8, so the two are not
    // interchangeable.
    EXPECT_NEAR(ArcColor::get_hue(ArcColor::ORANGE), 39.637, 0.001);
    EXPECT_EQ(ArcColor::get_saturation(ArcColor::GRAY), 0);
    EXPECT_DOUBLE_EQ(ArcColor::get_brightness(ArcColor::GRAY), 128 / 255.0);
    EXPECT_EQ(ArcColor::get_black(ArcColor::BLACK), 1);
    // Black has brightness 0, and these properties are ratios to the brightness, so they come out
    // as 0 / 0.
    for (double undefined : {ArcColor::get_saturation(ArcColor::BLACK), ArcColor::get_cyan(ArcColor::BLACK),
                             ArcColor::get_magenta(ArcColor::BLACK), ArcColor::get_yellow(ArcColor::BLACK)}) {
        EXPECT_TRUE(std::isnan(undefined));
    }
    EXPECT_EQ(ArcColor::get_lightness(ArcColor::RED), 0.5);
    EXPECT_EQ(ArcColor::get_cyan(ArcColor::RED), 0);
    EXPECT_EQ(ArcColor::get_magenta(ArcColor::RED), 1);
}

// The results agree with a sector number of hue / 60 cut toward zero. Hue -30 gives -0.5, so
// sector 0, where the negative middle channel clamps to 0 and leaves red. Hue -90 gives -1.5, so
// sector -1, which matches no sector and leaves the new colour at 0. Hue -400 first folds to -40.
// For "cmyk half", red is 0.5 * 0.5 * 255 = 63.75, stored as 64 (0x40).
TEST(ArcColorModels, FromModels) {
    struct Case {
        const char* name;
        ArcColor    actual;
        uint32_t    expected;
    } cases[] = {
        {"hsb 120", ArcColor::fromHSB(120, 1, 1), 0xFF00FF00},
        {"hsb 360", ArcColor::fromHSB(360, 1, 1), 0xFFFF0000},
        {"hsb -30", ArcColor::fromHSB(-30, 1, 1), 0xFFFF0000},
        {"hsb -90 writes nothing", ArcColor::fromHSB(-90, 1, 1), 0x00000000},
        {"hsb -400", ArcColor::fromHSB(-400, 1, 1), 0xFFFF0000},
        {"hsb NaN", ArcColor::fromHSB(std::nan(""), 1, 1), 0x00000000},
        {"hsb 30", ArcColor::fromHSB(30, 1, 1), 0xFFFF8000},
        {"hsl 0", ArcColor::fromHSL(0, 1, 0.5), 0xFFFF0000},
        {"cmyk red", ArcColor::fromCMYK(0, 1, 1, 0), 0xFFFF0000},
        {"cmyk half", ArcColor::fromCMYK(0.5, 0, 0, 0.5, 0.5), 0x80408080},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, hex(c.expected)) << c.name;
}

// Writing a property rebuilds the colour from its model, so even writing back the same value can
// change it: orange's hue 39.637 gives a green of 0.6606 * 255 = 168 (0xA8), not 0xA5. A hue of
// -90 writes no channel, so red stays red. Black has a NaN saturation and NaN CMY values, which
// are stored as 0, so raising its brightness or lightness leaves it black.
TEST(ArcColorModels, PropertyWrites) {
    struct Case {
        const char* name;
        ArcColor    start;
        double (*write)(ArcColor&, double);
        double   value;
        uint32_t expected;
    } cases[] = {
        {"orange hue to itself", ArcColor::ORANGE, ArcColor::set_hue, ArcColor::get_hue(ArcColor::ORANGE), 0xFFFFA800},
        {"red hue 120", ArcColor::RED, ArcColor::set_hue, 120, 0xFF00FF00},
        {"red hue -90", ArcColor::RED, ArcColor::set_hue, -90, 0xFFFF0000},
        {"red saturation 0", ArcColor::RED, ArcColor::set_saturation, 0, 0xFFFFFFFF},
        {"red saturation 0.5", ArcColor::RED, ArcColor::set_saturation, 0.5, 0xFFFF8080},
        {"red brightness 0.5", ArcColor::RED, ArcColor::set_brightness, 0.5, 0xFF800000},
        {"red lightness 0.75", ArcColor::RED, ArcColor::set_lightness, 0.75, 0xFFFF8080},
        {"gray brightness 1", ArcColor::GRAY, ArcColor::set_brightness, 1, 0xFFFFFFFF},
        {"black brightness 1", ArcColor::BLACK, ArcColor::set_brightness, 1, 0xFF000000},
        {"black lightness 1", ArcColor::BLACK, ArcColor::set_lightness, 1, 0xFF000000},
        {"black black 0", ArcColor::BLACK, ArcColor::set_black, 0, 0xFF000000},
        {"red cyan 1", ArcColor::RED, ArcColor::set_cyan, 1, 0xFF000000},
        {"white yellow 1", ArcColor::WHITE, ArcColor::set_yellow, 1, 0xFFFFFF00},
    };
    for (const auto& c : cases) {
        ArcColor color = c.start;
        EXPECT_EQ(c.write(color, c.value), c.value) << c.name;
        EXPECT_EQ(color, hex(c.expected)) << c.name;
    }
    ArcColor halfRed = hex(0x80FF0000);
    ArcColor::set_hue(halfRed, 120);
    EXPECT_EQ(halfRed, hex(0x8000FF00));  // the alpha is written back unchanged
}

// The default amount is 0.2, so red darkens to 255 * 0.8 = 204 (0xCC). Lightening moves the
// lightness a fifth of the way to 1, from 0.5 to 0.6, which lifts green and blue to 0.2 * 255 = 51
// (0x33). A negative amount counts as 0, black can't be lightened, and inverting leaves the alpha
// alone.
TEST(ArcColorModels, DarkerLighterInverted) {
    struct Case {
        const char* name;
        ArcColor    actual;
        uint32_t    expected;
    } cases[] = {
        {"darkened red", ArcColor::getDarkened(ArcColor::RED), 0xFFCC0000},
        {"lightened red", ArcColor::getLightened(ArcColor::RED), 0xFFFF3333},
        {"lightened red 1", ArcColor::getLightened(ArcColor::RED, 1), 0xFFFFFFFF},
        {"darkened red 1", ArcColor::getDarkened(ArcColor::RED, 1), 0xFF000000},
        {"darkened red -1", ArcColor::getDarkened(ArcColor::RED, -1), 0xFFFF0000},
        {"darkened gray", ArcColor::getDarkened(ArcColor::GRAY), 0xFF666666},
        {"lightened black", ArcColor::getLightened(ArcColor::BLACK, 0.5), 0xFF000000},
        {"inverted", ArcColor::getInverted(hex(0x80FF8000)), 0x80007FFF},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, hex(c.expected)) << c.name;
}

TEST(ArcColorModels, HarmoniesWrapOnTheirOwnCycles) {
    // The hue is cut to a whole degree before the turn: 19.107 becomes 19, and 19 + 180 = 199
    // gives a green of 0x62. Keeping the fraction would give 0x61.
    EXPECT_EQ(ArcColor::getComplementHarmony(hex(0xFF804020)), hex(0xFF206280));
    HarmonySet analogous = ArcColor::getAnalogousHarmony(ArcColor::RED);
    EXPECT_EQ(analogous.original, ArcColor::RED);
    EXPECT_EQ(analogous.warmer, hex(0xFFFF00A6));  // hue 0 - 30 on a cycle of 351: 321
    EXPECT_EQ(analogous.colder, hex(0xFFFF8000));
    HarmonySet split = ArcColor::getSplitComplementHarmony(ArcColor::RED);
    EXPECT_EQ(split.original, ArcColor::RED);
    // The two split colours lie 30 degrees either side of the complement 180, at hues 150 and 210.
    EXPECT_EQ(split.warmer, hex(0xFF00FF80));
    EXPECT_EQ(split.colder, hex(0xFF0080FF));
    TriadicSet triad = ArcColor::getTriadicHarmony(ArcColor::RED);
    EXPECT_EQ(triad.color1, ArcColor::RED);
    EXPECT_EQ(triad.color2, hex(0xFF00FF00));
    // The expected colour is computed instead of written out, because a hue near 120 may fall just
    // below it in floating point, and the cut to int would then give 119.
    EXPECT_EQ(triad.color3, ArcColor::fromHSB(ArcMath::wrap(int(ArcColor::get_hue(triad.color2)) + 120, 0, 359), 1, 1));
}

// The index is the hue in degrees. At 359 the blue channel is 255 / 60 = 4.25, stored as 4. The
// argument sets the alpha of the entries and is clamped, so 999 becomes 255.
TEST(ArcColorModels, ColourWheel) {
    auto wheel = ArcColor::getHSBColorWheel();
    ASSERT_EQ(wheel.size(), 360u);
    EXPECT_EQ(wheel[0], ArcColor::RED);
    EXPECT_EQ(wheel[60], ArcColor::YELLOW);
    EXPECT_EQ(wheel[120], hex(0xFF00FF00));
    EXPECT_EQ(wheel[359], hex(0xFFFF0004));
    auto translucent = ArcColor::getHSBColorWheel(128);
    for (size_t i = 0; i < 360; ++i) {
        ArcColor expected = wheel[i];
        ArcColor::set_alpha(expected, 128);
        ASSERT_EQ(translucent[i], expected) << i;
    }
    EXPECT_EQ(ArcColor::get_alpha(ArcColor::getHSBColorWheel(999)[7]), 255);
}

// Alpha is interpolated like the other channels. Halfway from 0 to 255 is 127.5, cut to 127
// (0x7F), where a fraction write would store 0x80. At 0.25, red falls to 191.25, cut to 0xBF.
TEST(ArcColorBlends, InterpolateTruncates) {
    EXPECT_EQ(ArcColor::interpolate(ArcColor::BLACK, ArcColor::WHITE), hex(0xFF7F7F7F));
    EXPECT_EQ(ArcColor::interpolate(ArcColor::TRANSPARENT, ArcColor::WHITE), hex(0x7F7F7F7F));
    EXPECT_EQ(ArcColor::interpolate(ArcColor::RED, ArcColor::BLUE, 0.25), hex(0xFFBF003F));
    EXPECT_EQ(ArcColor::interpolate(ArcColor::RED, ArcColor::BLUE, 0), ArcColor::RED);
    EXPECT_EQ(ArcColor::interpolate(ArcColor::RED, ArcColor::BLUE, 1), ArcColor::BLUE);
    EXPECT_EQ(ArcColor::interpolate(ArcColor::GRAY, ArcColor::WHITE, 3), ArcColor::WHITE);  // extrapolated, clamped
}

// The count includes both end colours, so five steps use the factors 0, 0.25, 0.5, 0.75 and 1. A
// count of 1 gives TRANSPARENT, not the start colour. Easing acts on the factor: 0.5 squared is
// 0.25, and 63.75 is cut to 0x3F.
TEST(ArcColorBlends, Gradients) {
    auto bw = ArcColor::gradient(ArcColor::BLACK, ArcColor::WHITE, 3);
    EXPECT_EQ(bw, (std::vector<ArcColor>{ArcColor::BLACK, hex(0xFF7F7F7F), ArcColor::WHITE}));
    auto rb = ArcColor::gradient(ArcColor::RED, ArcColor::BLUE, 5);
    EXPECT_EQ(rb, (std::vector<ArcColor>{hex(0xFFFF0000), hex(0xFFBF003F), hex(0xFF7F007F), hex(0xFF3F00BF),
                                         hex(0xFF0000FF)}));
    EXPECT_TRUE(ArcColor::gradient(ArcColor::RED, ArcColor::BLUE, 0).empty());
    EXPECT_EQ(ArcColor::gradient(ArcColor::RED, ArcColor::BLUE, 1), std::vector<ArcColor>{ArcColor::TRANSPARENT});
    auto eased = ArcColor::gradient(ArcColor::BLACK, ArcColor::WHITE, 3, [](double t) { return t * t; });
    EXPECT_EQ(eased[1], hex(0xFF3F3F3F));
}

// Sums stop at 255 and differences at 0 in each channel. The alpha of the inputs plays no part:
// two colours with alpha 0x80 give an opaque result.
TEST(ArcColorBlends, MultiplyAddSubtractAreOpaque) {
    EXPECT_EQ(ArcColor::multiply(ArcColor::GRAY, ArcColor::RED), hex(0xFF800000));
    EXPECT_EQ(ArcColor::add(ArcColor::GRAY, ArcColor::RED), hex(0xFFFF8080));
    EXPECT_EQ(ArcColor::subtract(ArcColor::GRAY, ArcColor::RED), hex(0xFF008080));
    EXPECT_EQ(ArcColor::add(hex(0x80102030), hex(0x80010203)), hex(0xFF112233));
    EXPECT_EQ(ArcColor::subtract(hex(0x80102030), hex(0x80010203)), hex(0xFF0F1E2D));
}

// Values are rounded to two decimals and printed without trailing zeros. For 0x123456 the
// brightness is 86 / 255 = 0.337, shown as 0.34, and the lightness is 104 / 510 = 0.204, shown as
// 0.2.
TEST(ArcColorInfo, ThreeLines) {
    EXPECT_EQ(ArcColor::getColorInfo(ArcColor::RED),
              "0xFFFF0000\nAlpha: 255 Red: 255 Green: 0 Blue: 0\nHue: 0 Saturation: 1 Brightness: 1 Lightness: 0.5");
    EXPECT_NE(ArcColor::getColorInfo(ArcColor::ORANGE).find("\nHue: 39.64 "), std::string::npos);
    EXPECT_EQ(ArcColor::getColorInfo(hex(0x80123456)),
              "0x80123456\nAlpha: 128 Red: 18 Green: 52 Blue: 86\nHue: 210 Saturation: 0.79 Brightness: 0.34 "
              "Lightness: 0.2");
}
