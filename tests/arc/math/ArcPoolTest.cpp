#include "arc/math/ArcPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

using namespace arc;

namespace {

/// A pooled element that counts how often the pool destroyed it.
struct Counted : lang::Object {
    int  destroyed = 0;
    void destroy() { ++destroyed; }
};

using Pool = ArcPool<Counted>;

// A pool's factory is a plain function: a lambda that holds anything cannot become one.
static_assert(std::is_constructible_v<Pool, decltype([] { return std::make_shared<Counted>(); })>);
static_assert(!std::is_constructible_v<Pool, decltype([made = 0] { return std::make_shared<Counted>(); })>);
static_assert(!std::is_constructible_v<Pool, std::function<std::shared_ptr<Counted>()>>);

}  // namespace

TEST(ArcPool, GetOnEmptyPoolMakesNewObjectsAndStoresNothing) {
    Pool pool;
    auto a = pool.get();
    auto b = pool.get();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.get_length(), 0);
}

TEST(ArcPool, HandsOutLastInFirstOut) {
    Pool pool;
    auto a = pool.get(), b = pool.get(), c = pool.get();
    pool.put(a);
    pool.put(b);
    pool.put(c);
    EXPECT_EQ(pool.get_length(), 3);
    EXPECT_EQ(pool.get(), c);
    EXPECT_EQ(pool.get(), b);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(pool.get_length(), 0);
}

TEST(ArcPool, PutTwiceStoresOnceAndDestroysOnce) {
    Pool pool;
    auto a = pool.get();
    pool.put(a);
    pool.put(a);
    EXPECT_EQ(pool.get_length(), 1);
    EXPECT_EQ(a->destroyed, 1);
}

TEST(ArcPool, ObjectInItsOwnStaleSlotIsStoredAgain) {
    Pool pool;
    auto a = pool.get(), b = pool.get();
    pool.put(a);
    pool.put(b);
    ASSERT_EQ(pool.get(), b);  // b's slot is now stale
    pool.put(b);
    EXPECT_EQ(pool.get_length(), 2);
    EXPECT_EQ(b->destroyed, 2);
    EXPECT_EQ(pool.get(), b);
}

TEST(ArcPool, PutUnsafeSkipsTheMembershipCheck) {
    Pool pool;
    auto a = pool.get();
    pool.putUnsafe(a);
    pool.putUnsafe(a);
    EXPECT_EQ(pool.get_length(), 2);
    EXPECT_EQ(a->destroyed, 2);
}

TEST(ArcPool, NullIsIgnored) {
    Pool pool;
    pool.put(nullptr);
    pool.putUnsafe(nullptr);
    EXPECT_EQ(pool.get_length(), 0);
}

TEST(ArcPool, PreAllocateStoresFreshObjectsWithoutDestroyingThem) {
    Pool pool;
    pool.preAllocate(0);
    pool.preAllocate(-2);
    EXPECT_EQ(pool.get_length(), 0);
    pool.preAllocate(3);
    EXPECT_EQ(pool.get_length(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.get()->destroyed, 0);
}

TEST(ArcPool, ClearReturnsEveryEntryIncludingStaleOnes) {
    Pool pool;
    auto a = pool.get(), b = pool.get();
    pool.put(a);
    pool.put(b);
    ASSERT_EQ(pool.get(), b);
    auto old = pool.clear();
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0], a);
    EXPECT_EQ(old[1], b);
    EXPECT_EQ(pool.get_length(), 0);
    auto fresh = pool.get();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
}

namespace {
/// What the factory made: a factory is a plain function, which counts in static storage.
int factoryMade = 0;
}  // namespace

TEST(ArcPool, FactoryMakesTheObjects) {
    int& made = factoryMade;
    made = 0;
    Pool pool([] {
        ++factoryMade;
        return std::make_shared<Counted>();
    });
    pool.get();
    pool.preAllocate(2);
    EXPECT_EQ(made, 3);
}

// A pool that hands out raw pointers must keep every object alive: a stale slot gets overwritten while its object
// is still in use, and an object made elsewhere may lose its other owner after it was stored.
TEST(ArcPool, RetainingPoolKeepsHandedOutAndForeignObjectsAlive) {
    Pool                   pool([] { return std::make_shared<Counted>(); }, true);
    std::weak_ptr<Counted> handedOut, foreign;
    {
        auto a = pool.get();
        pool.put(a);
        handedOut = pool.get();  // a again; its slot is stale
        auto outsider = std::make_shared<Counted>();
        foreign = outsider;
        pool.put(outsider);  // overwrites a's stale slot
        pool.get();
    }
    pool.clear();
    EXPECT_FALSE(handedOut.expired());
    EXPECT_FALSE(foreign.expired());
}

TEST(ArcPool, PlainPoolDropsWhatItNoLongerHolds) {
    Pool                   pool([] { return std::make_shared<Counted>(); });
    std::weak_ptr<Counted> handedOut;
    {
        auto a = pool.get();
        handedOut = a;
        pool.put(a);
    }
    pool.clear();
    EXPECT_TRUE(handedOut.expired());
}

namespace {

/// A pooled element that carries the retaining pool's mark itself.
struct Marked : lang::Object {
    bool _retained = false;
    void destroy() {}
};

// Gets and puts the same object many times and stores a foreign one twice; afterwards the pool holds each exactly
// once (the caller's reference plus the pool's own).
template <class T>
void expectEachObjectRetainedOnce() {
    ArcPool<T> pool([] { return std::make_shared<T>(); }, true);
    auto       a = pool.get();
    for (int i = 0; i < 5; ++i) {
        pool.put(a);
        ASSERT_EQ(pool.get(), a);
    }
    auto foreign = std::make_shared<T>();
    pool.put(foreign);
    pool.get();
    pool.put(foreign);
    pool.clear();
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(foreign.use_count(), 2);
}

}  // namespace

TEST(ArcPool, RetainingPoolKeepsEachObjectOnceWithOrWithoutItsOwnMark) {
    expectEachObjectRetainedOnce<Counted>();
    expectEachObjectRetainedOnce<Marked>();
    ArcPool<Marked> pool([] { return std::make_shared<Marked>(); }, true);
    EXPECT_TRUE(pool.get()->_retained);
    ArcPool<Marked> plain([] { return std::make_shared<Marked>(); });
    EXPECT_FALSE(plain.get()->_retained);
}
