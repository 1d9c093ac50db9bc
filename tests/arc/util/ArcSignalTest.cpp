/*
 * Checks how signals register, run and drop listeners, mostly through a fixture whose listeners
 * write their names into one shared log. A test registers listeners, dispatches, and compares the
 * log with the expected order, so each entry stands for one call. Several tests change the signal
 * from inside a running listener to pin down when an addition, a removal or a nested dispatch
 * takes effect. The later tests build signals of their own to cover connections that outlive a
 * signal, typed signals, and listeners whose object is already gone.
 */
#include "arc/util/ArcSignal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arc/util/ArcTypedSignal.h"

using namespace arc;

namespace {

using Listener = ArcSignal0::Listener;

/// A signal with named listeners that write their name into one log.
struct Fixture : testing::Test {
    ArcSignal0               signal;
    std::vector<std::string> log;

    // Captures the fixture by pointer and the name by value, so a listener may outlive the
    // argument but not the fixture. Each call builds a separate closure, and two loggers of the
    // same name are therefore different listeners; a test that wants to look one up or remove it
    // must keep the Listener.
    Listener logger(const std::string& name) {
        return Listener(lang::detached([this, name] { log.push_back(name); }));
    }
    // Logs the name before running the action, so the entry is there even when the action throws
    // or dispatches again. The action is copied into the closure, but whatever it captures by
    // reference must live through each dispatch.
    Listener doing(const std::string& name, std::function<void()> action) {
        return Listener(lang::detached([this, name, action] {
            log.push_back(name);
            action();
        }));
    }
};

// The two methods record the same value with opposite signs, so the contents of seen tell which of
// them was called.
struct Receiver : lang::Object {
    std::vector<int> seen;
    void             onValue(int value) { seen.push_back(value); }
    void             onOther(int value) { seen.push_back(-value); }
};

}  // namespace

using Signals = Fixture;

TEST_F(Signals, ListenersRunInOrderOfFirstRegistration) {
    Listener a = logger("A"), b = logger("B"), c = logger("C");
    signal.add(a);
    signal.add(b);
    signal.add(c);
    // A second add of the same listener neither moves B behind C nor makes it run twice.
    signal.add(b);
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(signal.numListeners(), 3u);
}

TEST_F(Signals, MixingOnceAndPersistentRegistrationIsRefused) {
    Listener l = logger("L");
    signal.addOnce(l);
    // The inner try checks the message and then rethrows, because EXPECT_THROW sees only an
    // exception that leaves its statement.
    EXPECT_THROW(
        {
            try {
                signal.add(l);
            } catch (const lang::Error& e) {
                EXPECT_STREQ(e.what(),
                             "You cannot addOnce() then add() the same listener without removing the relationship "
                             "first.");
                throw;
            }
        },
        lang::Error);
    // The refused add must not have changed anything, so this one dispatch uses the listener up.
    signal.dispatch();
    EXPECT_FALSE(signal.has(l));  // still the once-registration

    Listener p = logger("P");
    signal.add(p);
    // The opposite order is refused as well, and the listener stays persistent: it is still
    // registered after a dispatch.
    EXPECT_THROW(signal.addOnce(p), lang::Error);
    signal.dispatch();
    EXPECT_TRUE(signal.has(p));
}

TEST_F(Signals, OnceListenersRunInTheNextDispatchOnly) {
    Listener once = logger("once"), kept = logger("kept");
    signal.addOnce(once);
    // Repeating addOnce is no conflict, but it does not earn a second run either: "once" appears a
    // single time in the log.
    signal.addOnce(once);
    signal.add(kept);
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"once", "kept", "kept"}));
    EXPECT_FALSE(signal.has(once));
    EXPECT_TRUE(signal.has(kept));
}

