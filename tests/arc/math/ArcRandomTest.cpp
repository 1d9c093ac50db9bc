/*
 * Checks ArcRandom against known sequences, ranges and edge cases, starting from fixed seeds so
 * that each draw can be repeated. The current seed doubles as a step counter: from seed 1, one
 * step leaves 48271 and two leave 182605794. Many tests compare it to prove how many steps a call
 * took, since an extra or missing step would shift the values drawn after it.
 */
#include "arc/math/ArcRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace arc;

namespace {

std::shared_ptr<ArcRandom> seeded(int seed) {
    return lang::make<ArcRandom>(seed);
}

}  // namespace

TEST(ArcRandom, SeedOneGivesTheMinimalStandardSequence) {
    auto random = seeded(1);
    // Each step multiplies the state by 48271 and takes the remainder by 2147483647: 48271 * 48271
    // = 2330089441, less 2147483647, is 182605794.
    for (int expected : {48271, 182605794, 1291394886, 1914720637, 2078669041, 407355683}) {
        EXPECT_EQ(random->int_(), expected);
    }
    EXPECT_DOUBLE_EQ(seeded(1)->float_(), 0.000022477936010098986);
}

TEST(ArcRandom, IntRangesFromSeedOne) {
    // The state divided by 2147483647 is scaled to the count of values and floored. The second
    // state gives about 0.085, so 0 to 99 yields 8 and 1 to 6 yields 1 + 0 = 1. Bounds in reverse
    // order give the same results.
    struct Case {
        int              min, max;
        std::vector<int> expected;
    } cases[] = {{0, 99, {0, 8, 60}}, {1, 6, {1, 1, 4}}, {6, 1, {1, 1, 4}}};
    for (const auto& c : cases) {
        auto random = seeded(1);
        for (int expected : c.expected) EXPECT_EQ(random->int_(c.min, c.max), expected) << c.min << ".." << c.max;
    }
}

TEST(ArcRandom, SeedsAreBroughtIntoRange) {
    // A state of 0, or of the modulus 2147483647, would turn every later step into 0, so seeds are
    // held between 1 and 2147483646.
    struct Case {
        int seed, expected;
    } cases[] = {{0, 1}, {-5, 1}, {2147483647, 2147483646}, {77, 77}};
    for (const auto& c : cases) {
        auto random = seeded(c.seed);
        EXPECT_EQ(random->get_initialSeed(), c.expected);
        EXPECT_EQ(random->get_currentSeed(), c.expected);
    }
    auto random = seeded(5);
    random->set_currentSeed(9);
    EXPECT_EQ(random->get_initialSeed(), 5);
    EXPECT_EQ(random->get_currentSeed(), 9);
}

TEST(ArcRandom, UnseededGeneratorsStartFromAValidSeed) {
    auto random = lang::make<ArcRandom>();
    EXPECT_GE(random->get_initialSeed(), 1);
    EXPECT_LE(random->get_initialSeed(), 2147483646);
}

TEST(ArcRandom, EqualBoundsReturnTheBoundWithoutAStep) {
    auto             random = seeded(1);
    std::vector<int> excludeFive{5};
    // The bound is returned although it is excluded; drawing again could never find another value.
    EXPECT_EQ(random->int_(5, 5, &excludeFive), 5);
    std::vector<double> excludeBound{2.5};
    EXPECT_EQ(random->float_(2.5, 2.5, &excludeBound), 2.5);
    EXPECT_EQ(random->get_currentSeed(), 1);
}

TEST(ArcRandom, EmptyExclusionListTakesTheRangePath) {
    auto             random = seeded(1);
    std::vector<int> none;
    for (int i = 0; i < 1000; ++i) {
        // This range holds 2147483648 values, one more than a 32-bit int can count, so a width
        // computed in int would overflow. The state itself comes out, hence the limits below.
        int value = random->int_(0, 2147483647, &none);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 2147483646);
    }
}

TEST(ArcRandom, ExclusionsAreRedrawn) {
    auto             random = seeded(1);
    std::vector<int> excludes{0, 1, 2};
    for (int i = 0; i < 200; ++i) EXPECT_EQ(random->int_(0, 3, &excludes), 3);
    // This is exactly the first draw from seed 1 for the range 1 to 2, which forces the redraw.
    std::vector<double> excludeFirst{1 + 48271.0 / 2147483647};
    auto                floats = seeded(1);
    EXPECT_NE(floats->float_(1, 2, &excludeFirst), excludeFirst[0]);
    EXPECT_EQ(floats->get_currentSeed(), 182605794);  // one redraw
}

