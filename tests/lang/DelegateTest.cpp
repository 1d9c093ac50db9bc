#include "lang/Delegate.h"

#include <gtest/gtest.h>

using namespace arc;

namespace {
struct Counter {
    int  total = 0;
    void add(int n) { total += n; }
    void addTwice(int n) { total += 2 * n; }
    int  read() const { return total; }
};

int  plainTotal = 0;
void addPlain(int n) {
    plainTotal += n;
}
void subtractPlain(int n) {
    plainTotal -= n;
}
}  // namespace

TEST(Delegate, BoundMethodsCompareByObjectAndMethod) {
    Counter a, b;
    auto    d1 = Delegate<void(int)>::bind(&a, &Counter::add);
    auto    d2 = Delegate<void(int)>::bind(&a, &Counter::add);
    EXPECT_EQ(d1, d2);
    EXPECT_NE(d1, Delegate<void(int)>::bind(&b, &Counter::add));
    EXPECT_NE(d1, Delegate<void(int)>::bind(&a, &Counter::addTwice));
    d1(3);
    d2(4);
    EXPECT_EQ(a.total, 7);
    EXPECT_EQ(Delegate<int()>::bind(&a, &Counter::read)(), 7);
}

TEST(Delegate, LambdasHaveUniqueIdentitySharedByCopies) {
    int              hits = 0;
    Delegate<void()> first([&] { ++hits; });
    Delegate<void()> second([&] { ++hits; });
    Delegate<void()> copy = first;
    EXPECT_NE(first, second);
    EXPECT_EQ(first, copy);
    copy();
    EXPECT_EQ(hits, 1);
}

TEST(Delegate, PlainFunctionsCompareByAddress) {
    Delegate<void(int)> first(&addPlain);
    Delegate<void(int)> second(addPlain);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Delegate<void(int)>(&subtractPlain));
    EXPECT_NE(first, Delegate<void(int)>([](int n) { addPlain(n); }));
    EXPECT_EQ(Delegate<void(int)>(static_cast<void (*)(int)>(nullptr)), nullptr);
    plainTotal = 0;
    second(5);
    EXPECT_EQ(plainTotal, 5);
}

TEST(Delegate, NullThrowsWhenCalled) {
    Delegate<void()> empty;
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_EQ(empty, Delegate<void()>(nullptr));
    try {
        empty();
        FAIL() << "no throw";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Null Function Pointer");
    }
}