TEST_F(Signals, BoundMethodsAreRecognisedByObjectAndMethod) {
    ArcSignal1<int> values;
    // A signal holds the object of a bound method for its calls: one that a shared owner holds.
    auto      firstOwner = lang::make<Receiver>(), secondOwner = lang::make<Receiver>();
    Receiver& first = *firstOwner;
    Receiver& second = *secondOwner;
    values.add(&first, &Receiver::onValue);
    values.add(&second, &Receiver::onValue);
    // The same object with another method counts as a separate listener. Removing onValue below
    // must leave this one, so dispatch(5) gives first a -5 and second a 5.
    values.add(&first, &Receiver::onOther);
    EXPECT_TRUE(values.has(lang::Delegate<void(int)>::bind(&first, &Receiver::onValue)));
    values.remove(lang::Delegate<void(int)>::bind(&first, &Receiver::onValue));  // a fresh binding
    values.dispatch(5);
    EXPECT_EQ(first.seen, (std::vector<int>{-5}));
    EXPECT_EQ(second.seen, (std::vector<int>{5}));
}

TEST_F(Signals, LambdasAreRemovedOnlyByTheSameValue) {
    int      calls = 0;
    Listener lambda(lang::detached([&] { ++calls; }));
    Listener copy = lambda;
    signal.add(lambda);
    // The text of this lambda is the same but the closure is new, so it matches nothing and the
    // registered one still runs. The copy made above keeps the identity of the original and does
    // remove it.
    signal.remove(Listener(lang::detached([&] { ++calls; })));
    signal.dispatch();
    EXPECT_EQ(calls, 1);
    signal.remove(copy);
    signal.dispatch();
    EXPECT_EQ(calls, 1);
}

TEST_F(Signals, APlainFunctionIsOneListenerHoweverOftenItIsPassed) {
    // Static because the functions of a local class cannot use automatic variables of the
    // enclosing function. It is set to 0 separately since a static keeps its value if the test is
    // repeated in one process.
    static int calls;
    calls = 0;
    struct Plain {
        static void count() { ++calls; }
        static void other() {}
    };
    // Both spellings give the same function pointer, so these two adds make one listener and other
    // makes the second.
    signal.add(&Plain::count);
    signal.add(Plain::count);
    signal.add(&Plain::other);
    EXPECT_EQ(signal.numListeners(), 2u);
    EXPECT_TRUE(signal.has(&Plain::count));
    signal.dispatch();
    EXPECT_EQ(calls, 1);
    signal.remove(&Plain::count);
    EXPECT_FALSE(signal.has(&Plain::count));
    EXPECT_TRUE(signal.has(&Plain::other));
    signal.dispatch();
    EXPECT_EQ(calls, 1);
}