// A list that covers the whole range would make the draw loop forever; the draw then ignores the list.
TEST(ArcRandom, ExclusionListCoveringTheWholeRangeDoesNotHang) {
    auto             random = seeded(1);
    // The duplicate 2 makes the list longer than the range, so its length alone cannot tell
    // whether it covers all values.
    std::vector<int> everything{3, 1, 2, 2};
    int              value = random->int_(1, 3, &everything);
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 3);
    EXPECT_EQ(random->get_currentSeed(), 48271);

    // Any positive fraction of infinity is infinity, so each redraw would hit the excluded value
    // again.
    std::vector<double> infinity{std::numeric_limits<double>::infinity()};
    EXPECT_TRUE(std::isinf(random->float_(0, std::numeric_limits<double>::infinity(), &infinity)));
}

TEST(ArcRandom, FloatRangeIsStrictlyInside) {
    auto random = seeded(3);
    for (int i = 0; i < 1000; ++i) {
        // The bounds are reversed on purpose. The state is never 0 or the modulus, so neither end
        // is reached.
        double v = random->float_(10, -10);
        ASSERT_GT(v, -10);
        ASSERT_LT(v, 10);
    }
}

TEST(ArcRandom, ChancesAlwaysTakeOneStep) {
    auto random = seeded(1);
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(random->bool_(0));
        EXPECT_TRUE(random->bool_(100));
        EXPECT_EQ(random->sign(100), 1);
        // A chance below 0 acts like 0.
        EXPECT_EQ(random->sign(-1), -1);
    }
    auto counted = seeded(1);
    counted->bool_(0);
    EXPECT_EQ(counted->get_currentSeed(), 48271);
}

TEST(ArcRandom, FloatNormalCachesItsSpare) {
    auto random = seeded(1);
    EXPECT_NEAR(random->floatNormal(), 0.4215843, 1e-7);
    EXPECT_EQ(random->get_currentSeed(), 182605794);  // two steps
    EXPECT_NEAR(random->floatNormal(), 0.0000595, 1e-7);
    EXPECT_EQ(random->get_currentSeed(), 182605794);  // none

    auto scaled = seeded(1);
    scaled->floatNormal();
    // The spare is stored unscaled, so it follows the mean and deviation of the call that uses it
    // up.
    EXPECT_NEAR(scaled->floatNormal(10, 2), 10 + 2 * 0.0000595, 1e-6);  // the spare takes the second call's scale
}

TEST(ArcRandom, WeightedPick) {
    auto random = seeded(1);
    // Index 0 also comes back for an empty list, where it names no element; callers must check for
    // that.
    EXPECT_EQ(random->weightedPick({}), 0);
    EXPECT_EQ(random->weightedPick({0, 0}), 0);
    EXPECT_EQ(random->get_currentSeed(), 1);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(random->weightedPick({0, 0, 5}), 2);
}

TEST(ArcRandom, GetObjectHonoursItsIndexRange) {
    auto             random = seeded(1);
    std::vector<int> empty;
    EXPECT_EQ(random->getObject(empty), 0);
    std::vector<int> objects{10, 11, 12, 13, 14};
    for (int i = 0; i < 200; ++i) {
        // Start 3 and end 1 are swapped, leaving indices 1 to 3.
        int picked = random->getObject(objects, nullptr, 3, 1);
        ASSERT_GE(picked, 11);
        ASSERT_LE(picked, 13);
    }
    std::vector<double> shortWeights{1, 1};
    // The two weights end before start index 3, so the object at that index is returned.
    EXPECT_EQ(random->getObject(objects, &shortWeights, 3), 13);
    std::vector<std::shared_ptr<int>> none;
    EXPECT_EQ(random->getObject(none), nullptr);
}

TEST(ArcRandom, GreyColoursHaveEqualChannels) {
    auto random = seeded(9);
    for (int i = 0; i < 50; ++i) {
        ArcColor grey = random->color(std::nullopt, std::nullopt, std::nullopt, true);
        EXPECT_EQ(ArcColor::get_red(grey), ArcColor::get_green(grey));
        EXPECT_EQ(ArcColor::get_red(grey), ArcColor::get_blue(grey));
        // Grey takes its range from the red channels, 0x10 to 0x20, so blue may fall outside its
        // own bounds. The alpha limit of 300 is cut to 255.
        ArcColor bounded = random->color(ArcColor(0xFF102030), ArcColor(0xFF203040), 300, true);
        EXPECT_EQ(ArcColor::get_alpha(bounded), 255);
        EXPECT_GE(ArcColor::get_red(bounded), 0x10);
        EXPECT_LE(ArcColor::get_red(bounded), 0x20);
        EXPECT_EQ(ArcColor::get_blue(bounded), ArcColor::get_red(bounded));
    }
}
