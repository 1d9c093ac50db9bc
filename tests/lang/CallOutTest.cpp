/*
 * Checks the guard that keeps an object alive while it calls out to code that may drop or destroy
 * it, and the list walk made through that guard. Being dropped and being destroyed are separate: a
 * guard holds an object whose owners let go, while destroyed() reports the object's own flag.
 * Walks run over lists that the called code may shrink, reorder or extend, and the tests record
 * which entries were reached. Guards normally nest, but closing them out of order must leave the
 * ownership counts right.
 */
#include "lang/CallOut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Caller : lang::Object {
    bool destroyedFlag = false;
    bool isDestroyed() const { return destroyedFlag; }
};

struct Entry : lang::Object {
    std::string name;
    bool        destroyedFlag = false;
    bool        isDestroyed() const { return destroyedFlag; }
};

/// A class with no destroyed state: a guard over it must say so.
struct Plain : lang::Object {};

// These compile-time checks tie the extra NeverDestroyed argument to the class: it is required
// where isDestroyed() is absent and rejected where it exists.
static_assert(!std::is_constructible_v<lang::CallOut<Plain>, Plain&>,
              "a guard over Plain must say it is never destroyed");
static_assert(std::is_constructible_v<lang::CallOut<Plain>, Plain&, lang::NeverDestroyed>);
static_assert(!std::is_constructible_v<lang::CallOut<Caller>, Caller&, lang::NeverDestroyed>,
              "a class with a destroyed state cannot be said never to be destroyed");

using Entries = lang::WalkList<std::shared_ptr<Entry>>;

Entries entries(std::initializer_list<const char*> names) {
    Entries list;
    for (const char* name : names) {
        list.push_back(lang::make<Entry>());
        list.back()->name = name;
    }
    return list;
}

// Removes an entry by moving the last one into its slot, so order is not kept. The entry must be
// in the list, otherwise the index would equal the size.
void swapRemove(Entries& list, const std::shared_ptr<Entry>& entry) {
    auto found = std::find(list.begin(), list.end(), entry);
    list.swapRemove(static_cast<std::size_t>(found - list.begin()));
}

TEST(CallOut, ADropEndsNoStepAndTheCallerIsFreedAfterIt) {
    auto                  owner = lang::make<Caller>();
    std::weak_ptr<Caller> watched = owner;
    {
        lang::CallOut guard(*owner);
        // The raw pointer takes no share in ownership, so after the next line the guard is the
        // only thing keeping the object alive.
        Caller*       caller = owner.get();
        owner = nullptr;
        EXPECT_FALSE(guard.destroyed());
        EXPECT_NO_THROW(caller->self<Caller>()) << "the dropped caller goes on using itself for the rest of its step";
    }
    // Expiry shows that the guard released its hold on closing and nothing leaked.
    EXPECT_TRUE(watched.expired());
}