TEST_F(Signals, AListenerAddedDuringADispatchRunsInIt) {
    Listener d = logger("D");
    // D joins while A is running and lands behind C, so the dispatch has to go on past the
    // listeners it started with.
    signal.add(doing("A", [&] { signal.add(d); }));
    signal.add(logger("B"));
    signal.add(logger("C"));
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(Signals, RemovalsDuringADispatchTakeEffectAtItsEnd) {
    Listener c = logger("C");
    bool     seenDuring = false;
    // has still answers true straight after remove, because the removal waits for the dispatch to
    // end. C comes later in the order and so still gets its turn.
    signal.add(doing("A", [&] {
        signal.remove(c);
        seenDuring = signal.has(c);
    }));
    signal.add(logger("B"));
    signal.add(c);
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(seenDuring);
    EXPECT_FALSE(signal.has(c));
}

TEST_F(Signals, RemoveAllInsideADispatchStopsItAtOnce) {
    // Unlike remove, removeAll does not wait for the end of the dispatch: B and C are not called
    // any more.
    signal.add(doing("A", [&] { signal.removeAll(); }));
    signal.add(logger("B"));
    signal.add(logger("C"));
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST_F(Signals, AListenerAddedAfterRemoveAllInsideADispatchRunsInIt) {
    Listener d = logger("D");
    signal.add(logger("A"));
    // removeAll drops A, B and C but does not end the dispatch for good: D, added right after it,
    // runs next and stays registered.
    signal.add(doing("B", [&] {
        signal.removeAll();
        signal.add(d);
    }));
    signal.add(logger("C"));
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_TRUE(signal.has(d));
}

TEST_F(Signals, ANestedDispatchAppliesTheQueuedRemovalsWhenItEnds) {
    bool     first = true;
    Listener b = logger("B");
    // The flag is cleared before the nested dispatch, since that dispatch calls A again and would
    // otherwise recurse without end. The log reads outer A, then inner A, B, C, then outer C.
    signal.add(doing("A", [&] {
        if (!first) return;
        first = false;
        signal.remove(b);
        signal.dispatch();
    }));
    signal.add(b);
    signal.add(logger("C"));
    signal.dispatch();
    // B is still there for the inner dispatch and gone when it ends, so the rest of the outer one skips it.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A", "B", "C", "C"}));
    EXPECT_FALSE(signal.has(b));
}

TEST_F(Signals, ARemovalAfterANestedDispatchSkipsNoOtherListener) {
    bool     first = true;
    // Declared before it is assigned because the closure captures it by reference and has to
    // remove the very listener that holds it.
    Listener a;
    a = doing("A", [&] {
        if (!first) return;
        first = false;
        signal.dispatch();
        // Takes effect at once now that the inner dispatch has ended; B and C must still get their turn.
        signal.remove(a);
    });
    signal.add(a);
    signal.add(logger("B"));
    signal.add(logger("C"));
    // Once A is gone, B and C each stand one place earlier, and the outer dispatch must allow for
    // that or it would pass over B. The log reads outer A, inner A, B, C, then outer B, C.
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A", "B", "C", "B", "C"}));
    EXPECT_FALSE(signal.has(a));
}

TEST_F(Signals, NullAndUnknownListenersAreIgnored) {
    signal.dispatch();
    // Null is turned away by both kinds of add, so the count stays 0.
    signal.add(nullptr);
    signal.addOnce(nullptr);
    signal.remove(logger("never added"));
    EXPECT_FALSE(signal.has(nullptr));
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST_F(Signals, DestroyInsideADispatchEndsItSafely) {
    // destroy is called while the signal's own dispatch is still on the stack, and B must not run
    // after it. The later add has no effect either: "late" does not reach the log.
    signal.add(doing("A", [&] { signal.destroy(); }));
    signal.add(logger("B"));
    signal.dispatch();
    signal.add(logger("late"));
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST_F(Signals, AThrowingListenerStillAppliesQueuedRemovals) {
    Listener b = logger("B");
    // The exception reaches the caller of dispatch and B does not run, yet the removal queued
    // before the throw must still be carried out. A itself stays registered, which is why the
    // second dispatch throws again.
    signal.add(doing("A", [&] {
        signal.remove(b);
        throw lang::Error("boom");
    }));
    signal.add(b);
    EXPECT_THROW(signal.dispatch(), lang::Error);
    EXPECT_FALSE(signal.has(b));
    EXPECT_THROW(signal.dispatch(), lang::Error);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A"}));
}

TEST_F(Signals, AConnectionHoldsItsListenerUntilItIsCutOrDestroyed) {
    lang::Connection kept = signal.connect(logger("kept"));
    {
        // Leaving the block destroys this connection and cuts its listener, so "scoped" is logged
        // once. The outer connection lives on through the second dispatch and is then cut by hand.
        lang::Connection scoped = signal.connect(logger("scoped"));
        signal.dispatch();
    }
    signal.dispatch();
    EXPECT_EQ(signal.numListeners(), 1u);
    kept.disconnect();
    signal.dispatch();
    EXPECT_EQ(signal.numListeners(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "scoped", "kept"}));
}

TEST_F(Signals, AConnectionCutDuringADispatchStopsItsListenerThere) {
    // Declared first so that A can refer to it, although the connection is only assigned after A
    // has been added.
    lang::Connection second;
    // Cutting a connection works within the running dispatch, unlike remove, so B is skipped the
    // first time already. In the second dispatch A cuts the same connection again, which must do
    // nothing.
    signal.add(doing("A", [&] { second.disconnect(); }));
    second = signal.connect(logger("B"));
    signal.add(logger("C"));
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "A", "C"}));
}

TEST(SignalConnection, OutlivingItsSignalCutsNothing) {
    lang::Connection connection;
    {
        auto signal = lang::make<ArcSignal0>();
        // The connection is assigned to the outer variable, so it survives the block while the
        // signal does not. disconnect must then cope with a signal that is gone.
        connection = signal->connect(lang::Delegate<void()>([] {}));
    }
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
}

