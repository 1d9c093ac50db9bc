#include "lang/Delegate.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "lang/Callback.h"

using namespace lang;

namespace {
struct Counter : Object {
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
    Delegate<void()> first = detached([&hits] { ++hits; });
    Delegate<void()> second = detached([&hits] { ++hits; });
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

namespace {
struct Listener : Object {
    std::string name = "listener";
    int         calls = 0;
    /// The owner a call may drop; the call goes on with its own fields afterwards.
    std::shared_ptr<Listener>* owner = nullptr;

    void hear(int) {
        ++calls;
        if (owner) owner->reset();
        name += " heard";
    }
    int count() { return ++calls; }
};
}  // namespace

TEST(Delegate, AMethodOfASharedObjectHoldsItForTheCallAndIsSilentOnceItIsGone) {
    auto                    listener = make<Listener>();
    auto                    hear = Delegate<void(int)>::bind(listener.get(), &Listener::hear).holdingObject();
    auto                    count = Delegate<int()>::bind(listener.get(), &Listener::count).holdingObject();
    std::weak_ptr<Listener> watched = listener;

    // The call drops the last owner and then writes to the object: it is freed only when the call returns.
    listener->owner = &listener;
    hear(1);
    EXPECT_EQ(listener, nullptr);
    EXPECT_TRUE(watched.expired());

    // Dropped: no call reaches the freed object, and a value-returning call gives the default.
    hear(2);
    EXPECT_EQ(count(), 0);
}

TEST(Delegate, ACallFinishesWhenItsDelegateIsClearedFromInside) {
    struct Holder {
        Delegate<void()> callback;
        std::string      seen;
    } holder;
    std::string captured(64, 'x');  // a capture too large to live inside the callable's own storage
    holder.callback = detached([&holder, captured] {
        holder.callback = nullptr;
        holder.seen = captured;
    });
    holder.callback();
    EXPECT_EQ(holder.seen, captured);
    EXPECT_EQ(holder.callback, nullptr);
}

// A binding to an object that no shared owner holds would go on calling into it unguarded: every build refuses it
// when it is stored; the binding as it is still calls.
TEST(Delegate, AnObjectBoundBeforeAnyOwnerHoldsItIsRefusedWhenStored) {
    Listener inPlace;
    auto     count = Delegate<int()>::bind(&inPlace, &Listener::count);
    EXPECT_THROW(count.holdingObject(), Error);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(), 2);
}

// Objects placed one after the other in the same storage, each under a shared owner of its own: the second takes
// the address of the first, as a freed object's address is taken again by the allocator.
TEST(Delegate, AListenerWhoseObjectWasFreedNeverMatchesANewcomerAtItsAddress) {
    alignas(Listener) unsigned char storage[sizeof(Listener)];
    auto                            place = [&storage] {
        return std::shared_ptr<Listener>(new (storage) Listener, [](Listener* freed) { freed->~Listener(); });
    };
    auto first = place();
    auto stored = Delegate<int()>::bind(first.get(), &Listener::count).holdingObject();
    EXPECT_EQ(stored, Delegate<int()>::bind(first.get(), &Listener::count)) << "the same object, bound again";
    first = nullptr;

    // The newcomer's listener as a registry stores it, and compares it with those it holds.
    auto newcomer = place();
    auto arriving = Delegate<int()>::bind(newcomer.get(), &Listener::count).holdingObject();
    ASSERT_EQ(static_cast<const void*>(newcomer.get()), static_cast<const void*>(storage));
    EXPECT_NE(stored, arriving);
    EXPECT_EQ(stored(), 0) << "the stored listener's object has gone; the newcomer is not called in its place";
    EXPECT_EQ(newcomer->calls, 0);
}

namespace {
/// An object with a destroyed state, as the engine's are; a step may keep it after its destroy.
struct Ending : Object {
    int  calls = 0;
    bool destroyed = false;
    bool isDestroyed() const { return destroyed; }
    int  hear() { return ++calls; }
};
}  // namespace

// A destroyed object is called no more, though it is not freed yet: a step keeps it to its end.
TEST(Delegate, AStoredCallableIsSilentWhileItsObjectIsDestroyed) {
    struct Case {
        const char*                                    what;
        std::function<Callback<int()>(Ending& ending)> store;
    };
    const std::vector<Case> cases = {
        {"Callback::of", [](Ending& e) { return Callback<int()>::of(&e, [&e] { return e.hear(); }); }},
        {"a Delegate::of a registry holds",
         [](Ending& e) { return Delegate<int()>::of(&e, [&e] { return e.hear(); }).holdingObject(); }},
    };
    for (const Case& c : cases) {
        auto ending = make<Ending>();
        auto stored = c.store(*ending);
        EXPECT_EQ(stored(), 1) << c.what;
        ending->destroyed = true;
        EXPECT_EQ(stored(), 0) << c.what << ": a default value, no call";
        ending->destroyed = false;  // a new life, as a pool gives
        EXPECT_EQ(stored(), 2) << c.what;
    }
}
