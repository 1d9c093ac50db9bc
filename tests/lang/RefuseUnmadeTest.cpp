#include "lang/RefuseUnmade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lang/WalkList.h"

namespace refuseUnmadeTest {

struct Thing : lang::Object {
    std::string name;
};

/// An interface that engine objects implement beside lang::Object, as input managers do.
struct Role {
    virtual ~Role() = default;
};
struct Player : lang::Object, Role {};
/// A shared value that is no engine object.
struct Value : Role {};

using Ptr = std::shared_ptr<Thing>;
using List = lang::WalkList<Ptr>;

Ptr made(const std::string& name) {
    auto thing = lang::make<Thing>();
    thing->name = name;
    return thing;
}

std::string names(const List& list) {
    std::string all;
    for (const Ptr& thing : list) all += thing ? thing->name : "-";
    return all;
}

/// One way of adding to a list: `add` puts `entry` into a list holding "ab".
struct Adding {
    const char*                            way;
    std::function<void(List&, const Ptr&)> add;
};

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
             l.assign({made("x"), e});
         }},
        {"the list built from a vector",
         [](List& l, const Ptr& e) {
             l = List(std::vector<Ptr>{made("x"), e});
         }},
        {"the list built from a range",
         [](List& l, const Ptr& e) {
             const std::vector<Ptr> entries{made("x"), e};
             l = List(entries.begin(), entries.end());
         }},
        {"the list built from braces",
         [](List& l, const Ptr& e) {
             l = List{made("x"), e};
         }},
    };
}

TEST(RefuseUnmade, EveryWayOfAddingRefusesAnEngineObjectThatMakeDidNotMakeAndLeavesTheListAsItWas) {
    for (const Adding& adding : addings()) {
        List list{made("a"), made("b")};
        auto unmade = std::make_shared<Thing>();
        unmade->name = "u";
        try {
            adding.add(list, unmade);
            ADD_FAILURE() << adding.way << ": taken";
        } catch (const lang::Error& error) {
            EXPECT_STREQ(error.what(), "An object that lang::make did not make is added to a lang::WalkList")
                << adding.way;
        }
        EXPECT_EQ(names(list), "ab") << adding.way;
    }
}

TEST(RefuseUnmade, EveryWayOfAddingTakesWhatMakeMadeAndAnEmptyEntry) {
    for (const Adding& adding : addings()) {
        for (const Ptr& entry : {made("m"), Ptr()}) {
            List list{made("a"), made("b")};
            EXPECT_NO_THROW(adding.add(list, entry)) << adding.way;
            EXPECT_NE(std::find(list.begin(), list.end(), entry), list.end()) << adding.way;
        }
    }
}

TEST(RefuseUnmade, AnEngineObjectListedUnderAnInterfaceIsKnownAndAValueIsNoEngineObject) {
    lang::WalkList<std::shared_ptr<Role>> roles;
    EXPECT_THROW(roles.push_back(std::make_shared<Player>()), lang::Error);
    EXPECT_NO_THROW(roles.push_back(lang::make<Player>()));
    EXPECT_NO_THROW(roles.push_back(std::make_shared<Value>()));
    lang::WalkList<std::shared_ptr<int>> numbers;
    EXPECT_NO_THROW(numbers.push_back(std::make_shared<int>(1)));
    EXPECT_EQ(roles.size(), 2u);
}

}  // namespace refuseUnmadeTest
