/*
 * Checks how CallOut::each walks a WalkList while the called code changes the list, the caller or
 * both. A table of rules runs one change in the middle of a walk over five entries and compares
 * the order of visits; separate tests cover nested walks, a caller destroyed or dropped on the
 * way, and a list that disappears. The others watch lifetimes: what the list lets go of keeps its
 * owner until the guard's scope ends, and goes at once where no step is open. Entries come from
 * lang::make, which the list demands of engine objects.
 */
#include "lang/WalkList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/CallOut.h"

namespace walkListTest {

// Stands for the object whose code runs the walk. Setting its flag during a walk ends that walk.
struct Caller : lang::Object {
    bool destroyedFlag = false;
    bool isDestroyed() const { return destroyedFlag; }
};

// An entry whose flag is set before its turn is skipped, although it still occupies its slot.
struct Entry : lang::Object {
    std::string name;
    bool        destroyedFlag = false;
    bool        isDestroyed() const { return destroyedFlag; }
};

using Ptr = std::shared_ptr<Entry>;
using List = lang::WalkList<Ptr>;

Ptr entry(const std::string& name) {
    auto made = lang::make<Entry>();
    made->name = name;
    return made;
}

List listOf(const std::string& names) {
    List list;
    for (char name : names) list.push_back(entry(std::string(1, name)));
    return list;
}

// Tolerates empty slots, which some rules create. A name that is not found gives the list's size,
// so place() then returns end(), which must not be erased: a change has to name an entry that is
// still in the list.
std::size_t slotOf(const List& list, const std::string& name) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Ptr& e) { return e && e->name == name; });
    return static_cast<std::size_t>(found - list.begin());
}

List::const_iterator place(const List& list, const std::string& name) {
    return list.begin() + static_cast<std::ptrdiff_t>(slotOf(list, name));
}

/// One rule: while the walk over "abcde" visits `when`, `change` runs on the list; the walk must visit `visited`,
/// in that order: a row fails when the walk skips an entry, repeats one or visits one it should not.
struct Rule {
    const char*                what;
    // Wait leaves entries added during the walk unvisited; Step visits them in the same walk when
    // they land ahead of its place.
    lang::Added                added;
    // Follow moves the walk's place along with the entries when a splice shifts them. PassOver
    // keeps the bare index: with c visited at slot 2 and erased, d slides into slot 2, the walk
    // goes on to slot 3, and the visits read abce.
    lang::Spliced              spliced;
    const char*                when;
    // Runs once, from inside the visit to `when`, after that entry's name has been recorded.
    std::function<void(List&)> change;
    const char*                visited;
};

constexpr auto Wait = lang::Added::Wait;
constexpr auto Step = lang::Added::Step;
constexpr auto Follow = lang::Spliced::Follow;
constexpr auto PassOver = lang::Spliced::PassOver;

