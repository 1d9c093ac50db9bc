#include "arc/math/ArcSweptBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace arc {
namespace {

// `touches` is the broad phase's shortcut for "would `contactX` or `contactY` find a contact". It must agree with
// them on every box, above all where a contact starts or ends: edge to edge, a depth exactly at its bound, values
// that round, NaN and infinite numbers.
TEST(ArcSweptBoxTest, TouchesAgreesWithBothContactsOnBoxesAtTheirEdges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0,   1,   -1,        2,          4,      5,    5 - 1e-12, 6,   10,  16,  0.1,
                             0.2, 0.3, 0.1 + 0.2, 1e7 + 0.25, 1e-300, -0.5, 9.5,       nan, inf, -inf};
    const int    sides[] = {ArcSweptBox::LEFT | ArcSweptBox::RIGHT | ArcSweptBox::UP | ArcSweptBox::DOWN,
                            ArcSweptBox::LEFT,
                            ArcSweptBox::RIGHT,
                            ArcSweptBox::UP,
                            ArcSweptBox::DOWN,
                            ArcSweptBox::LEFT | ArcSweptBox::UP,
                            0};
    const double biases[] = {4, 0};
    std::mt19937 random(7);
    auto         pick = [&](const auto& table) {
        return table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(random)];
    };
    // Mostly finite sizes, so that many pairs meet; the second box often starts from the first one's numbers.
    auto box = [&](const ArcSweptBox* near) {
        ArcSweptBox b{pick(values), pick(values), pick(values), pick(values), pick(values), pick(values), pick(sides)};
        if (near && random() % 3 == 0) {
            // Starts exactly where the first box's sweep along x ends, as the contact rounds that end.
            const double start = near->x - std::max(near->x - near->lastX, 0.0);
            b.x = b.lastX = start + (near->width + std::abs(near->x - near->lastX));
            b.lastY = near->lastY;
        } else if (near && random() % 2) {
            b.x = near->x + near->width - pick(values) * (random() % 2);
            b.lastY = near->lastY;
            b.y = near->y + near->height - pick(values) * (random() % 2);
            b.lastX = near->x;
        }
        return b;
    };
    int touching = 0;
    for (int i = 0; i < 300000; ++i) {
        const ArcSweptBox one = box(nullptr);
        const ArcSweptBox two = box(&one);
        const double      bias = pick(biases);
        const bool        expected = ArcSweptBox::contactX(one, two, true, bias).sides1 != 0 ||
                              ArcSweptBox::contactY(one, two, true, bias).sides1 != 0;
        ASSERT_EQ(ArcSweptBox::touches(ArcSweptBox::reaches(one), ArcSweptBox::reaches(two), bias), expected)
            << "one (" << one.x << ", " << one.y << ") from (" << one.lastX << ", " << one.lastY << ") size "
            << one.width << " x " << one.height << " sides " << one.allowCollisions << "; two (" << two.x << ", "
            << two.y << ") from (" << two.lastX << ", " << two.lastY << ") size " << two.width << " x " << two.height
            << " sides " << two.allowCollisions << "; bias " << bias;
        touching += expected;
    }
    EXPECT_GT(touching, 3000);  // the boxes meet often enough to mean something
}

}  // namespace
}  // namespace arc
