#include "arc/collision/ArcLinkedList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/ArcObject.h"

namespace arc {
namespace {

/// Each case starts and ends with an empty free list, which is shared by every user for the whole run.
class ArcLinkedListTest : public testing::Test {
protected:
    void SetUp() override { ArcLinkedList::clearCache(); }
    void TearDown() override { ArcLinkedList::clearCache(); }

    /// `count` cells from the free list, each linked to the one after it; the first is returned.
    static std::shared_ptr<ArcLinkedList> chainOf(int count) {
        std::shared_ptr<ArcLinkedList> head;
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<ArcLinkedList> cell = ArcLinkedList::recycle();
            cell->next = head;
            head = cell;
        }
        return head;
    }
};

TEST_F(ArcLinkedListTest, ACellTakenAgainGoesBackAtItsNextDestroy) {
    auto cell = ArcLinkedList::recycle();
    cell->destroy();
    ASSERT_EQ(ArcLinkedList::get_numCached(), 1);
    ASSERT_EQ(ArcLinkedList::recycle(), cell);
    EXPECT_EQ(ArcLinkedList::get_numCached(), 0);
    EXPECT_TRUE(cell->exists);
    EXPECT_FALSE(cell->isDestroyed());

    cell->object = lang::make<ArcObject>();
    cell->destroy();
    EXPECT_EQ(ArcLinkedList::get_numCached(), 1);
    EXPECT_FALSE(cell->exists);
    EXPECT_FALSE(cell->object);
    EXPECT_EQ(ArcLinkedList::recycle(), cell);
}

// A query's lists are made of cells that earlier queries gave back, again and again.
TEST_F(ArcLinkedListTest, EveryCellOfAChainTakenAgainGoesBackWithItsHead) {
    for (int round = 0; round < 3; ++round) {
        std::shared_ptr<ArcLinkedList> head = chainOf(4);
        EXPECT_EQ(ArcLinkedList::get_numCached(), 0) << "round " << round;
        head->destroy();
        EXPECT_EQ(ArcLinkedList::get_numCached(), 4) << "round " << round;
        for (ArcLinkedList* cell = head.get(); cell; cell = cell->next.get()) {
            EXPECT_FALSE(cell->exists) << "round " << round;
            EXPECT_TRUE(cell->isDestroyed()) << "round " << round;
        }
        EXPECT_EQ(ArcLinkedList::recycle(), head) << "the head ends on top";
        head->destroy();
    }
}

TEST_F(ArcLinkedListTest, ADestroyStopsAtACellAlreadyGivenBackAndASecondOneGivesNothing) {
    std::shared_ptr<ArcLinkedList> head = chainOf(2);
    std::shared_ptr<ArcLinkedList> tail = ArcLinkedList::recycle();
    tail->destroy();
    head->next->next = tail;
    head->destroy();
    EXPECT_EQ(ArcLinkedList::get_numCached(), 3);
    head->destroy();
    head->next->destroy();
    EXPECT_EQ(ArcLinkedList::get_numCached(), 3);
}

// A list can hold thousands of cells: giving them back must not take a call per cell.
TEST_F(ArcLinkedListTest, ALongChainGoesBackWhole) {
    constexpr int                  CELLS = 200000;
    std::shared_ptr<ArcLinkedList> head = chainOf(CELLS);
    head->destroy();
    EXPECT_EQ(ArcLinkedList::get_numCached(), CELLS);
}

TEST_F(ArcLinkedListTest, ClearingTheCacheLetsEveryCellGo) {
    std::weak_ptr<ArcLinkedList> given;
    {
        std::shared_ptr<ArcLinkedList> head = chainOf(3);
        head->object = lang::make<ArcObject>();
        given = head;
        head->destroy();
    }
    EXPECT_FALSE(given.expired());
    ArcLinkedList::clearCache();
    EXPECT_EQ(ArcLinkedList::get_numCached(), 0);
    EXPECT_TRUE(given.expired());
    EXPECT_NE(ArcLinkedList::recycle(), nullptr);
}

}  // namespace
}  // namespace arc