// swapRemove fills the hole with the last entry, which decides several expected orders. Removing c
// ahead of the walk gives abed, with e visited in c's place. When the hole lies in a slot already
// passed, the moved entry has not had its turn, so the walk owes it a visit and makes it after the
// rest.
std::vector<Rule> rules() {
    return {
        {"nothing changes", Wait, Follow, "a", [](List&) {}, "abcde"},
        // taken out before their turn: skipped, and nothing else is
        {"the front of the rest spliced out", Wait, Follow, "a", [](List& l) { l.erase(place(l, "b")); }, "acde"},
        {"a middle one spliced out", Wait, Follow, "a", [](List& l) { l.erase(place(l, "c")); }, "abde"},
        {"the end spliced out", Wait, Follow, "a", [](List& l) { l.erase(place(l, "e")); }, "abcd"},
        {"the end popped", Wait, Follow, "b", [](List& l) { l.pop_back(); }, "abcd"},
        {"a middle one removed by value", Wait, Follow, "b", [](List& l) { l.remove(l[slotOf(l, "d")]); }, "abce"},
        {"a middle one swap-removed", Wait, Follow, "a", [](List& l) { l.swapRemove(slotOf(l, "c")); }, "abed"},
        {"the end swap-removed", Wait, Follow, "a", [](List& l) { l.swapRemove(slotOf(l, "e")); }, "abcd"},
        {"the rest cut off", Wait, Follow, "b", [](List& l) { l.resize(2); }, "ab"},
        {"two taken out in one pass", Wait, Follow, "a",
         [](List& l) { l.erase_if([](const Ptr& e) { return e->name == "b" || e->name == "d"; }); }, "ace"},
        {"a slot emptied", Wait, Follow, "b", [](List& l) { l.set(slotOf(l, "d"), nullptr); }, "abce"},
        {"one destroyed", Wait, Follow, "b", [](List& l) { l[slotOf(l, "d")]->destroyedFlag = true; }, "abce"},
        // splices and swaps of what the walk has passed: no skip, no repeat
        {"the visited one splices itself out", Wait, Follow, "c", [](List& l) { l.erase(place(l, "c")); }, "abcde"},
        {"an earlier one spliced out", Wait, Follow, "c", [](List& l) { l.erase(place(l, "a")); }, "abcde"},
        {"two earlier ones spliced out", Wait, Follow, "c", [](List& l) { l.erase(l.begin(), l.begin() + 2); },
         "abcde"},
        {"earlier ones taken out in one pass", Wait, Follow, "c",
         [](List& l) { l.erase_if([](const Ptr& e) { return e->name == "a" || e->name == "c"; }); }, "abcde"},
        {"the visited one swap-removes itself", Wait, Follow, "c", [](List& l) { l.swapRemove(slotOf(l, "c")); },
         "abcde"},
        {"an earlier one swap-removed", Wait, Follow, "c", [](List& l) { l.swapRemove(slotOf(l, "a")); }, "abcde"},
        {"the last one swap-removes the first", Wait, Follow, "e", [](List& l) { l.swapRemove(0); }, "abcde"},
        {"two swaps owe two entries", Wait, Follow, "b",
         [](List& l) {
             // Turns abcde into ebcd: the unvisited e now sits in a slot the walk has passed.
             l.swapRemove(slotOf(l, "a"));
             // Turns ebcd into edc, so d is owed as well. The walk goes on with c and then makes
             // up for e and d, which gives abced.
             l.swapRemove(slotOf(l, "b"));
         },
         "abced"},
        {"an owed entry spliced out before its turn", Wait, Follow, "c",
         [](List& l) {
             // The list becomes ebcd and e is owed a visit.
             l.swapRemove(slotOf(l, "a"));
             // Taking e out must cancel that visit too. Only d is left to come, which gives abcd.
             l.erase(place(l, "e"));
         },
         "abcd"},
        {"an earlier slot refilled", Wait, Follow, "c", [](List& l) { l.set(slotOf(l, "a"), entry("x")); }, "abcde"},
        // additions
        {"an append waits", Wait, Follow, "a", [](List& l) { l.push_back(entry("x")); }, "abcde"},
        {"an append is stepped", Step, Follow, "a", [](List& l) { l.push_back(entry("x")); }, "abcdex"},
        {"an insertion ahead waits", Wait, Follow, "b", [](List& l) { l.insert(place(l, "d"), entry("x")); }, "abcde"},
        {"an insertion ahead is stepped in its turn", Step, Follow, "b",
         [](List& l) { l.insert(place(l, "d"), entry("x")); }, "abcxde"},
        {"an insertion behind repeats nothing", Step, Follow, "c", [](List& l) { l.insert(l.begin(), entry("x")); },
         "abcde"},
        {"a slot ahead refilled waits", Wait, Follow, "b", [](List& l) { l.set(slotOf(l, "d"), entry("x")); }, "abce"},
        {"a slot ahead refilled is stepped", Step, Follow, "b", [](List& l) { l.set(slotOf(l, "d"), entry("x")); },
         "abcxe"},
        {"an appended one swapped ahead waits", Wait, Follow, "a",
         [](List& l) {
             l.push_back(entry("x"));
             // The list goes from abcdex to abxde. The appended x now sits in an old slot ahead of
             // the walk and must still wait, so being new belongs to the entry and not to its
             // position.
             l.swapRemove(slotOf(l, "c"));
         },
         "abde"},
        // clear
        {"clear ends the walk", Wait, Follow, "c", [](List& l) { l.clear(); }, "abc"},
        {"what clear is followed by waits", Wait, Follow, "c",
         [](List& l) {
             l.clear();
             l.push_back(entry("x"));
         },
         "abc"},
        {"what clear is followed by is stepped", Step, Follow, "c",
         [](List& l) {
             // Clearing must also reset the walk's place: x lands in slot 0, far behind c's old
             // slot 2, and is still visited.
             l.clear();
             l.push_back(entry("x"));
         },
         "abcx"},
        {"new entries in place of all", Step, Follow, "b",
         [](List& l) {
             // The new entries take slots 0 and 1, both already passed by the walk, yet count as
             // additions and are visited after a and b.
             l.assign({entry("x"), entry("y")});
         },
         "abxy"},
        // the index walk's rule, for the walks that keep it
        {"passing over the one a splice moves into the visited slot", Wait, PassOver, "c",
         [](List& l) { l.erase(place(l, "c")); }, "abce"},
        {"passing over after an earlier splice", Wait, PassOver, "b", [](List& l) { l.erase(place(l, "a")); }, "abde"},
        {"a splice ahead is skipped alike", Wait, PassOver, "b", [](List& l) { l.erase(place(l, "d")); }, "abce"},
    };
}

