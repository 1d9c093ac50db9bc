#include "arc/group/ArcMemberIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace arc {
namespace {

// Addresses only: the index never reads the objects.
const ArcBasic* object(uintptr_t n) {
    return reinterpret_cast<const ArcBasic*>(0x10000 + n * 16);
}

TEST(ArcMemberIndexTest, AnObjectInTwoSlotsStaysUntilBothAreRemoved) {
    ArcMemberIndex index;
    EXPECT_FALSE(index.contains(object(1)));
    index.add(object(1));
    index.add(object(1));
    index.remove(object(1));
    EXPECT_TRUE(index.contains(object(1)));
    index.remove(object(1));
    EXPECT_FALSE(index.contains(object(1)));
    index.remove(object(1));
    EXPECT_FALSE(index.contains(object(1)));
}

TEST(ArcMemberIndexTest, NullIsNeverContained) {
    ArcMemberIndex index;
    index.add(nullptr);
    EXPECT_FALSE(index.contains(nullptr));
    index.add(object(2));
    EXPECT_FALSE(index.contains(nullptr));
    index.remove(nullptr);
    EXPECT_TRUE(index.contains(object(2)));
}

// Many adds and removes in a random order, through every growth of the table and many shifted runs, against a
// plain count of the same operations.
TEST(ArcMemberIndexTest, FollowsACountOfTheSameAddsAndRemoves) {
    ArcMemberIndex                     index;
    std::map<const ArcBasic*, int>     counts;
    std::mt19937                       random(7);
    std::uniform_int_distribution<int> pick(0, 1499);
    for (int step = 0; step < 20000; ++step) {
        const ArcBasic* which = object(static_cast<uintptr_t>(pick(random)));
        // More adds than removes early on, so the table grows; more removes later, so runs shift back.
        bool adding = static_cast<int>(random() % 100) < (step < 10000 ? 70 : 35);
        if (adding) {
            index.add(which);
            ++counts[which];
        } else {
            index.remove(which);
            if (counts[which] > 0) --counts[which];
        }
        if (step % 997 == 0) {
            for (uintptr_t n = 0; n < 1500; ++n) {
                ASSERT_EQ(index.contains(object(n)), counts[object(n)] > 0) << "object " << n << " at step " << step;
            }
        }
    }
    index.clear();
    for (uintptr_t n = 0; n < 1500; ++n) EXPECT_FALSE(index.contains(object(n)));
}

}  // namespace
}  // namespace arc
