/*
 * Checks that a lang::WalkList accepts only those engine objects that lang::make created, while
 * empty entries and values that are not engine objects pass. The table from addings() drives two
 * opposite tests: one feeds each way of adding an object from std::make_shared and expects an
 * error and an unchanged list, the other feeds it permitted entries and expects to find them. A
 * last test covers lists whose element type does not itself derive from lang::Object.
 */
#include "lang/RefuseUnmade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "lang/WalkList.h"

namespace refuseUnmadeTest {

struct Thing : lang::Object {};

/// An interface that engine objects implement beside lang::Object, as input managers do.
struct Role {
    // The virtual destructor makes Role polymorphic, which a run-time cast from a Role pointer to
    // lang::Object requires.
    virtual ~Role() = default;
};
struct Player : lang::Object, Role {};
/// A shared value that is no engine object.
struct Value : Role {};

using Ptr = std::shared_ptr<Thing>;
using List = lang::WalkList<Ptr>;

/// One way of adding to a list: `add` puts `entry` into a list of two entries.
struct Adding {
    const char*                            way;
    std::function<void(List&, const Ptr&)> add;
};

// A new way of adding needs just a row here to be covered by both tests. Each row must leave
// `entry` somewhere in the list, because the accepting test searches for it.
std::vector<Adding> addings() {
    return {
        {"push_back a copy", [](List& l, const Ptr& e) { l.push_back(e); }},
        {"push_back a temporary", [](List& l, const Ptr& e) { l.push_back(Ptr(e)); }},
        {"emplace_back", [](List& l, const Ptr& e) { l.emplace_back(e); }},
        {"insert", [](List& l, const Ptr& e) { l.insert(l.begin() + 1, e); }},
        {"set", [](List& l, const Ptr& e) { l.set(1, e); }},
        {"resize", [](List& l, const Ptr& e) { l.resize(4, e); }},
        {"assign",
         [](List& l, const Ptr& e) {
             l.assign({lang::make<Thing>(), e});
         }},
        {"the list built from a vector",
         [](List& l, const Ptr& e) {
             // The entry passes through a constructor first, and `l` is assigned only if that
             // returns, so an error there leaves the two old entries in place.
             l = List(std::vector<Ptr>{lang::make<Thing>(), e});
         }},
        {"the list built from a range",
         [](List& l, const Ptr& e) {
             const std::vector<Ptr> entries{lang::make<Thing>(), e};
             l = List(entries.begin(), entries.end());
         }},
        {"the list built from braces",
         [](List& l, const Ptr& e) {
             l = List{lang::make<Thing>(), e};
         }},
    };
}

TEST(RefuseUnmade, EveryWayOfAddingRefusesAnEngineObjectThatMakeDidNotMakeAndLeavesTheListAsItWas) {
    for (const Adding& adding : addings()) {
        // Shared pointers compare by address, so the later comparison with this copy proves that
        // the same objects are still there in the same order.
        const std::vector<Ptr> before{lang::make<Thing>(), lang::make<Thing>()};
        List                   list(before);
        try {
            adding.add(list, std::make_shared<Thing>());
            ADD_FAILURE() << adding.way << ": taken";
        } catch (const lang::Error& error) {
            EXPECT_STREQ(error.what(), "An object that lang::make did not make is added to a lang::WalkList")
                << adding.way;
        }
        EXPECT_EQ(list.items(), before) << adding.way;
    }
}

TEST(RefuseUnmade, EveryWayOfAddingTakesWhatMakeMadeAndAnEmptyEntry) {
    for (const Adding& adding : addings()) {
        for (const Ptr& entry : {lang::make<Thing>(), Ptr()}) {
            List list{lang::make<Thing>(), lang::make<Thing>()};
            EXPECT_NO_THROW(adding.add(list, entry)) << adding.way;
            // Both starting entries are non-null, so when `entry` is empty a match can only be the
            // slot just added.
            EXPECT_NE(std::find(list.begin(), list.end(), entry), list.end()) << adding.way;
        }
    }
}

TEST(RefuseUnmade, AnEngineObjectListedUnderAnInterfaceIsKnownAndAValueIsNoEngineObject) {
    lang::WalkList<std::shared_ptr<Role>> roles;
    EXPECT_THROW(roles.push_back(std::make_shared<Player>()), lang::Error);
    EXPECT_NO_THROW(roles.push_back(lang::make<Player>()));
    EXPECT_NO_THROW(roles.push_back(std::make_shared<Value>()));
    // int is not polymorphic, so the list's check must also compile for a type that no run-time
    // cast accepts.
    lang::WalkList<std::shared_ptr<int>> numbers;
    EXPECT_NO_THROW(numbers.push_back(std::make_shared<int>(1)));
    // Counts the two accepted entries; the refused Player left no slot behind.
    EXPECT_EQ(roles.size(), 2u);
}

}  // namespace refuseUnmadeTest