TEST(CallOut, GuardsClosedOutOfOrderLeaveEachObjectAsItIs) {
    auto                                 first = lang::make<Caller>();
    auto                                 second = lang::make<Caller>();
    std::weak_ptr<Caller>                watched = second;
    std::optional<lang::CallOut<Caller>> outer, inner;
    outer.emplace(*first);
    inner.emplace(*second);
    // The outer guard closes first, which must neither release the second object nor disturb the
    // inner guard.
    outer.reset();
    EXPECT_FALSE(inner->destroyed());
    second = nullptr;
    EXPECT_FALSE(watched.expired()) << "the open guard holds its object";
    inner.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(CallOut, AGuardOverWhatAnOuterFrameHoldsTakesNoCountOfItsOwn) {
    auto owner = lang::make<Caller>();
    {
        lang::CallOut outer(*owner);
        // One count is the owner's and the other the guard's.
        EXPECT_EQ(owner.use_count(), 2);
        lang::CallOut inner(*owner);
        EXPECT_EQ(owner.use_count(), 2) << "the outer guard holds it for the inner one";
        owner = nullptr;
        // The outer guard is now the sole owner, and its object must still be usable while the
        // inner guard is open.
        EXPECT_NO_THROW(outer.destroyed());
    }
    auto                                   caller = lang::make<Caller>();
    lang::WalkList<std::shared_ptr<Entry>> list;
    list.push_back(lang::make<Entry>());
    lang::CallOut guard(*caller);
    long          counted = 0;
    // A call may take the entry itself, as here, or the shared pointer, as the generic lambdas in
    // the other tests do.
    guard.each(list, [&](Entry& entry) {
        lang::CallOut step(entry);
        // Reading the count through the weak pointer adds no owner, so the number is not changed
        // by measuring it.
        counted = entry.weak_from_this().use_count();
    });
    EXPECT_EQ(counted, 1) << "the walk's list holds the entry it calls";
}

TEST(CallOut, AfterGuardsClosedOutOfOrderAGuardHoldsAgain) {
    auto first = lang::make<Caller>();
    auto second = lang::make<Caller>();
    {
        std::optional<lang::CallOut<Caller>> outer, inner;
        outer.emplace(*first);
        inner.emplace(*second);
        outer.reset();
        inner.reset();
    }
    // If the out-of-order closing had left a stale record, this guard might believe the object was
    // already held and take no count. Two owners show that it does hold it.
    lang::CallOut guard(*first);
    EXPECT_EQ(first.use_count(), 2);
}

TEST(CallOut, EachSkipsWhatACallTakesOutOrDestroysAndNeverSkipsBecauseOfASwap) {
    struct Case {
        const char* what;
        void (*during)(Entries&, const Entry&);
        std::vector<std::string> called;
    };
    const std::vector<Case> cases = {
        {"nothing changes", [](Entries&, const Entry&) {}, {"a", "b", "c", "d"}},
        {"a swaps the last into its own slot",
         [](Entries& list, const Entry& e) {
             // The list becomes d, b, c, yet the walk must still reach d once and after c, as in
             // the original order.
             if (e.name == "a") swapRemove(list, list[0]);
         },
         {"a", "b", "c", "d"}},
        {"a takes c out",
         [](Entries& list, const Entry& e) {
             // Slot 2 is c, so d moves there: c is skipped because it left, and d is still called.
             if (e.name == "a") swapRemove(list, list[2]);
         },
         {"a", "b", "d"}},
        {"b destroys d",
         [](Entries& list, const Entry& e) {
             // Here d stays in the list, and its flag alone makes the walk skip it.
             if (e.name == "b") list[3]->destroyedFlag = true;
         },
         {"a", "b", "c"}},
        {"a empties the list",
         [](Entries& list, const Entry& e) {
             if (e.name == "a") list.clear();
         },
         {"a"}},
    };
    for (const Case& c : cases) {
        auto                     caller = lang::make<Caller>();
        Entries                  list = entries({"a", "b", "c", "d"});
        std::vector<std::string> called;
        lang::CallOut            guard(*caller);
        // True means the caller survived the walk, even when entries were skipped or the list was
        // emptied.
        EXPECT_TRUE(guard.each(list, [&](const auto& entry) {
            called.push_back(entry->name);
            c.during(list, *entry);
        })) << c.what;
        EXPECT_EQ(called, c.called) << c.what;
    }
}

TEST(CallOut, EachStepsEntriesAddedMeanwhileOnlyWhenAsked) {
    for (lang::Added added : {lang::Added::Wait, lang::Added::Step}) {
        auto                     caller = lang::make<Caller>();
        Entries                  list = entries({"a", "b"});
        std::vector<std::string> called;
        lang::CallOut            guard(*caller);
        // During the call for a, the list goes from a, b to b, x. With Step the walk goes on to x,
        // whose call adds y, and y is reached too. With Wait it ends after b, leaving x for a
        // later walk.
        guard.each(
            list,
            [&](const auto& entry) {
                called.push_back(entry->name);
                if (entry->name == "a") {
                    swapRemove(list, list[0]);  // the walk must not skip b for it
                    list.push_back(entries({"x"})[0]);
                }
                if (entry->name == "x") list.push_back(entries({"y"})[0]);
            },
            added);
        const std::vector<std::string> expected = added == lang::Added::Step
                                                      ? std::vector<std::string>{"a", "b", "x", "y"}
                                                      : std::vector<std::string>{"a", "b"};
        EXPECT_EQ(called, expected);
    }
}

TEST(CallOut, EachEndsAtOnceWhenACallDestroysTheCaller) {
    auto                     caller = lang::make<Caller>();
    Entries                  list = entries({"a", "b", "c"});
    std::vector<std::string> called;
    lang::CallOut            guard(*caller);
    // False tells the caller it was destroyed meanwhile and must stop. The walk ends after b, so c
    // is never called although it is still in the list.
    EXPECT_FALSE(guard.each(list, [&](const auto& entry) {
        called.push_back(entry->name);
        if (entry->name == "b") caller->destroyedFlag = true;
    }));
    EXPECT_EQ(called, (std::vector<std::string>{"a", "b"}));
}

TEST(CallOut, ACallThatReturnsFalseEndsTheWalk) {
    auto          caller = lang::make<Caller>();
    Entries       list = entries({"a", "b", "c"});
    int           calls = 0;
    lang::CallOut guard(*caller);
    // Ending early by returning false is not a failure: the result is still true, because it
    // speaks of the caller and not of how far the walk got.
    EXPECT_TRUE(guard.each(list, [&](const auto& entry) {
        ++calls;
        return entry->name != "b";
    }));
    EXPECT_EQ(calls, 2);
}

TEST(CallOut, EachHoldsTheEntriesItWalks) {
    auto                 caller = lang::make<Caller>();
    Entries              list = entries({"a", "b"});
    // A weak pointer watches b without keeping it alive, so it can show whether the walk does.
    std::weak_ptr<Entry> second = list[1];
    std::string          seen;
    bool                 heldAfterTheListLetGo = false;
    lang::CallOut        guard(*caller);
    guard.each(list, [&](const auto& entry) {
        if (entry->name == "a") {
            list.clear();  // the list lets go of b, which the walk then skips
            heldAfterTheListLetGo = !second.expired();
        }
        seen += entry->name;
    });
    EXPECT_EQ(seen, "a");
    EXPECT_TRUE(heldAfterTheListLetGo);
}

#ifndef NDEBUG
TEST(CallOut, TheDebugBuildsRefuseACallerThatMakeDidNotMake) {
    // The object has a shared owner but did not come from lang::make, and that alone must make the
    // guard throw.
    auto shared = std::make_shared<Caller>();
    EXPECT_THROW(lang::CallOut guard(*shared), lang::Error);
}

TEST(CallOut, TheDebugBuildsRefuseAGuardOffTheEngineThread) {
    auto caller = lang::make<Caller>();
    { lang::CallOut here(*caller); }  // the engine's thread is the one its first guard opens on
    bool        refused = false;
    std::thread other([&] {
        // The error is caught inside the thread, since an exception leaving a thread's function
        // would terminate the program.
        try {
            lang::CallOut there(*caller);
        } catch (const lang::Error&) {
            refused = true;
        }
    });
    // Joining first makes the other thread's write to the flag visible here and keeps the two
    // accesses from racing.
    other.join();
    EXPECT_TRUE(refused);
}
#endif

TEST(CallOut, AnObjectThatNoSharedOwnerHoldsIsNotHeldAndNotRefused) {
    // An object on the stack has no shared owner to count, so the guard cannot extend its life. It
    // must outlive the guard, which declaration order ensures here.
    Caller        inPlace;
    lang::CallOut guard(inPlace);
    EXPECT_FALSE(guard.destroyed());
    inPlace.destroyedFlag = true;
    // The flag is read afresh on each call, not remembered from when the guard opened.
    EXPECT_TRUE(guard.destroyed());
}

}  // namespace