TEST(SignalConnection, ASignalDroppedByItsOwnListenerFinishesTheDispatch) {
    auto                     signal = lang::make<ArcSignal0>();
    std::vector<std::string> heard;
    signal->add(lang::Delegate<void()>(lang::detached([&] {
        heard.push_back("drops");
        signal.reset();
    })));
    signal->add(lang::Delegate<void()>(lang::detached([&] { heard.push_back("after"); })));
    // The listener empties signal, so a weak pointer is needed to see afterwards whether the
    // object was freed.
    std::weak_ptr<ArcSignal0> watched = signal;
    // The first listener drops the test's only owner in the middle of this call. The signal must
    // stay alive until the dispatch is through: "after" is still heard, and the object is gone
    // once the call returns.
    signal->dispatch();
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(heard, (std::vector<std::string>{"drops", "after"}));
}

TEST(ArcTypedSignal, MakesASignalOfTheListenersArity) {
    ArcTypedSignal<void(int, const std::string&)> typed;
    std::string                                   got;
    lang::Delegate<void(int, const std::string&)> listener(
        lang::detached([&](int n, const std::string& s) { got += std::to_string(n) + s; }));
    typed.add(listener);
    typed.dispatch(1, "a");
    EXPECT_TRUE(typed.has(listener));
    using Two = ArcSignal2<int, const std::string&>;
    // The cast shows which concrete signal stands behind the handle: two parameters give an
    // ArcSignal2.
    EXPECT_NE(std::dynamic_pointer_cast<Two>(typed.get_signal()), nullptr);
    typed.removeAll();
    typed.dispatch(2, "b");
    EXPECT_EQ(got, "1a");
}

TEST(ArcTypedSignal, ConnectsThroughTheHandleAndTheInterface) {
    ArcTypedSignal<void(int)> typed;
    std::vector<std::string>  heard;
    auto                      handle = typed.connect(
                             lang::Delegate<void(int)>(lang::detached([&](int n) { heard.push_back("handle " + std::to_string(n)); })));
    IArcSignal<int>& signal = *typed.get_signal();
    auto             direct = signal.connect(
                    lang::Delegate<void(int)>(lang::detached([&](int n) { heard.push_back("interface " + std::to_string(n)); })));
    typed.dispatch(1);
    // Cutting one connection leaves the other listener in place, so 2 is heard only through the
    // interface. Moving direct into a local that ends at once cuts that one too, and 3 is heard by
    // nobody.
    handle.disconnect();
    typed.dispatch(2);
    { auto dropped = std::move(direct); }
    typed.dispatch(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"handle 1", "interface 1", "interface 2"}));
}

namespace {
struct Hearer : lang::Object {
    int  heard = 0;
    void hear() { ++heard; }
};
}  // namespace

// Objects placed one after the other in the same storage, each under a shared owner of its own, as a freed object's
// address is taken again by the allocator.
TEST(SignalListeners, AStaleListenerAtANewcomersAddressDoesNotTurnTheNewcomerAway) {
    alignas(Hearer) unsigned char storage[sizeof(Hearer)];
    // The objects live in a stack buffer, so the deleter may only run the destructor; a plain
    // delete would try to free memory that was not allocated with new.
    auto                          place = [&storage] {
        return std::shared_ptr<Hearer>(new (storage) Hearer, [](Hearer* freed) { freed->~Hearer(); });
    };
    auto signal = lang::make<ArcSignal0>();
    auto first = place();
    signal->add(first.get(), &Hearer::hear);
    first = nullptr;  // gone without taking its listener out
    auto newcomer = place();
    // The test means nothing unless both objects had the same address, so it stops here if they
    // did not.
    ASSERT_EQ(static_cast<void*>(newcomer.get()), static_cast<void*>(storage));
    signal->add(newcomer.get(), &Hearer::hear);
    signal->dispatch();
    // Exactly 1 rules out two mistakes: 0 would mean the new listener was taken for a duplicate of
    // the stale one, and 2 that the stale one was called as well.
    EXPECT_EQ(newcomer->heard, 1);
}
