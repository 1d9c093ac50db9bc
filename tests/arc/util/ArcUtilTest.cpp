/*
 * Checks the helpers that destroy, clear, splice, compare and order things held in arrays or by
 * pointer. Small local types count the calls made on them, so a test can tell that elements were
 * really destroyed or put back and not merely dropped from a list. Many helpers are also called
 * with null, which they must accept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arc/util/ArcArrayUtil.h"
#include "arc/util/ArcDestroyUtil.h"
#include "arc/util/ArcSort.h"
#include "arc/util/IArcDestroyable.h"

using namespace arc;

namespace {

struct Thing : IArcDestroyable {
    int  destroyed = 0;
    void onDestroy() override { ++destroyed; }
};

// Has put and no base class, which shows that putArray asks for no particular type of element.
struct Pooled {
    int  puts = 0;
    void put() { ++puts; }
};

/// A bitmap and a container with the platform's operations.
struct FakeBitmap {
    double width, height;
    bool   disposed = false;
    void   dispose() { disposed = true; }
};
// Holds plain pointers and does not own the children. removeChild goes through fastSplice, so the
// order of the remaining children may change.
struct Container {
    std::vector<int*> children;
    bool              contains(int* child) const { return ArcArrayUtil::contains(children, child); }
    void              removeChild(int* child) { ArcArrayUtil::fastSplice(children, child); }
};

struct Body {
    double y;
};

}  // namespace

TEST(ArcDestroyUtil, DestroysAndClearsInOneStep) {
    auto thing = std::make_shared<Thing>();
    auto held = thing;
    // destroy returns null, which lets the caller clear its own pointer in the same statement.
    // thing is a second owner and keeps the object alive for the count below.
    held = ArcDestroyUtil::destroy(held);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(thing->destroyed, 1);
    EXPECT_EQ(ArcDestroyUtil::destroy(std::shared_ptr<Thing>()), nullptr);

    Thing               a, b;
    // The null in the middle must be skipped without ending the walk before b.
    std::vector<Thing*> array{&a, nullptr, &b};
    auto*               same = &array;
    ArcDestroyUtil::destroyArray(same);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(a.destroyed + b.destroyed, 2);
    EXPECT_EQ(ArcDestroyUtil::destroyArray<Thing*>(nullptr), nullptr);

    Pooled               p1, p2, p3;
    std::vector<Pooled*> points{&p1, &p2, &p3};
    ArcDestroyUtil::putArray(&points);
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(p1.puts + p2.puts + p3.puts, 3);
}

TEST(ArcDestroyUtil, DisposesBitmapsOfAnotherSize) {
    auto bitmap = std::make_shared<FakeBitmap>(FakeBitmap{16, 16});
    EXPECT_EQ(ArcDestroyUtil::disposeIfNotEqual(bitmap, 16, 16), bitmap);
    EXPECT_FALSE(bitmap->disposed);
    // One differing side is enough: the width 16 matches, the height 32 does not. The local
    // pointer still holds the bitmap, so its flag can be read afterwards.
    EXPECT_EQ(ArcDestroyUtil::disposeIfNotEqual(bitmap, 16, 32), nullptr);
    EXPECT_TRUE(bitmap->disposed);
    EXPECT_EQ(ArcDestroyUtil::disposeIfNotEqual(std::shared_ptr<FakeBitmap>(), 1, 1), nullptr);

    int       held = 1, stranger = 2;
    Container container{{&held}};
    // A child the container does not hold is ignored, and so is a null container.
    ArcDestroyUtil::removeChild(&container, &stranger);
    EXPECT_EQ(container.children.size(), 1u);
    ArcDestroyUtil::removeChild(static_cast<Container*>(nullptr), &held);
    ArcDestroyUtil::removeChild(&container, &held);
    EXPECT_TRUE(container.children.empty());
}

TEST(ArcArrayUtil, ShortensSplicesAndFlattens) {
    std::vector<int> four{1, 2, 3, 4};
    // setLength only shortens: 6 is more than the four elements and -1 is no length, so both leave
    // the array alone.
    EXPECT_EQ(ArcArrayUtil::setLength(four, 6), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ArcArrayUtil::setLength(four, -1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(&ArcArrayUtil::setLength(four, 2), &four);
    EXPECT_EQ(four, (std::vector<int>{1, 2}));

    // fastSplice fills the gap with the last element instead of moving the rest up: taking b out
    // of a, b, c, d gives a, d, c. An element that is not found changes nothing.
    const std::pair<char, std::vector<char>> splices[] = {
        {'b', {'a', 'd', 'c'}}, {'d', {'a', 'b', 'c'}}, {'x', {'a', 'b', 'c', 'd'}}};
    for (const auto& [element, expected] : splices) {
        std::vector<char> letters{'a', 'b', 'c', 'd'};
        EXPECT_EQ(ArcArrayUtil::fastSplice(letters, element), expected) << element;
    }
    EXPECT_EQ(ArcArrayUtil::flatten2DArray<int>({{1, 2}, {}, {3}}), (std::vector<int>{1, 2, 3}));
}

TEST(ArcArrayUtil, ClearsRecursivelyOnlyWhenAsked) {
    // inner shares its array with the copy inside outer, so clearing through outer would show up
    // here.
    lang::Dynamic              inner = lang::Dynamic::makeArray({1, 2});
    std::vector<lang::Dynamic> outer{inner, 3};
    ArcArrayUtil::clearArray(&outer);
    EXPECT_EQ(inner.array().size(), 2u);
    // outer is filled again for the second call; only with true does clearing reach the nested
    // array.
    outer = {inner, 3};
    ArcArrayUtil::clearArray(&outer, true);
    EXPECT_TRUE(inner.array().empty());
    EXPECT_EQ(ArcArrayUtil::clearArray<int>(nullptr), nullptr);
}

TEST(ArcArrayUtil, NullTolerantHelpers) {
    std::vector<int> a{1, 2}, b{1, 2}, c{2, 1}, empty;
    EXPECT_TRUE(ArcArrayUtil::equals<int>(nullptr, nullptr));
    EXPECT_TRUE(ArcArrayUtil::equals(&a, &b));
    EXPECT_FALSE(ArcArrayUtil::equals(&a, &c));
    // An empty array and a missing one are not equal.
    EXPECT_FALSE(ArcArrayUtil::equals<int>(&empty, nullptr));
    // Without a last element the result is the default value of the type: 0 for int, null for a
    // pointer.
    EXPECT_EQ(ArcArrayUtil::last(&empty), 0);
    EXPECT_EQ(ArcArrayUtil::last<std::shared_ptr<Thing>>(nullptr), nullptr);
    // Given no array, safePush makes one; given one, it returns that same array.
    auto made = ArcArrayUtil::safePush<int>(nullptr, 7);
    EXPECT_EQ(*made, std::vector<int>{7});
    EXPECT_EQ(ArcArrayUtil::safePush(made, 8), made);
}

TEST(ArcSort, OrdersByValueAndByY) {
    EXPECT_EQ(ArcSort::byValues(ArcSort::ASCENDING, 1, 2), -1);
    EXPECT_EQ(ArcSort::byValues(ArcSort::ASCENDING, 2, 1), 1);
    EXPECT_EQ(ArcSort::byValues(ArcSort::ASCENDING, 2, 2), 0);
    EXPECT_EQ(ArcSort::byValues(ArcSort::DESCENDING, 1, 2), 1);
    // NaN is neither less nor greater than 2, so the two rank as equal.
    EXPECT_EQ(ArcSort::byValues(ArcSort::ASCENDING, std::nan(""), 2), 0);
    Body high{10}, low{50};
    EXPECT_EQ(ArcSort::byY(ArcSort::ASCENDING, &high, &low), -1);
}
