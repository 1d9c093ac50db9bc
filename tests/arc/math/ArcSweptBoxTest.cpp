#include "arc/math/ArcSweptBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace arc {
namespace {

std::string describe(const ArcSweptBox& box) {
    std::ostringstream text;
    text << "(" << box.x << ", " << box.y << ") from (" << box.lastX << ", " << box.lastY << ") size " << box.width
         << " x " << box.height << " sides " << box.allowCollisions;
    return text.str();
}

// `touchesX`, `touchesY`, `touches` and `touchingAxes` are the broad phase's shortcuts for "would `contactX`
// (`contactY`, either) find a contact". They must agree with the contacts on every box, above all where a contact
// starts or ends: edge to edge, a depth exactly at its bound, values that round, NaN and infinite numbers.
TEST(ArcSweptBoxTest, TouchesAgreesWithTheContactsOnBoxesAtTheirEdges) {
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
        const bool        alongX = ArcSweptBox::contactX(one, two, true, bias).sides1 != 0;
        const bool        alongY = ArcSweptBox::contactY(one, two, true, bias).sides1 != 0;
        const auto        mine = ArcSweptBox::reaches(one), theirs = ArcSweptBox::reaches(two);
        // Streamed only on a failure.
        auto boxes = [&] { return describe(one) + "; " + describe(two) + "; bias " + std::to_string(bias); };
        ASSERT_EQ(ArcSweptBox::touchesX(mine, theirs, bias), alongX) << boxes();
        ASSERT_EQ(ArcSweptBox::touchesY(mine, theirs, bias), alongY) << boxes();
        ASSERT_EQ(ArcSweptBox::touches(mine, theirs, bias), alongX || alongY) << boxes();
        const int axes = ArcSweptBox::touchingAxes(ArcSweptBox::paired(mine), ArcSweptBox::paired(theirs), bias);
        ASSERT_EQ(axes, (alongX ? 1 : 0) | (alongY ? 2 : 0)) << boxes();
        const bool expected = alongX || alongY;
        touching += expected;
    }
    EXPECT_GT(touching, 3000);  // the boxes meet often enough to mean something
}

}  // namespace
}  // namespace arc
