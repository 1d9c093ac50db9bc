/*
 * Checks a list of members with an optional cap: where changes leave the slots, which members
 * recycling hands out, and what a walk does when a visited member changes the group. Members log
 * their passes into a list shared through the fixture, and the slots are spelled as text, so many
 * checks compare short strings such as "a_c". A removal without splice leaves an empty slot that a
 * later add fills; one with splice moves the later members down. Tests about lifetime watch
 * members through weak or raw pointers, so that the group stays their sole owner.
 */
#include "arc/group/ArcTypedGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "arc/ArcG.h"
#include "arc/ArcObject.h"
#include "arc/math/ArcRandom.h"

namespace arc {
namespace {

// A member that logs its passes, and can change its group while a pass runs.
class Member : public ArcBasic {
public:
    static constexpr const char* CLASS_NAME = "test.group.Member";
    void                         update(double) override {
        // The visit is logged before the hook runs, so the log shows the order of visits whatever
        // the hook changes. The hook is a field of the member: when it takes the member out of its
        // group, the member has to live until the hook returns.
        log->push_back("u" + name);
        if (onUpdate) onUpdate();
    }
    void draw() override { log->push_back("d" + name); }
    void onDestroy() override {
        destroyed = true;
        ArcBasic::onDestroy();
    }
    std::string                               name;
    // A list of its own by default, so that a member which recycling makes from the class alone
    // can log too. The fixture replaces it by the shared list.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::function<void()>                     onUpdate;
    bool                                      destroyed = false;
};

// Differs from its base in the class alone, for recycling that asks for the exact class.
class DerivedMember : public Member {
public:
    static constexpr const char* CLASS_NAME = "test.group.DerivedMember";
};

/// A member whose class rebuilds what its destroy released, as a sound does.
class RenewedMember : public Member {
public:
    static constexpr const char* CLASS_NAME = "test.group.RenewedMember";
    int                          renewals = 0;

protected:
    // Returning true says that the object can be used again. The destroyed flag is cleared so that
    // a second destroy can be told from the first.
    bool onRenew() override {
        ++renewals;
        destroyed = false;
        return true;
    }
};

class ArcTypedGroupTest : public ::testing::Test {
protected:
    std::shared_ptr<Member> member(const std::string& name) {
        auto m = lang::make<Member>();
        m->name = name;
        m->log = log;
        return m;
    }
    std::shared_ptr<ArcTypedGroup<Member>> group(int maxSize, std::initializer_list<const char*> names) {
        auto g = lang::make<ArcTypedGroup<Member>>(maxSize);
        for (const char* name : names) g->add(member(name));
        return g;
    }
    // Gives one name per slot and "_" for an empty one. The length counts empty slots as well, so
    // holes show up in the text.
    std::string slots(const ArcTypedGroup<Member>& g) {
        std::string text;
        for (int i = 0; i < g.length; ++i) text += g.at(i) ? g.at(i)->name : "_";
        return text;
    }
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

// add returns the object it was given even when that is already in, so the stored flag is what
// tells whether a slot was taken.
TEST_F(ArcTypedGroupTest, AddRefusesNullAndDuplicates) {
    auto g = group(0, {"a"});
    EXPECT_EQ(g->arcType, ArcType::GROUP);
    EXPECT_EQ(g->add(nullptr), nullptr);
    auto a = g->at(0);
    bool stored = true;
    EXPECT_EQ(g->add(a, &stored), a);
    EXPECT_FALSE(stored);
    EXPECT_EQ(g->length, 1);
}

TEST_F(ArcTypedGroupTest, FullCappedGroupRefusesVisiblyAndFillsEmptiedSlotsFirst) {
    auto g = group(3, {"a", "b", "c"});
    auto d = member("d");
    bool stored = true;
    int  added = 0;
    // Counts the addition signal, which must stay silent for a refused member.
    g->get_memberAdded()->add(lang::detached([&](std::shared_ptr<ArcBasic>) { ++added; }));
    EXPECT_EQ(g->add(d, &stored), d);
    EXPECT_FALSE(stored);
    EXPECT_EQ(slots(*g), "abc");
    EXPECT_EQ(added, 0);
    g->remove(g->at(1));
    g->add(d, &stored);
    EXPECT_TRUE(stored);
    // d takes the slot that b left. No new slot is needed, so the cap of 3 does not stand in the
    // way.
    EXPECT_EQ(slots(*g), "adc");
    EXPECT_EQ(added, 1);
}

TEST_F(ArcTypedGroupTest, RemoveWithAndWithoutSplice) {
    auto g = group(0, {"a", "b", "c"});
    auto b = g->at(1);
    EXPECT_EQ(g->remove(b), b);
    EXPECT_EQ(slots(*g), "a_c");
    EXPECT_EQ(g->getFirstNull(), 1);
    g->add(member("x"));
    EXPECT_EQ(slots(*g), "axc");
    g->remove(g->at(1), true);
    EXPECT_EQ(slots(*g), "ac");
    // b is no longer in, so both calls find no slot and return null, and y is not added.
    EXPECT_EQ(g->remove(b), nullptr);
    EXPECT_EQ(g->replace(b, member("y")), nullptr);
}

TEST_F(ArcTypedGroupTest, AddSeesEveryEarlierChangeOfTheSlots) {
    // The group keeps an index of its members and of where the empty slots start; every slot change must reach it.
    auto g = group(0, {"a", "b", "c", "d", "e"});
    auto a = g->at(0), b = g->at(1), c = g->at(2), d = g->at(3), e = g->at(4);
    g->remove(d);
    g->remove(b);
    g->add(member("x"));
    EXPECT_EQ(slots(*g), "axc_e") << "the lowest empty slot first, though emptied last";
    g->add(b);
    EXPECT_EQ(slots(*g), "axcbe");
    g->remove(c, true);
    g->add(c);
    EXPECT_EQ(slots(*g), "axbec");
    // Replacing by null empties the slot: "axbec" becomes "ax_ec", and the next add puts d there.
    // The result is the new object, here null, which looks the same as a replace that found
    // nothing.
    EXPECT_EQ(g->replace(b, nullptr), nullptr);
    g->add(d);
    EXPECT_EQ(slots(*g), "axdec") << "a slot emptied by replace";
    g->replace(d, b);
    g->add(d);
    EXPECT_EQ(slots(*g), "axbecd") << "the replaced member is no longer in";
    bool stored = true;
    g->add(b, &stored);
    EXPECT_FALSE(stored) << "the member put in by replace is in";
    g->insert(1, member("y"));
    g->add(a, &stored);
    EXPECT_FALSE(stored);
    EXPECT_EQ(slots(*g), "ayxbecd");

    // Taking a out of "ayxbecd" leaves "_yxbecd". The sort makes that "bcdexy_", so z fills the
    // last slot and the length stays 7.
    g->remove(a);
    g->sort([](int, const std::shared_ptr<Member>& p, const std::shared_ptr<Member>& q) {
        return p->name < q->name ? -1 : (p->name > q->name ? 1 : 0);
    });
    g->add(member("z"));
    EXPECT_EQ(slots(*g), "bcdexyz") << "sorting moves the empty slot last";

    g->clear();
    g->add(e);
    g->add(a);
    EXPECT_EQ(slots(*g), "ea") << "cleared members may come back";
    // The cap of 1 cuts a off "ea", and 0 lifts the cap again. a can be stored once more although
    // being cut off destroyed it.
    g->set_maxSize(1);
    g->set_maxSize(0);
    g->add(c);
    g->add(a, &stored);
    EXPECT_TRUE(stored) << "a member cut off by the cap is out";
    EXPECT_EQ(slots(*g), "eca");
}

// A take-out finds its slot from the group's index instead of a search: after each of a few hundred changes of
// every kind, the slots, and which members the group answers to, are those of a plain list changed by plain scans.
TEST_F(ArcTypedGroupTest, TakeOutsAndAddsFollowAPlainListOfTheSlots) {
    using Ptr = std::shared_ptr<Member>;
    struct Case {
        const char* name;
        int         maxSize;
        unsigned    seed;
    };
    const Case cases[] = {{"uncapped", 0, 3}, {"capped", 7, 5}, {"uncapped, another order", 0, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twelve members are more than the cap of 7, so the capped case can run into refusals.
        std::vector<Ptr> pool;
        for (char name = 'a'; name <= 'l'; ++name) pool.push_back(member(std::string(1, name)));
        auto             g = lang::make<ArcTypedGroup<Member>>(c.maxSize);
        std::vector<Ptr> model;
        std::mt19937     random(c.seed);
        auto             pick = [&] { return pool[random() % pool.size()]; };
        // Passing null finds the first empty slot, which is how the model knows where an add goes.
        auto             firstSlot = [&](const Ptr& object) {
            auto found = std::find(model.begin(), model.end(), object);
            return found == model.end() ? -1 : static_cast<int>(found - model.begin());
        };
        // Tells whether one more slot may be opened. Empty slots count towards the size, so a
        // capped list can be out of room and still take a member into a hole.
        auto fits = [&] { return c.maxSize == 0 || static_cast<int>(model.size()) < c.maxSize; };
        auto modelSlots = [&] {
            std::string text;
            for (const Ptr& m : model) text += m ? m->name : "_";
            return text;
        };
        // Counts how often a member went into a second slot. It is checked after the loop, because
        // a sequence without such a step would leave that case untested.
        int doubled = 0;
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Of the 16 values, 4 add, 5 remove, 3 replace, 3 insert and 1 sorts.
            const unsigned kind = random() % 16;
            if (kind < 4) {
                Ptr  object = pick();
                bool stored = false;
                g->add(object, &stored);
                // A member that is already in is refused. Otherwise an empty slot is used first,
                // and a new one is opened if the cap allows it.
                bool expected = firstSlot(object) < 0 && (firstSlot(nullptr) >= 0 || fits());
                if (expected && firstSlot(nullptr) >= 0) {
                    model[firstSlot(nullptr)] = object;
                } else if (expected) {
                    model.push_back(object);
                }
                EXPECT_EQ(stored, expected);
            } else if (kind < 9) {
                Ptr  object = pick();
                bool splice = random() % 3 == 0;
                int  slot = firstSlot(object);
                EXPECT_EQ(g->remove(object, splice), slot < 0 ? nullptr : object);
                if (slot >= 0 && splice) model.erase(model.begin() + slot);
                if (slot >= 0 && !splice) model[slot] = nullptr;
            } else if (kind < 12) {
                // A new member already in the group fills a second slot.
                Ptr oldObject = random() % 8 == 0 ? nullptr : pick();
                Ptr newObject = pick();
                // When the old object is null, this is the first empty slot, so replace can fill a
                // hole too.
                int slot = firstSlot(oldObject);
                if (slot >= 0 && newObject != oldObject && firstSlot(newObject) >= 0) ++doubled;
                EXPECT_EQ(g->replace(oldObject, newObject), slot < 0 ? nullptr : newObject);
                if (slot >= 0) model[slot] = newObject;
            } else if (kind < 15) {
                Ptr  object = pick();
                // Runs from -1 to the size, which covers one position before the first slot and
                // one past the last.
                int  position = static_cast<int>(random() % (model.size() + 2)) - 1;
                bool stored = false;
                g->insert(position, object, &stored);
                const int size = static_cast<int>(model.size());
                bool      expected = firstSlot(object) < 0;
                // An empty slot at the position is filled with no shift and no need for room.
                // Otherwise the position is clamped to between 0 and the size, and the later
                // members move up.
                if (expected && position >= 0 && position < size && !model[position]) {
                    model[position] = object;
                } else if (expected && fits()) {
                    model.insert(model.begin() + std::clamp(position, 0, size), object);
                } else {
                    expected = false;
                }
                EXPECT_EQ(stored, expected);
            } else {
                g->sort([](int, const Ptr& p, const Ptr& q) {
                    return p->name < q->name ? -1 : (p->name > q->name ? 1 : 0);
                });
                // Empty slots go behind the members, then the names are sorted. Two equal names
                // are the same member in two slots, so their order does not show.
                auto filled =
                    std::stable_partition(model.begin(), model.end(), [](const Ptr& m) { return m != nullptr; });
                std::stable_sort(model.begin(), filled, [](const Ptr& p, const Ptr& q) { return p->name < q->name; });
            }
            ASSERT_EQ(slots(*g), modelSlots());
        }
        EXPECT_GT(doubled, 0) << "the sequence puts a member into a second slot";
        // What is left goes out, last slot first: each take-out empties the first slot holding the member.
        for (size_t i = model.size(); i-- > 0;) {
            // One take-out may not be enough for slot i. With a member in slots 0 and 2 and i at
            // 2, the first call empties slot 0 and the second empties slot 2.
            while (Ptr object = model[i]) {
                EXPECT_EQ(g->remove(object), object);
                model[firstSlot(object)] = nullptr;
                ASSERT_EQ(slots(*g), modelSlots());
            }
        }
        g->destroy();
    }
}

TEST_F(ArcTypedGroupTest, AMemberInTwoSlotsLeavesTheFirstThenTheSecond) {
    struct Case {
        const char* name;
        bool        splice;
        const char* afterFirst;
        const char* afterSecond;
    };
    const Case cases[] = {{"without splice", false, "_bac", "_b_c"}, {"with splice", true, "bac", "bc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = group(0, {"a", "b", "x", "c"});
        auto a = g->at(0);
        auto x = g->at(2);
        // replace accepts a new member that is already in, so a now has slots 0 and 2.
        g->replace(x, a);
        ASSERT_EQ(slots(*g), "abac");
        // Without splice, "abac" turns into "_bac" and then "_b_c". With splice, the second a has
        // moved from slot 2 to slot 1 by the time of the second call, so the index has to have
        // followed the shift.
        EXPECT_EQ(g->remove(a, c.splice), a);
        EXPECT_EQ(slots(*g), c.afterFirst);
        EXPECT_EQ(g->remove(a, c.splice), a);
        EXPECT_EQ(slots(*g), c.afterSecond);
        EXPECT_EQ(g->remove(a, c.splice), nullptr);
        bool stored = false;
        // With both slots given up, a counts as out, so add stores it again.
        g->add(a, &stored);
        EXPECT_TRUE(stored);
        g->destroy();
    }
}

TEST_F(ArcTypedGroupTest, InsertFillsAnEmptySlotOrShiftsTheRest) {
    auto g = group(0, {"a", "b", "c"});
    g->remove(g->at(1));
    // Slot 1 is empty and takes x with no shift. When y comes, the slot is filled, so x and c move
    // up. A position past the end, here 99, means the end.
    g->insert(1, member("x"));
    EXPECT_EQ(slots(*g), "axc");
    g->insert(1, member("y"));
    EXPECT_EQ(slots(*g), "ayxc");
    g->insert(99, member("z"));
    EXPECT_EQ(slots(*g), "ayxcz");
}

TEST_F(ArcTypedGroupTest, LoweringTheCapDestroysTheMembersCutOff) {
    auto g = group(0, {"a", "b", "c", "d", "e"});
    auto cut = g->at(3);
    // The sign of the cap is dropped: -5 becomes 5, just enough for the five members, so nothing
    // is cut off.
    EXPECT_EQ(g->set_maxSize(-5), 5);
    EXPECT_EQ(g->length, 5);
    g->set_maxSize(2);
    EXPECT_EQ(slots(*g), "ab");
    EXPECT_TRUE(cut->destroyed);
    EXPECT_FALSE(g->at(0)->destroyed);
}

// A removal's listener that splices an earlier member out moves the members being cut off down a slot: each of them
// is told and destroyed all the same, and none stays behind.
TEST_F(ArcTypedGroupTest, LoweringTheCapCutsOffEveryMemberThoughAListenerSplicesOneOut) {
    auto                     g = group(0, {"a", "b", "c", "d"});
    auto                     first = g->at(0);
    auto                     last = g->at(3);
    std::vector<std::string> told;
    g->get_memberRemoved()->add(lang::detached([&](const std::shared_ptr<ArcBasic>& removed) {
        told.push_back(std::static_pointer_cast<Member>(removed)->name);
        // Taking a out sends a removal signal of its own, which calls this listener again from
        // inside. The size test keeps that second call from removing once more.
        if (told.size() == 1) g->remove(first, true);
    }));
    g->set_maxSize(2);
    // The cut starts at slot 2 and tells c. The listener's splice then tells a and moves d down a
    // slot, where the cut still has to find it. What stays is b alone, fewer than the cap allows.
    EXPECT_EQ(told, (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_TRUE(last->destroyed);
    EXPECT_EQ(slots(*g), "b");
}

// A full capped group hands its members out in turn, whether or not they are in use, and makes
// sure that they are alive: b was killed and comes back, while a and c are taken although they are
// living.
TEST_F(ArcTypedGroupTest, FullCappedGroupRecyclesAsARing) {
    auto g = group(3, {"a", "b", "c"});
    g->at(1)->kill();
    std::string order;
    for (int i = 0; i < 6; ++i) {
        auto m = g->recycle();
        order += m->name;
        EXPECT_TRUE(m->get_alive() && m->get_exists());
    }
    EXPECT_EQ(order, "abcabc");
    g->set_maxSize(2);
    EXPECT_EQ(g->recycle()->name, "a");
}

TEST_F(ArcTypedGroupTest, CappedGroupFillsFromTheFactoryBeforeRecycling) {
    auto g = group(3, {"a"});
    // Below its cap the group asks for a new member. With neither a class nor a factory to make
    // one, it returns null instead of reusing a.
    EXPECT_EQ(g->recycle(), nullptr);
    int  made = 0;
    auto factory = [&] {
        auto m = member("n" + std::to_string(++made));
        m->kill();
        return m;
    };
    auto n1 = g->recycle(nullptr, factory);
    EXPECT_EQ(n1->name, "n1");
    // A member fresh from the factory is returned as it was made, here still dead; it is not
    // revived as a reused one is.
    EXPECT_FALSE(n1->get_alive());
    EXPECT_EQ(g->length, 2);
}

TEST_F(ArcTypedGroupTest, UncappedGroupRecyclesDeadMembersThenMakesNew) {
    auto g = group(0, {"a", "b", "c"});
    g->at(1)->kill();
    g->at(2)->kill();
    // Being handed out revives b, so the next call passes it over and finds c. The third call
    // finds no dead member and has nothing to make one from, hence null.
    EXPECT_EQ(g->recycle()->name, "b");
    EXPECT_TRUE(g->at(1)->get_exists());
    EXPECT_EQ(g->recycle()->name, "c");
    EXPECT_EQ(g->recycle(), nullptr);
    // Given a class, recycle makes a member and adds it to the group, which has no cap and grows
    // to 4.
    auto made = g->recycle(&lang::Class::of<Member>());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(g->length, 4);
}

TEST_F(ArcTypedGroupTest, ForcedRecyclePassesOverDerivedClasses) {
    auto g = lang::make<ArcTypedGroup<Member>>();
    auto derived = lang::make<DerivedMember>();
    g->add(derived);
    derived->kill();
    // Unforced, a derived member will do for the class asked for. Forced, the class has to match
    // exactly, so the dead derived member is passed over and a new one takes slot 1.
    EXPECT_EQ(g->recycle(&lang::Class::of<Member>()), derived);
    derived->kill();
    auto fresh = g->recycle(&lang::Class::of<Member>(), nullptr, true);
    EXPECT_NE(fresh, derived);
    EXPECT_EQ(g->length, 2);
    int calls = 0;
    // Forced without a class, recycle goes to the factory: the first time although the derived
    // member is dead, the second time although f itself is.
    g->recycle(
        nullptr,
        [&] {
            ++calls;
            return member("f");
        },
        true);
    g->at(2)->kill();
    g->recycle(
        nullptr,
        [&] {
            ++calls;
            return member("g");
        },
        true);
    EXPECT_EQ(calls, 2);
}

TEST_F(ArcTypedGroupTest, PassesSkipByFlagsAndSeeChangesMadeDuringThem) {
    auto g = group(0, {"a", "b", "c", "d", "f"});
    g->at(0)->set_active(false);
    g->at(4)->set_visible(false);
    auto b = g->at(1);
    auto d = g->at(3);
    // b takes itself out with splice (c moves into its slot and is passed over) and adds e, which is visited in
    // the same pass; d only empties its own slot.
    b->onUpdate = [&] {
        g->remove(b, true);
        g->add(member("e"));
    };
    d->onUpdate = [&] { g->remove(d); };
    g->update(0.1);
    // a is inactive and gets no update. b's splice leaves "acdf", so c sits in the slot just
    // visited and is missed. e is appended behind f and reached at the end.
    EXPECT_EQ(*log, (std::vector<std::string>{"ub", "ud", "uf", "ue"}));
    log->clear();
    g->draw();
    // Drawing goes by the visible flag, not the active one: a draws and f does not. The slot that
    // d emptied is stepped over.
    EXPECT_EQ(*log, (std::vector<std::string>{"da", "dc", "de"}));
}

// The passes call members without a reference of their own: whatever a pass lets go of must stay alive until it
// ends, then go. Under the sanitizer a member freed too early fails these.
TEST_F(ArcTypedGroupTest, MembersTakenOutDuringAnUpdateLiveUntilThePassEnds) {
    auto                  g = group(0, {"a", "b", "c"});
    std::weak_ptr<Member> a = g->at(0), b = g->at(1), c = g->at(2);
    // Each is held by the group alone. a takes itself out and logs afterwards; c takes b out, then cuts itself off
    // by lowering the cap, and logs afterwards.
    Member* first = g->at(0).get();
    // The hook captures a raw pointer. A shared one, stored inside the member itself, would keep
    // that member alive for good, and its weak pointer could not expire.
    first->onUpdate = [&g, first] {
        g->remove(g->at(0));
        first->log->push_back("after " + first->name);
    };
    bool    bAliveAfterRemoval = false;
    Member* third = g->at(2).get();
    // By now slot 0 is empty, and this hook empties slot 1. The cap of 1 then cuts off slot 2, so
    // c is destroyed in the middle of its own update and still has to finish it.
    third->onUpdate = [&g, &b, &bAliveAfterRemoval, third] {
        g->remove(g->at(1));
        bAliveAfterRemoval = !b.expired();
        g->set_maxSize(1);
        third->log->push_back("after " + third->name);
    };
    g->update(0.1);
    EXPECT_EQ(*log, (std::vector<std::string>{"ua", "after a", "ub", "uc", "after c"}));
    EXPECT_TRUE(bAliveAfterRemoval);
    // Once the pass is over, the group lets go of what was taken out during it.
    EXPECT_TRUE(a.expired() && b.expired() && c.expired());
}

TEST_F(ArcTypedGroupTest, AMemberMayDestroyItsGroupDuringItsUpdate) {
    auto                  g = group(0, {"a", "b"});
    std::weak_ptr<Member> a = g->at(0);
    Member*               first = g->at(0).get();
    first->onUpdate = [&g, first] {
        g->destroy();
        first->log->push_back("after " + first->name);
    };
    g->update(0.1);
    // The group has no list left after a's update, so the pass ends there and b is not updated.
    EXPECT_EQ(*log, (std::vector<std::string>{"ua", "after a"}));
    EXPECT_EQ(g->members, nullptr);
    EXPECT_TRUE(a.expired());
}

TEST_F(ArcTypedGroupTest, AVisitedMemberStaysInTheFunctionsHandWhenTheFunctionTakesItOut) {
    auto plain = lang::make<ArcGroup>();
    plain->add(member("a"));
    plain->add(member("b"));
    std::string seen;
    // The member is passed by reference, and remove empties the slot it came from. The walk has to
    // hold the member elsewhere, or the function would see its argument turn null before reading
    // the name.
    plain->forEach(lang::detached([&](const std::shared_ptr<ArcBasic>& visited) {
        plain->remove(visited);
        ASSERT_NE(visited, nullptr);
        seen += static_cast<Member&>(*visited).name;
    }));
    EXPECT_EQ(seen, "ab");
    EXPECT_EQ(plain->getFirstExisting(), nullptr);
}

TEST_F(ArcTypedGroupTest, KillAndReviveReachTheMembers) {
    auto g = group(0, {"a", "b"});
    g->at(0)->kill();
    g->kill();
    EXPECT_FALSE(g->get_alive() || g->get_exists() || g->at(1)->get_alive());
    // Reviving the group brings a back as well, although a was killed on its own before the group
    // was.
    g->revive();
    EXPECT_TRUE(g->get_exists() && g->at(0)->get_exists() && g->at(1)->get_exists());
}

TEST_F(ArcTypedGroupTest, ClearKeepsMembersAndDestroyDestroysThemAll) {
    auto g = group(0, {"a", "b"});
    auto a = g->at(0);
    // clear lets the members go without destroying them, so a can join again. destroy ends the
    // members and drops the list, after which remove returns null instead of failing.
    g->clear();
    EXPECT_EQ(g->length, 0);
    EXPECT_TRUE(g->members->empty());
    EXPECT_FALSE(a->destroyed);
    g->add(a);
    g->add(member("b"));
    g->at(1)->kill();
    g->destroy();
    EXPECT_TRUE(a->destroyed);
    EXPECT_EQ(g->members, nullptr);
    EXPECT_EQ(g->remove(a), nullptr);
}

TEST_F(ArcTypedGroupTest, CountsOfAGroupOfEmptySlotsAreMinusOne) {
    auto g = group(0, {"a", "b"});
    g->remove(g->at(0));
    g->remove(g->at(1));
    // -1 says that there was no member to count, which is not the same as 0: once the living c is
    // in, the dead count is 0.
    EXPECT_EQ(g->countLiving(), -1);
    EXPECT_EQ(g->countDead(), -1);
    g->add(member("c"));
    EXPECT_EQ(g->countLiving(), 1);
    EXPECT_EQ(g->countDead(), 0);
}

// A destroyed member gave back what it held (an object its points, a sprite its frames): handed out again, its new
// owner would reset it through them.
TEST_F(ArcTypedGroupTest, NoHandOutGivesADestroyedMemberThatCannotBeRenewed) {
    using Group = ArcTypedGroup<Member>;
    struct Case {
        const char*                                    what;
        int                                            cap;
        std::function<std::shared_ptr<Member>(Group&)> handOut;
        /// The name of the member handed out; "none" for none.
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"recycle of an uncapped group", 0, [](Group& g) { return g.recycle(); }, "b"},
        {"recycle by class of an uncapped group", 0, [](Group& g) { return g.recycle(&lang::Class::of<Member>()); },
         "b"},
        {"recycle of a full capped group at the destroyed member's turn", 3, [](Group& g) { return g.recycle(); },
         "none"},
        {"getFirstAvailable", 0, [](Group& g) { return g.getFirstAvailable(); }, "b"},
        {"getFirstDead", 0, [](Group& g) { return g.getFirstDead(); }, "b"},
    };
    // a is dead, destroyed and in slot 0, where a search comes to it first; b is dead but not
    // destroyed, and so the next choice. The full capped group does not search: at a's turn it
    // gives nothing rather than going on to b.
    for (const Case& c : cases) {
        auto g = group(c.cap, {"a", "b", "c"});
        auto destroyed = g->at(0);
        destroyed->kill();
        destroyed->destroy();
        g->at(1)->kill();
        auto handed = c.handOut(*g);
        EXPECT_EQ(handed ? handed->name : "none", c.expected) << c.what;
        EXPECT_TRUE(destroyed->isDestroyed()) << c.what;
    }
}

TEST_F(ArcTypedGroupTest, RecyclingRenewsADestroyedMemberWhoseClassRebuildsItself) {
    auto g = lang::make<ArcTypedGroup<Member>>();
    auto renewed = lang::make<RenewedMember>();
    g->add(renewed);
    renewed->destroy();
    EXPECT_EQ(g->getFirstAvailable(), nullptr) << "a query hands out no destroyed member";
    // The query above left the member as it was. Recycling is what asks for the renewal, once, and
    // then revives the member.
    EXPECT_EQ(g->recycle(), renewed);
    EXPECT_EQ(renewed->renewals, 1);
    EXPECT_FALSE(renewed->isDestroyed());
    EXPECT_TRUE(renewed->get_exists());
    renewed->destroy();
    EXPECT_TRUE(renewed->destroyed) << "its new life ends with a destroy of its own";
}

// A listener of a removal may let go of the group (its last owner, outside any step): the change goes on to its end
// and the group goes after it.
TEST_F(ArcTypedGroupTest, AChangeWhoseRemovalListenerDropsTheGroupFinishes) {
    using Group = ArcTypedGroup<Member>;
    struct Case {
        const char*                 what;
        std::function<void(Group&)> change;
        /// What the change did once it finished; `added` holds the names the addition signal told.
        std::function<void(const std::vector<std::string>& added)> check;
    };
    // Holds b and c past the change, because the group that owned them is gone by the time they
    // are checked.
    std::vector<std::shared_ptr<Member>> cut;
    const std::vector<Case>              cases = {
                     {"replace tells the addition after the removal", [this](Group& g) { g.replace(g.at(0), member("x")); },
                      [](const std::vector<std::string>& added) { EXPECT_EQ(added, std::vector<std::string>{"x"}); }},
                     {"lowering the cap destroys every member it cuts off",
                      [&cut](Group& g) {
             cut = {g.at(1), g.at(2)};
             g.set_maxSize(1);
         },
                      [&cut](const std::vector<std::string>&) {
             for (const auto& m : cut) EXPECT_TRUE(m->destroyed) << m->name;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> added;
        auto                     g = group(0, {"a", "b", "c"});
        std::weak_ptr<Group>     watched = g;
        g->get_memberAdded()->add(
            lang::detached([&added](std::shared_ptr<ArcBasic> m) { added.push_back(static_cast<Member&>(*m).name); }));
        // Drops the last owner while the group is in the middle of the change. From then on g is
        // null, which is why the change is called through a raw pointer taken beforehand.
        g->get_memberRemoved()->add(lang::detached([&g](std::shared_ptr<ArcBasic>) { g = nullptr; }));
        Group* changed = g.get();
        c.change(*changed);
        // The group is gone as soon as the change has returned, so the check below reads what was
        // recorded or held outside it.
        EXPECT_TRUE(watched.expired());
        c.check(added);
    }
}

TEST_F(ArcTypedGroupTest, FirstInAGivenState) {
    auto g = group(0, {"a", "b", "c"});
    g->at(0)->set_exists(false);
    g->at(1)->set_alive(false);
    // a lacks the exists flag and b the alive flag. getFirstAlive wants both, so it passes a over
    // and finds c, while getFirstAvailable looks for a member that does not exist and finds a.
    EXPECT_EQ(g->getFirstExisting()->name, "b");
    EXPECT_EQ(g->getFirstDead()->name, "b");
    EXPECT_EQ(g->getFirstAlive()->name, "c");
    EXPECT_EQ(g->getFirstAvailable()->name, "a");
}

TEST_F(ArcTypedGroupTest, RandomPickStaysInItsRange) {
    // The generator is shared by the engine. A fixed seed makes the draws repeatable, and it is
    // set back to null at the end so that later tests do not draw from it.
    ArcG::random = lang::make<ArcRandom>(7);
    auto g = group(0, {"a", "b", "c", "d", "e"});
    for (int i = 0; i < 50; ++i) {
        std::string name = g->getRandom(1, 2)->name;
        EXPECT_TRUE(name == "b" || name == "c") << name;
    }
    EXPECT_EQ(lang::make<ArcTypedGroup<Member>>()->getRandom(), nullptr);
    ArcG::random = nullptr;
}

TEST_F(ArcTypedGroupTest, ForEachRecursesIntoNestedGroupsFirst) {
    auto outer = lang::make<ArcGroup>();
    auto inner = lang::make<ArcGroup>();
    auto a = member("a"), b = member("b"), c = member("c");
    inner->add(a);
    inner->add(b);
    outer->add(inner);
    outer->add(c);
    std::vector<ArcBasic*> seen;
    outer->forEach(lang::detached([&](const std::shared_ptr<ArcBasic>& m) { seen.push_back(m.get()); }), true);
    // A nested group's members come before the group itself, so a and b precede inner.
    EXPECT_EQ(seen, (std::vector<ArcBasic*>{a.get(), b.get(), inner.get(), c.get()}));
    seen.clear();
    outer->forEach(lang::detached([&](const std::shared_ptr<ArcBasic>& m) { seen.push_back(m.get()); }));
    EXPECT_EQ(seen, (std::vector<ArcBasic*>{inner.get(), c.get()}));
    seen.clear();
    inner->set_alive(false);
    // A dead group is closed to this walk: inner is left out, and so are a and b although they are
    // alive. The walk by type below goes into inner all the same, but does not visit inner itself,
    // which is no Member.
    outer->forEachAlive(lang::detached([&](const std::shared_ptr<ArcBasic>& m) { seen.push_back(m.get()); }), true);
    EXPECT_EQ(seen, (std::vector<ArcBasic*>{c.get()}));
    std::vector<std::string> members;
    outer->forEachOfType<Member>(lang::detached([&](const std::shared_ptr<Member>& m) { members.push_back(m->name); }),
                                 true);
    EXPECT_EQ(members, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ArcTypedGroupTest, ForEachByReferenceVisitsWhatTheSharedFormVisits) {
    auto outer = lang::make<ArcGroup>();
    auto inner = lang::make<ArcGroup>();
    auto a = member("a"), b = member("b"), c = member("c"), d = member("d");
    inner->add(a);
    inner->add(b);
    outer->add(c);
    outer->add(inner);
    outer->add(d);
    b->set_alive(false);
    d->set_exists(false);
    using Visit = std::vector<ArcBasic*>;
    for (bool recurse : {false, true}) {
        Visit shared, byReference;
        auto  sharedForm = [&](const std::shared_ptr<ArcBasic>& m) { shared.push_back(m.get()); };
        auto  referenceForm = [&](ArcBasic& m) { byReference.push_back(&m); };
        // The four shared forms fill one list in the same order in which the four reference forms
        // fill the other, so a single comparison covers both contents and order.
        outer->forEach(lang::detached(sharedForm), recurse);
        outer->forEachAlive(lang::detached(sharedForm), recurse);
        outer->forEachDead(lang::detached(sharedForm), recurse);
        outer->forEachExists(lang::detached(sharedForm), recurse);
        outer->forEach(referenceForm, recurse);
        outer->forEachAlive(referenceForm, recurse);
        outer->forEachDead(referenceForm, recurse);
        outer->forEachExists(referenceForm, recurse);
        EXPECT_EQ(byReference, shared) << "recurse " << recurse;
        // b is dead but exists, inside the living inner. forEach and forEachExists meet it, which
        // makes 2. forEachDead does not, since it does not enter a nested group that is alive.
        // Without recursion b is not reached.
        EXPECT_EQ(std::count(shared.begin(), shared.end(), b.get()), recurse ? 2 : 0) << "recurse " << recurse;
    }
}

TEST_F(ArcTypedGroupTest, ForEachByReferenceTakesNoCountAndKeepsWhatTheFunctionTakesOut) {
    auto                  g = group(0, {"a", "b"});
    std::weak_ptr<Member> a = g->at(0), b = g->at(1);
    std::string           seen;
    g->forEach([&](Member& visited) {
        // The group is the only holder, before and after the function takes the member out.
        EXPECT_EQ((visited.name == "a" ? a : b).use_count(), 1) << visited.name;
        // The shared pointer made for this call ends with it. After that the walk alone keeps the
        // member, until both are freed at its end.
        g->remove(visited.self<Member>());
        EXPECT_FALSE((visited.name == "a" ? a : b).expired()) << visited.name;
        seen += visited.name;
    });
    EXPECT_EQ(seen, "ab");
    EXPECT_TRUE(a.expired() && b.expired());
}

TEST_F(ArcTypedGroupTest, NullFunctionFailsOnlyWhenThereIsAMember) {
    // The function is first needed at the first member, so an empty group accepts null.
    EXPECT_NO_THROW(lang::make<ArcGroup>()->forEach(nullptr));
    auto g = group(0, {"a"});
    EXPECT_THROW(g->forEach(nullptr), lang::Error);
}

TEST_F(ArcTypedGroupTest, IteratorSkipsEmptySlotsAndLaterMembers) {
    auto g = group(0, {"a", "x", "b"});
    g->remove(g->at(1));
    // The iterator keeps the length of 3 it was made with but reads the slots as they are when it
    // gets there: late fills the empty slot 1 and is met, while later goes to slot 3 and is not.
    auto it = g->iterator();
    g->add(member("late"));
    g->add(member("later"));
    std::string seen;
    while (it.hasNext()) seen += it.next()->name;
    EXPECT_EQ(seen, "alateb");
    EXPECT_EQ(it.next(), nullptr);
    // The filter rejects a, so the first result is the member in slot 1.
    auto filtered = g->iterator([](const std::shared_ptr<Member>& m) { return m->name != "a"; });
    EXPECT_EQ(filtered.next()->name, "late");
}

TEST_F(ArcTypedGroupTest, SortOrdersByTheComparison) {
    auto g = lang::make<ArcTypedGroup<ArcObject>>();
    for (double y : {30.0, 10.0, 20.0}) g->add(lang::make<ArcObject>(0, y));
    g->sort([](int order, const std::shared_ptr<ArcObject>& p, const std::shared_ptr<ArcObject>& q) {
        return ArcSort::byY(order, p, q);
    });
    EXPECT_EQ(g->at(0)->get_y(), 10);
    EXPECT_EQ(g->at(2)->get_y(), 30);
    g->destroy();
}

TEST_F(ArcTypedGroupTest, SortKeepsEmptySlotsLastAndPutsNaNPositionsAfterTheNumbers) {
    // Enough members that the sort partitions rather than only inserting.
    auto                                    g = lang::make<ArcTypedGroup<ArcObject>>();
    std::vector<std::shared_ptr<ArcObject>> removed;
    const double                            nan = std::nan("");
    for (int i = 0; i < 60; ++i) {
        // Indexes divisible by 3 get NaN, 20 in all. The others get i * 37 mod 61, for example 37
        // for 1 and 13 for 2, so the numbers differ from one another and start out unsorted.
        auto object = g->add(lang::make<ArcObject>(0, i % 3 == 0 ? nan : (i * 37) % 61));
        // Indexes divisible by 7 are taken out later, 9 in all, and leave empty slots. Of these,
        // 0, 21 and 42 are NaN objects.
        if (i % 7 == 0) removed.push_back(object);
    }
    for (const auto& object : removed) g->remove(object);
    // The second round sorts what the first one left. NaNs and empty slots go to the end in both
    // orders, so descending is not the plain reverse of ascending.
    for (int order : {ArcSort::ASCENDING, ArcSort::DESCENDING}) {
        g->sort([](int o, const std::shared_ptr<ArcObject>& p,
                   const std::shared_ptr<ArcObject>& q) { return ArcSort::byY(o, p, q); },
                order);
        ASSERT_EQ(g->length, 60);
        std::vector<double> numbers;
        int                 nans = 0, empty = 0;
        for (int i = 0; i < g->length; ++i) {
            auto object = g->at(i);
            if (!object) {
                ++empty;
                continue;
            }
            EXPECT_EQ(empty, 0) << "a member after an empty slot at " << i;
            if (std::isnan(object->get_y())) {
                ++nans;
            } else {
                EXPECT_EQ(nans, 0) << "a number after a NaN at " << i;
                numbers.push_back(object->get_y());
            }
        }
        EXPECT_EQ(empty, static_cast<int>(removed.size()));
        // The 20 NaN objects less the 3 taken out. With the 9 empty slots, that leaves 60 - 17 - 9
        // = 34 numbers.
        EXPECT_EQ(nans, 20 - 3);
        if (order == ArcSort::ASCENDING) {
            EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        } else {
            EXPECT_TRUE(std::is_sorted(numbers.rbegin(), numbers.rend()));
        }
    }
    // These are no longer members, so destroying the group does not reach them.
    for (const auto& object : removed) object->destroy();
    g->destroy();
}

TEST_F(ArcTypedGroupTest, ResolveGroupAndOverlapsWalk) {
    auto g = group(0, {"a", "b", "c"});
    EXPECT_EQ(ArcGroupBase::resolveGroup(g.get()), g.get());
    EXPECT_EQ(ArcGroupBase::resolveGroup(g->at(0).get()), nullptr);
    EXPECT_EQ(ArcGroupBase::resolveGroup(nullptr), nullptr);
    int  calls = 0;
    auto test = [&](ArcBasic* m, double, double, bool, ArcCamera*) {
        ++calls;
        return static_cast<Member*>(m)->name == "b";
    };
    EXPECT_TRUE(ArcGroupBase::overlaps(test, g.get(), 0, 0, false, nullptr));
    // a answers no and b yes, so the walk stops there and c is not asked.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ArcGroupBase::overlaps(test, nullptr, 0, 0, false, nullptr));
}

TEST_F(ArcTypedGroupTest, AMemberThatItsOverlapTestTakesOutFinishesTheTestAndTheWalkGoesOn) {
    auto                  g = group(0, {"a", "b"});
    std::weak_ptr<Member> a = g->at(0);
    std::string           tested;
    auto                  test = [&](ArcBasic* m, double, double, bool, ArcCamera*) {
        // A reference adds no owner. After the removal the name can still be read because the walk
        // keeps the member until it ends.
        auto& member = static_cast<Member&>(*m);
        if (member.name == "a") g->remove(g->at(0));  // the group is its only holder
        tested += member.name;
        return false;
    };
    EXPECT_FALSE(ArcGroupBase::overlaps(test, g.get(), 0, 0, false, nullptr));
    EXPECT_EQ(tested, "ab");
    EXPECT_TRUE(a.expired()) << "freed once the walk ended";
}

}  // namespace
}  // namespace arc
