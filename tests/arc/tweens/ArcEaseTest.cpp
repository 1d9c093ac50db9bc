/*
 * Checks the easing functions numerically: their values at 0, 0.5 and 1, worked points in between,
 * the mirror relation between in and out forms, and the range they cover. A table pairs each
 * function with its name, and tests pick families by matching the start or end of that name, so
 * the spelling in the table matters. The elastic period is shared mutable state, and the test that
 * changes it has to restore it for the others.
 */
#include "arc/tweens/ArcEase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace arc {
namespace {

struct Named {
    const char* name;
    double (*ease)(double);
};

// Takes the name from the function itself, so the name matching in the tests cannot drift from the
// pointer beside it.
#define EASE(f)         \
    Named {             \
#f, &ArcEase::f \
    }

const std::vector<Named>& all() {
    // Built once, on the first call, and shared by the tests. A function missing from it goes
    // unchecked in the loops below, which is why the first test fixes the count.
    static const std::vector<Named> list = {
        EASE(linear),         EASE(quadIn),          EASE(quadOut),           EASE(quadInOut),
        EASE(cubeIn),         EASE(cubeOut),         EASE(cubeInOut),         EASE(quartIn),
        EASE(quartOut),       EASE(quartInOut),      EASE(quintIn),           EASE(quintOut),
        EASE(quintInOut),     EASE(smoothStepIn),    EASE(smoothStepOut),     EASE(smoothStepInOut),
        EASE(smootherStepIn), EASE(smootherStepOut), EASE(smootherStepInOut), EASE(sineIn),
        EASE(sineOut),        EASE(sineInOut),       EASE(bounceIn),          EASE(bounceOut),
        EASE(bounceInOut),    EASE(circIn),          EASE(circOut),           EASE(circInOut),
        EASE(expoIn),         EASE(expoOut),         EASE(expoInOut),         EASE(backIn),
        EASE(backOut),        EASE(backInOut),       EASE(elasticIn),         EASE(elasticOut),
        EASE(elasticInOut)};
    return list;
}

/// The smallest and largest value over 0..1 in steps of 1/20000.
std::pair<double, double> range(double (*ease)(double)) {
    // Seeds both bounds with the value at 0; the loop then ends at exactly 20000 / 20000.0 = 1, so
    // both ends are sampled.
    double low = ease(0), high = low;
    for (int i = 1; i <= 20000; ++i) {
        double v = ease(i / 20000.0);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return {low, high};
}

// Compares exactly, without a tolerance. The B values are 1, 2, 1.5, 2.5, 2.25 and 2.625, each
// divided by 2.75.
TEST(ArcEase, ThereAreThirtySevenFunctionsAndTheConstantsAreTheQuotients) {
    EXPECT_EQ(all().size(), 37u);
    EXPECT_EQ(ArcEase::PI2, 1.5707963267948966);
    EXPECT_EQ(ArcEase::B1, 0.36363636363636365);
    EXPECT_EQ(ArcEase::B2, 0.7272727272727273);
    EXPECT_EQ(ArcEase::B3, 0.5454545454545454);
    EXPECT_EQ(ArcEase::B4, 0.9090909090909091);
    EXPECT_EQ(ArcEase::B5, 0.8181818181818182);
    EXPECT_EQ(ArcEase::B6, 0.9545454545454546);
}

TEST(ArcEase, EveryFunctionRunsFromZeroToOneExceptTheExponentialEnds) {
    struct End {
        const char* name;
        double      atZero, atOne;
    };
    // The misses are powers of two: 2^-10 = 0.0009765625 for the single forms and half of it for
    // expoInOut. elasticInOut is not listed, so it has to reach 0 and 1.
    const std::vector<End> exceptions = {{"expoIn", 0.0009765625, 1},
                                         {"expoOut", 0, 0.9990234375},
                                         {"expoInOut", 0.00048828125, 0.99951171875},
                                         {"elasticIn", -0.0009765625, 1},
                                         {"elasticOut", 0, 1.0009765625}};
    for (const Named& f : all()) {
        double atZero = 0, atOne = 1;
        for (const End& e : exceptions) {
            if (std::string(e.name) == f.name) {
                atZero = e.atZero;
                atOne = e.atOne;
            }
        }
        // The tolerance is far below the smallest listed miss, about 0.00049, so an expo function
        // changed to end exactly on 0 or 1 fails here too.
        EXPECT_NEAR(f.ease(0), atZero, 1e-12) << f.name;
        EXPECT_NEAR(f.ease(1), atOne, 1e-12) << f.name;
    }
}

TEST(ArcEase, EveryInOutFunctionIsHalfWayAtTheMiddle) {
    for (const Named& f : all()) {
        // Picks by suffix. The middle is where the in half hands over to the out half, so a jump
        // or wrong scaling there shows up.
        if (!std::string(f.name).ends_with("InOut")) continue;
        EXPECT_NEAR(f.ease(0.5), 0.5, 1e-12) << f.name;
    }
}

TEST(ArcEase, WorkedValues) {
    struct Case {
        double (*ease)(double);
        double t, expected;
    };
    // Several can be followed by hand: bounceOut at 0.25 is 7.5625 * 0.0625 = 0.47265625, bounceIn
    // at 0.5 is 1 - 0.765625, and quintOut at 0.75 is 1 - 0.25^5.
    for (const Case& c : {Case{ArcEase::bounceOut, 0.25, 0.47265625}, Case{ArcEase::bounceOut, 0.5, 0.765625},
                          Case{ArcEase::bounceIn, 0.5, 0.234375}, Case{ArcEase::backIn, 0.5, -0.0876975},
                          Case{ArcEase::backOut, 0.5, 1.0876975}, Case{ArcEase::elasticOut, 0.25, 1.125},
                          Case{ArcEase::elasticInOut, 0.25, -0.0625}, Case{ArcEase::quintOut, 0.75, 0.9990234375},
                          Case{ArcEase::smoothStepIn, 0.5, 0.3125}, Case{ArcEase::smootherStepOut, 0.5, 0.79296875},
                          Case{ArcEase::sineOut, 0.5, std::sqrt(2.0) / 2}, Case{ArcEase::quadInOut, 0.25, 0.125},
                          Case{ArcEase::cubeInOut, 0.75, 0.9375}, Case{ArcEase::quartInOut, 0.75, 0.96875},
                          Case{ArcEase::circInOut, 0.25, (1 - std::sqrt(0.75)) / 2}}) {
        EXPECT_NEAR(c.ease(c.t), c.expected, 1e-12) << c.t;
    }
}

TEST(ArcEase, OutIsInMirroredForTheMirroredFamilies) {
    const std::vector<std::pair<double (*)(double), double (*)(double)>> pairs = {
        {ArcEase::quadIn, ArcEase::quadOut},   {ArcEase::cubeIn, ArcEase::cubeOut},
        {ArcEase::quartIn, ArcEase::quartOut}, {ArcEase::quintIn, ArcEase::quintOut},
        {ArcEase::sineIn, ArcEase::sineOut},   {ArcEase::bounceIn, ArcEase::bounceOut},
        {ArcEase::circIn, ArcEase::circOut},   {ArcEase::expoIn, ArcEase::expoOut},
        {ArcEase::backIn, ArcEase::backOut},   {ArcEase::elasticIn, ArcEase::elasticOut}};
    for (const auto& [in, out] : pairs) {
        // For quad at 0.1 this is 1 - 0.9^2 = 0.19. The relation also holds where the ends are
        // missed: expoOut at 1 is 1 - 0.0009765625.
        for (double t : {0.1, 0.3, 0.65, 0.9}) EXPECT_NEAR(out(t), 1 - in(1 - t), 1e-12) << t;
    }
}

TEST(ArcEase, OvershootStaysWithinItsBounds) {
    struct Case {
        const char* name;
        double (*ease)(double);
        double low, high;
    };
    // The bounds follow from each other: the out form peaks at 1 minus the in form's lowest value,
    // and the InOut form overshoots by half as much at both ends.
    for (const Case& c :
         {Case{"backIn", ArcEase::backIn, -0.100004, 1}, Case{"backOut", ArcEase::backOut, 0, 1.100004},
          Case{"backInOut", ArcEase::backInOut, -0.050002, 1.050002},
          Case{"elasticIn", ArcEase::elasticIn, -0.274756, 1}, Case{"elasticOut", ArcEase::elasticOut, 0, 1.274756},
          Case{"elasticInOut", ArcEase::elasticInOut, -0.137378, 1.137378}}) {
        auto [low, high] = range(c.ease);
        // Wider than the other tolerances, because the true extreme may fall between two samples.
        EXPECT_NEAR(low, c.low, 2e-6) << c.name;
        EXPECT_NEAR(high, c.high, 2e-6) << c.name;
    }
    for (const Named& f : all()) {
        std::string name = f.name;
        // The remaining functions must stay within 0 to 1, apart from rounding.
        if (name.starts_with("back") || name.starts_with("elastic")) continue;
        auto [low, high] = range(f.ease);
        EXPECT_GE(low, -1e-12) << name;
        EXPECT_LE(high, 1 + 1e-12) << name;
    }
}

TEST(ArcEase, TheBounceCurveIsContinuousAtItsThresholds) {
    for (double at : {ArcEase::B1, ArcEase::B2, ArcEase::B4}) {
        // At a threshold the next arc takes over. At B1 the first arc gives 7.5625 * (4/11)^2 = 1
        // and the second 7.5625 * (2/11)^2 + 0.75 = 1.
        EXPECT_NEAR(ArcEase::bounceOut(at), 1, 1e-12);
        // The nearest double below the threshold still falls on the earlier arc, so both sides of
        // the switch are evaluated.
        EXPECT_NEAR(ArcEase::bounceOut(std::nextafter(at, 0.0)), 1, 1e-12);
    }
}

TEST(ArcEase, ArgumentsOutsideTheRangeAreNotClamped) {
    EXPECT_TRUE(std::isnan(ArcEase::circIn(1.5)));
    EXPECT_TRUE(std::isnan(ArcEase::circIn(-1.5)));
    // circOut has a real root for t from 0 to 2: at -0.1 the radicand is 1 - 1.1^2 = -0.21, while
    // at 1.5 it is 0.75. Callers have to limit t themselves.
    EXPECT_TRUE(std::isnan(ArcEase::circOut(-0.1)));
    EXPECT_TRUE(std::isnan(ArcEase::circOut(2.1)));
    EXPECT_FALSE(std::isnan(ArcEase::circOut(1.5)));
    EXPECT_EQ(ArcEase::quadIn(2), 4);
    EXPECT_EQ(ArcEase::linear(-3), -3);
}

TEST(ArcEase, TheElasticConstantsAreReadOnEveryCall) {
    double before = ArcEase::elasticOut(0.3);
    ArcEase::ELASTIC_PERIOD = 0.8;
    double changed = ArcEase::elasticOut(0.3);
    // Put back because the period is static and other tests expect values computed with 0.4. The
    // last check compares exactly, which proves the earlier state is restored.
    ArcEase::ELASTIC_PERIOD = 0.4;
    EXPECT_NE(before, changed);
    EXPECT_EQ(ArcEase::elasticOut(0.3), before);
}

}  // namespace
}  // namespace arc