TEST(WalkList, EachRuleOfTheWalk) {
    for (const Rule& rule : rules()) {
        // Caller and list are made anew for each row, so a change cannot leak into the next rule.
        auto          caller = lang::make<Caller>();
        List          list = listOf("abcde");
        std::string   visited;
        // Keeps the change to one run even if a faulty walk visits `when` again, so the recorded
        // order shows the repeat itself.
        bool          changed = false;
        lang::CallOut guard(*caller);
        // The result is true even where the list is cleared during the walk: false stands for a
        // caller destroyed on the way, not for an early end.
        EXPECT_TRUE(guard.each(
            list,
            [&](const Ptr& e) {
                visited += e->name;
                if (e->name == rule.when && !changed) {
                    changed = true;
                    rule.change(list);
                }
                // A walk that ran away would never end.
                return visited.size() < 32;
            },
            rule.added, rule.spliced))
            << rule.what;
        EXPECT_EQ(visited, rule.visited) << rule.what;
    }
}

TEST(WalkList, NestedWalksOverOneListEachKeepTheirPlace) {
    auto          caller = lang::make<Caller>();
    List          list = listOf("abcde");
    std::string   outer;
    std::string   inner;
    lang::CallOut guard(*caller);
    guard.each(list, [&](const Ptr& e) {
        outer += e->name;
        if (e->name != "b") return;
        // Runs while the outer walk stands at b. The inner walk erases c at a, erases b at d and
        // appends x at e, so it visits abdex. The outer walk then continues with d and e; it uses
        // the default for additions, under which x waits, and ends with abde.
        guard.each(
            list,
            [&](const Ptr& nested) {
                inner += nested->name;
                if (nested->name == "a") list.erase(place(list, "c"));  // ahead of both walks
                if (nested->name == "d") list.erase(place(list, "b"));  // passed by both
                if (nested->name == "e") list.push_back(entry("x"));    // steps in the inner walk only
            },
            lang::Added::Step);
    });
    EXPECT_EQ(inner, "abdex");
    EXPECT_EQ(outer, "abde");
}

TEST(WalkList, ACallThatDestroysTheCallerEndsTheWalkAtOnce) {
    auto          caller = lang::make<Caller>();
    List          list = listOf("abcde");
    std::string   visited;
    lang::CallOut guard(*caller);
    // False tells the caller that it was destroyed during the walk. The remaining c, d and e are
    // not visited.
    EXPECT_FALSE(guard.each(
        list,
        [&](const Ptr& e) {
            visited += e->name;
            if (e->name == "b") caller->destroyedFlag = true;
        },
        lang::Added::Step));
    EXPECT_EQ(visited, "ab");
}

TEST(WalkList, ACallerDestroyedBeforeItsWalkWalksToTheEnd) {
    auto          caller = lang::make<Caller>();
    List          list = listOf("abc");
    std::string   visited;
    lang::CallOut guard(*caller);
    // Set after the guard is made but before each() starts, so the flag has to be judged from the
    // start of the walk, not from the making of the guard: only a change during the walk ends it.
    caller->destroyedFlag = true;  // as a destroy that passes on to what the caller holds
    EXPECT_TRUE(guard.each(list, [&](const Ptr& e) { visited += e->name; }));
    EXPECT_EQ(visited, "abc");
}

/// A caller that owns the list it walks, as a manager owns its timers.
struct Owner : Caller {
    // Dies with its owner, so a walk over it can finish only if the owner is kept alive that long.
    List list = listOf("abc");
};

