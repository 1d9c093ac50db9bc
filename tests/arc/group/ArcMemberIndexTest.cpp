#include "arc/group/ArcMemberIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    index.add(object(1), 0);
    index.add(object(1), 1);
    index.remove(object(1), 1);
    EXPECT_TRUE(index.contains(object(1)));
    index.remove(object(1), 0);
    EXPECT_FALSE(index.contains(object(1)));
    index.remove(object(1), 0);
    EXPECT_FALSE(index.contains(object(1)));
}

TEST(ArcMemberIndexTest, NullIsNeverContained) {
    ArcMemberIndex index;
    index.add(nullptr, 0);
    EXPECT_FALSE(index.contains(nullptr));
    index.add(object(2), 1);
    EXPECT_FALSE(index.contains(nullptr));
    index.remove(nullptr, 0);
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
            index.add(which, static_cast<size_t>(step));
            ++counts[which];
        } else {
            index.remove(which, static_cast<size_t>(step));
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

// The index told of every change of a list of slots, as a group tells it: its first slot and count of each object
// are those a scan of the list finds.
TEST(ArcMemberIndexTest, KnowsTheFirstSlotAndCountOfEachObjectOfAChangingList) {
    ArcMemberIndex               index;
    std::vector<const ArcBasic*> slots;
    std::mt19937                 random(13);
    constexpr uintptr_t          OBJECTS = 40;
    // The first slot of the object but `leaving`.
    auto next = [&](const ArcBasic* which, size_t leaving) {
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] == which && i != leaving) return i;
        }
        return slots.size();
    };
    for (int step = 0; step < 3000; ++step) {
        const ArcBasic* which = object(random() % OBJECTS);
        const size_t    at = slots.empty() ? 0 : random() % slots.size();
        switch (random() % 4) {
            case 0:  // into a slot, emptied first when it holds an object
                if (!slots.empty()) {
                    if (slots[at]) index.remove(slots[at], next(slots[at], at));
                    slots[at] = which;
                    index.add(which, at);
                    break;
                }
                [[fallthrough]];
            case 1:  // inserted, the later slots moving up
                index.shift(at, 1);
                slots.insert(slots.begin() + static_cast<ptrdiff_t>(at), which);
                index.add(which, at);
                break;
            case 2:  // spliced out, the later slots moving down
                if (slots.empty()) break;
                if (slots[at]) index.remove(slots[at], next(slots[at], at));
                slots.erase(slots.begin() + static_cast<ptrdiff_t>(at));
                index.shift(at + 1, -1);
                break;
            default:  // emptied
                if (slots.empty() || !slots[at]) break;
                index.remove(slots[at], next(slots[at], at));
                slots[at] = nullptr;
        }
        for (uintptr_t n = 0; n < OBJECTS; ++n) {
            const auto            count = static_cast<size_t>(std::count(slots.begin(), slots.end(), object(n)));
            ArcMemberIndex::Slots found = index.slotsOf(object(n));
            ASSERT_EQ(found.count, count) << "object " << n << " at step " << step;
            if (count == 0) continue;
            const auto first = static_cast<size_t>(std::find(slots.begin(), slots.end(), object(n)) - slots.begin());
            ASSERT_EQ(found.first, first) << "object " << n << " at step " << step;
        }
    }
}

}  // namespace
}  // namespace arc