TEST(WalkList, ACallerDroppedDuringItsWalkFinishesItAndIsFreedAfter) {
    auto                 owner = lang::make<Owner>();
    std::weak_ptr<Owner> watched = owner;
    std::string          visited;
    {
        // A reference is needed because the callback empties `owner`, after which it can no longer
        // be dereferenced.
        Owner&        walking = *owner;
        lang::CallOut guard(walking);
        EXPECT_TRUE(guard.each(walking.list, [&](const Ptr& e) {
            visited += e->name;
            if (e->name == "a") owner = nullptr;
            EXPECT_NO_THROW(walking.self<Owner>()) << "the dropped caller is itself to the walk's end";
        }));
        // The walk is over but the guard is still in scope, and that scope is what holds the
        // dropped caller.
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_EQ(visited, "abc");
    EXPECT_TRUE(watched.expired()) << "freed once the walk's step ended";
}

TEST(WalkList, AListThatGoesDuringItsWalkEndsIt) {
    auto                 caller = lang::make<Caller>();
    // Held by a pointer so that the callback can destroy the list in the middle of the walk.
    auto                 list = std::make_unique<List>(listOf("abc"));
    // Watches c, which the walk never reaches, to show that unvisited entries are kept as well.
    std::weak_ptr<Entry> last = (*list)[2];
    std::string          visited;
    lang::CallOut        guard(*caller);
    guard.each(*list, [&](const Ptr& e) {
        visited += e->name;
        // From here on the walk must not read the list again, not even to look for a next entry.
        if (e->name == "a") list = nullptr;
        EXPECT_FALSE(last.expired()) << "its entries keep their owners to the step's end";
    });
    EXPECT_EQ(visited, "a");
}

TEST(WalkList, WhatTheListLetsGoOfInAStepIsItselfToTheStepsEndAndFreedAfter) {
    struct Case {
        const char* what;
        void (*change)(List&);
    };
    const Case cases[] = {
        {"spliced out", [](List& l) { l.erase(place(l, "b")); }},
        {"swap-removed", [](List& l) { l.swapRemove(slotOf(l, "b")); }},
        {"its slot refilled", [](List& l) { l.set(slotOf(l, "b"), entry("x")); }},
        {"taken out in one pass", [](List& l) { l.erase_if([](const Ptr& e) { return e->name == "b"; }); }},
        {"cut off", [](List& l) { l.resize(1); }},
        {"cleared", [](List& l) { l.clear(); }},
    };
    for (const Case& c : cases) {
        auto                 caller = lang::make<Caller>();
        List                 list = listOf("abc");
        // Neither this pointer nor the weak one owns b, so the list is its only owner when the
        // change runs.
        Entry*               victim = list[1].get();
        std::weak_ptr<Entry> watched = list[1];
        {
            lang::CallOut guard(*caller);
            guard.each(list, [&](Entry& e) {
                // The change runs at a, directly before b's turn, so a visit to b would mean that
                // the walk followed a stale slot.
                if (e.name == "a") c.change(list);
                if (e.name == "b") ADD_FAILURE() << c.what << ": visited after it was taken out";
            });
            // Checked after the walk but inside the guard's scope: the entry is kept for the whole
            // step, not just for the call that removed it.
            EXPECT_NO_THROW(victim->self<Entry>()) << c.what << ": its owner is kept to the step's end";
            EXPECT_FALSE(watched.expired()) << c.what;
        }
        EXPECT_TRUE(watched.expired()) << c.what << ": freed once the step ended";
    }
}

TEST(WalkList, AnEntryTakenOutByItsOwnCallKeepsItsSelfForTheRest) {
    auto        caller = lang::make<Caller>();
    List        list = listOf("abc");
    std::string visited;
    bool        selfWorked = false;
    {
        lang::CallOut guard(*caller);
        guard.each(list, [&](Entry& e) {
            visited += e.name;
            if (e.name != "b") return;
            // Drops the list's ownership of the entry being visited. `e` stays usable on the next
            // line because the step keeps its owner.
            list.erase(place(list, "b"));
            selfWorked = e.self<Entry>() != nullptr;
        });
    }
    EXPECT_EQ(visited, "abc");
    EXPECT_TRUE(selfWorked);
}

TEST(WalkList, OutsideAStepWhatTheListLetsGoOfGoesAtOnce) {
    List                 list = listOf("ab");
    std::weak_ptr<Entry> watched = list[1];
    // There is no guard here and so no open step: the list held the last owner of b, which is
    // freed within this call.
    list.pop_back();
    EXPECT_TRUE(watched.expired());
}

TEST(WalkList, AWalkByReferencePassesOverEmptySlots) {
    auto          caller = lang::make<Caller>();
    List          list = listOf("abc");
    std::string   visited;
    lang::CallOut guard(*caller);
    list.set(1, nullptr);
    // An empty slot has no Entry for the reference to bind to, so it must be skipped before the
    // call: a, null, c gives ac.
    guard.each(list, [&](Entry& e) { visited += e.name; });
    EXPECT_EQ(visited, "ac");
}

}  // namespace walkListTest
